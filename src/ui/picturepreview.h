#pragma once

#include <QString>

namespace orvinet {

class MessageSink;
class OptionsSource;
class RunObserver;

// The preview of the picture the user clicks in the file list: rendered with the options as they
// are now and shown, or its failure reported, as a run shows and reports its pictures.
class PicturePreview
{
public:
    PicturePreview(RunObserver& observer, MessageSink& messages, const OptionsSource& options);

    // False after a load or draw failure, which has been logged and, with warnings on, shown.
    bool LoadAndPreview(const QString& path);

private:
    RunObserver& m_observer;
    MessageSink& m_messages;
    const OptionsSource& m_options;
};

} // namespace orvinet
