#pragma once

#include <optional>
#include <stop_token>

#include <QSize>
#include <QStringList>

#include "engine/catalogrecord.h"
#include "engine/rundetails.h"
#include "engine/runsummary.h"
#include "imaging/picturerendering.h"

namespace orvinet {

class CatalogWriter;
class MessageSink;
class OptionsSource;
class RunFileNames;
class RunObserver;
class RunPictures;
class RunRecord;
struct CatalogPlan;
struct ConversionRun;
struct PictureValues;
struct RunRequest;

// One conversion run over the selected pictures of a request. It reads the options at the
// moments it needs them and speaks only through the observer and the message sink.
class Conversion
{
public:
    // catalog may be nullptr when no catalog can be written; the run then behaves as with the
    // catalog switched off.
    Conversion(RunObserver& observer, MessageSink& messages, const OptionsSource& options, CatalogWriter* catalog);

    // Raises Error when something other than a single picture fails (a folder or disk that takes
    // no more files, a catalog page that cannot be written, a column count that is not a number);
    // the caller shows the general error report. Files written until then stay, each complete.
    //
    // The pictures are rendered on request.jobs worker threads, a few ahead of the run; what the
    // user or a file sees happens here, in list order, on the calling thread. A stop asked for
    // through `stop` starts no new picture: the catalog page open is finished as a whole page,
    // and the WorkLog ends with a line that says the run stopped. Whenever the run gets that far,
    // the WorkLog's summary line comes before it (or is the last line). However the run ends
    // without an error, refused included, the observer is told how and with what counts
    // (RunObserver::ended).
    RunEnd run(RunRequest request, std::stop_token stop = {});

    // Renders the run's pictures on the workers; tests count the decoding through it.
    void setRenderer(PictureRenderer renderer) { m_renderer = std::move(renderer); }
    // Reads the pictures' details; tests count the reading through it.
    void setDetailsReader(DetailsReader reader) { m_detailsReader = std::move(reader); }

private:
    // What one run works with, from the size check to its end.
    struct Pass;

    RunEnd refuse(const QString& message, bool settingRefused);
    void startLog(const RunRequest& request);
    // WorkLog lines on the record: files at its names that are not read, and selected files it
    // names as thumbnails that have changed since.
    void logRecordState(const Pass& pass);
    // The details of the selected pictures, when the order or the captions need them: from the
    // record for an unchanged picture (OnlyChanged), else read from each picture's header on the
    // workers. False when a stop came first.
    bool readDetails(Pass& pass, const std::stop_token& stop);
    // The details the captions show and the record keeps for a picture that was rendered.
    void takeDetails(Pass& pass, PictureValues& picture, const RenderedPicture& made) const;
    bool checkSizes(Pass& pass, const std::stop_token& stop);
    // The steps the run's clock has still to come once the catalog is planned.
    void planClock(Pass& pass);
    CatalogPlan planCatalog(const RunRequest& request, bool catalogOn) const;
    void logConversionHeader(const CatalogPlan& plan);
    bool convertPictures(Pass& pass, const std::stop_token& stop);
    // One selected picture: its thumbnail, its cell and its page. False when a stop came while
    // its rendering was awaited; nothing of it has been written then.
    bool convertPicture(Pass& pass, const PictureValues& named);
    // The run's last WorkLog lines, its record (once it has converted pictures) and the end the
    // observer is told.
    RunEnd endRun(Pass& pass, RunEnd end, bool converted);
    // The files of a picture that is gone, at the end of a run that went through.
    void removeGoneThumbnails(Pass& pass);
    // The catalog record of a run that wrote its catalog; nothing when it would say what the one
    // there says. A run that went through (cleanUp) first removes the program's own pages that
    // no longer belong.
    std::optional<CatalogRecord> catalogRecordAfter(Pass& pass, bool cleanUp);

    // Writes the picture's thumbnails (unless `made` is nothing: the thumbnail is current) and,
    // with picture pages on, its page; false (reported) when a file of the picture's own cannot
    // be written, or a file that is not a thumbnail stands at the thumbnail's place.
    bool writePictureFiles(Pass& pass, PictureValues& picture, const RenderedPicture* made);
    // The name the picture's thumbnail takes: the first whose place (and place at twice the box,
    // withDouble) holds nothing, or what the program writes there; `replaced` receives the paths
    // of files there that the record did not name.
    QString takeThumbnailName(
        Pass& pass, const PictureValues& picture, const RenderedPicture* made, bool withDouble, QStringList& replaced);

    // The summary line and, for a stopped run, the line that says so: the WorkLog's last lines.
    void logRunEnd(qint32 reached, qint32 selected);
    // Counts the picture as failed and tells the observer; its reports are already made.
    void pictureFailed(const QString& picturePath);

    RunObserver& m_observer;
    MessageSink& m_messages;
    const OptionsSource& m_options;
    CatalogWriter* m_catalog;
    PictureRenderer m_renderer = renderPicture;
    DetailsReader m_detailsReader = readPictureDetails;
    RunSummary m_summary;
};

} // namespace orvinet
