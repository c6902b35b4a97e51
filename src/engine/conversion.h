#pragma once

namespace orvinet {

class CatalogWriter;
class MessageSink;
class OptionsSource;
class PicturePreview;
class RunObserver;
struct RunRequest;

enum class RunEnd {
    Early, // a precondition failed, or nothing was left selected
    Normal,
};

// One conversion run over the selected pictures of a request. It reads the options at the
// moments it needs them and speaks only through the observer and the message sink.
class Conversion
{
public:
    // catalog may be nullptr when no catalog can be written; the run then behaves as with the
    // catalog switched off.
    Conversion(RunObserver& observer, MessageSink& messages, const OptionsSource& options, PicturePreview& preview,
        CatalogWriter* catalog);

    // Raises Error when something other than a single picture fails (a thumbnail or page that
    // cannot be written, a column count that is not a number); the caller shows the general
    // error report. Files written until then stay.
    RunEnd run(RunRequest request);

private:
    RunObserver& m_observer;
    MessageSink& m_messages;
    const OptionsSource& m_options;
    PicturePreview& m_preview;
    CatalogWriter* m_catalog;
};

} // namespace orvinet
