#pragma once

#include <stop_token>

#include <QSize>

#include "engine/picturerendering.h"
#include "engine/runsummary.h"
#include "engine/thumbnailrecord.h"

namespace orvinet {

class CatalogWriter;
class MessageSink;
class OptionsSource;
class PicturePreview;
class RunFileNames;
class RunObserver;
class RunRecord;
struct ConversionRun;
struct PictureValues;
struct RunRequest;

enum class RunEnd {
    Early, // a precondition failed, or nothing was left selected
    Normal,
    Stopped, // a stop was asked for; the WorkLog's last line says after how many pictures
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

    // Raises Error when something other than a single picture fails (a folder or disk that takes
    // no more files, a catalog page that cannot be written, a column count that is not a number);
    // the caller shows the general error report. Files written until then stay, each complete.
    //
    // The pictures are rendered on request.jobs worker threads, a few ahead of the run; what the
    // user or a file sees happens here, in list order, on the calling thread. A stop asked for
    // through `stop` starts no new picture: the catalog page open is finished as a whole page,
    // and the WorkLog ends with a line that says the run stopped. Whenever the run gets that far,
    // the WorkLog's summary line comes before it (or is the last line) and the observer is told
    // the same counts (RunObserver::ended).
    RunEnd run(RunRequest request, std::stop_token stop = {});

    // Renders the run's pictures on the workers; tests count the decoding through it.
    void setRenderer(PictureRenderer renderer) { m_renderer = std::move(renderer); }

private:
    // A thumbnail rendered in this run: the picture as it was before it was read, and the box.
    struct NewThumbnail
    {
        FileStamp picture;
        QSize box;
    };

    // Writes the picture's thumbnail (unless made is nullptr: the thumbnail is current) and, with
    // picture pages on, its page; false (reported) when a file of the picture's own cannot be
    // written, or a file that is not a thumbnail stands at the thumbnail's place.
    bool writePictureFiles(const ConversionRun& run, const RunRequest& request, RunFileNames& names, RunRecord& record,
        PictureValues& picture, const NewThumbnail* made);

    // The summary line and, for a stopped run, the line that says so: the WorkLog's last lines.
    void logRunEnd(const ConversionRun& run);
    // Counts the picture as failed and tells the observer; its reports are already made.
    void pictureFailed(const QString& picturePath);

    RunObserver& m_observer;
    MessageSink& m_messages;
    const OptionsSource& m_options;
    PicturePreview& m_preview;
    CatalogWriter* m_catalog;
    PictureRenderer m_renderer = renderPicture;
    RunSummary m_summary;
};

} // namespace orvinet
