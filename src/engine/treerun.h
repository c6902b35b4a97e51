#pragma once

#include <functional>
#include <memory>
#include <stop_token>

#include <QString>
#include <QStringList>

#include "engine/runsummary.h"

namespace orvinet {

class CatalogWriter;
class MessageSink;
class OptionsSource;
class RunObserver;

// What a run over a folder tree works on.
struct TreeRequest
{
    QString root; // absolute, cleaned
    // The folder below each folder that takes its thumbnails, by name; empty: the folder itself.
    QString thumbnailSubfolder;
    bool catalogOn = true;
    int jobs = 0;
};

// What the album pass did: first pages and album pages written, and those it could not write.
struct AlbumCounts
{
    qint32 written = 0;
    qint32 failed = 0;
};

// What a tree run did, its pictures counted over every folder.
struct TreeSummary
{
    qint32 folders = 0; // folders whose pictures were converted
    qint32 foldersFailed = 0; // folders whose run ended on an error
    qint32 pictures = 0; // the pictures selected in them
    RunSummary counts; // the folders' counts added up; end is the tree's
    AlbumCounts albums;
};

// The catalog of one folder's run, made anew for each folder.
using CatalogMaker = std::function<std::unique_ptr<CatalogWriter>()>;
// The album pass over the tree once its folders are converted; it writes its lines to the log.
using AlbumJoiner = std::function<AlbumCounts(RunObserver&)>;

// Converts every folder of a tree that holds pictures, one after the other, each exactly as a run
// of that folder alone converts it (every picture but the program's own thumbnails), then joins
// them with the album pass. The WorkLog has a section for each folder, led by a line naming it,
// and ends with the tree's summary; the progress runs once from the start of the first folder to
// the end of the last, each folder weighing as many pictures as it lists. A folder whose run ends
// on an error is reported and the tree goes on with the next one. One stop ends the whole tree:
// the folder under way ends as a stopped run ends, no folder after it is started, and the album
// pass is left out, so that the pages of the tree keep the album blocks they had (a later tree
// run, or the album pass alone, joins what was written). A setting the runs refuse ends the tree
// before its first folder is written, as it would end a run of one folder.
class TreeRun
{
public:
    TreeRun(RunObserver& observer, MessageSink& messages, const OptionsSource& options, CatalogMaker makeCatalog,
        AlbumJoiner joinAlbums = {});

    TreeSummary run(const TreeRequest& request, std::stop_token stop = {});

private:
    RunObserver& m_observer;
    MessageSink& m_messages;
    const OptionsSource& m_options;
    CatalogMaker m_makeCatalog;
    AlbumJoiner m_joinAlbums;
};

// The tree's last WorkLog lines.
QStringList treeSummaryLogLines(const TreeSummary& summary, qint32 foldersPlanned);

} // namespace orvinet
