/*
 * Lists the folders of a tree that hold picture names, then converts them in turn, each through
 * its own Conversion. Between a Conversion and the front end stands one FolderObserver that lives
 * for the whole tree: it turns a folder's progress into the tree's by weight and keeps the
 * folder's closing summary, which the loop reads back to add up counts and to see a refusal or a
 * stop. For each folder startFolder must come before the conversion and folderDone after it, on
 * errors too, or the shares no longer add up.
 */
#include "treerun.h"

#include <algorithm>
#include <exception>
#include <new>
#include <vector>

#include <QDir>
#include <QElapsedTimer>

#include "base/error.h"
#include "base/messagesink.h"
#include "base/paths.h"
#include "engine/catalogwriter.h"
#include "engine/conversion.h"
#include "engine/folderrequest.h"
#include "engine/foldertree.h"
#include "engine/runobserver.h"
#include "engine/runrequest.h"

namespace orvinet {

namespace {

// Passes a folder's run on to the front end as one part of the tree: its WorkLog is not cleared,
// its progress is the tree's, its end is noted here and told once for the whole tree.
class FolderObserver final : public RunObserver
{
public:
    // A total of at least 1 keeps the division in showShare defined when no folder was listed.
    FolderObserver(RunObserver& tree, qint64 totalWeight)
        : m_tree(tree)
        , m_totalWeight(std::max<qint64>(totalWeight, 1))
    {
        m_timer.start();
    }

    // The last folder's summary is dropped here, so that a folder ending on an error cannot be
    // taken for having ended as the one before.
    void startFolder(qint64 weight)
    {
        m_weight = weight;
        m_ended.reset();
    }
    // Moves the folder's weight to the done side and shows the exact boundary, even when the
    // folder broke off half-way or never reported progress.
    void folderDone()
    {
        m_doneWeight += m_weight;
        m_weight = 0;
        showShare(0);
    }
    const std::optional<RunSummary>& ended() const { return m_ended; }
    RunProgress treeProgress() { return progressAt(m_done); }

    void logLine(const QString& line) override { m_tree.logLine(line); }
    // A report that is not running is dropped, since the tree goes on after a folder's run is
    // over.
    void runProgress(const RunProgress& progress) override
    {
        if (progress.running)
            showShare(progress.done);
    }
    void status(const QString& text) override { m_tree.status(text); }
    void busy(bool on) override { m_tree.busy(on); }
    void preview(const Raster& thumbnail) override { m_tree.preview(thumbnail); }
    void previewHidden() override { m_tree.previewHidden(); }
    void pictureFailed(const QString& picturePath) override { m_tree.pictureFailed(picturePath); }
    void entryPassed() override { m_tree.entryPassed(); }
    void waitFor(const QFuture<void>& work, const std::stop_token& stop) override { m_tree.waitFor(work, stop); }
    void ended(const RunSummary& summary) override { m_ended = summary; }

private:
    void showShare(int folderDone)
    {
        // With folders of weight 30 and 10, the second half done, this is (30 * kScale + 10 *
        // kScale / 2) / 40, or 7/8 of the scale.
        const qint64 reached = m_doneWeight * RunProgress::kScale + m_weight * folderDone;
        // The share shown never falls, whatever a folder reports.
        m_done = std::max(m_done, int(reached / m_totalWeight));
        m_tree.runProgress(progressAt(m_done));
    }
    // A quarter done after 10 s leaves 10 * 3 / 1 = 30 s. Before a twentieth is done, leftMs keeps
    // its default.
    RunProgress progressAt(int done) const
    {
        RunProgress progress;
        progress.running = true;
        progress.done = std::min(done, RunProgress::kScale);
        progress.elapsedMs = m_timer.elapsed();
        // The time left at the pace of the tree so far, once a twentieth of it is behind.
        if (progress.done >= RunProgress::kScale / 20)
            progress.leftMs = progress.elapsedMs * (RunProgress::kScale - progress.done) / progress.done;
        return progress;
    }

    RunObserver& m_tree;
    const qint64 m_totalWeight;
    qint64 m_doneWeight = 0;
    qint64 m_weight = 0;
    int m_done = 0;
    QElapsedTimer m_timer;
    std::optional<RunSummary> m_ended;
};

// Adds the four counts only; stopped, refused and end belong to the tree and are set by run().
void addCounts(RunSummary& total, const RunSummary& folder)
{
    total.written += folder.written;
    total.current += folder.current;
    total.skipped += folder.skipped;
    total.failed += folder.failed;
}

} // namespace

QStringList treeSummaryLogLines(const TreeSummary& summary, qint32 foldersPlanned)
{
    const RunSummary& c = summary.counts;
    QStringList lines {
        QStringLiteral("***** Tree Summary *****"),
        QStringLiteral("Folders : %1").arg(summary.folders),
        QStringLiteral("Folders Failed : %1").arg(summary.foldersFailed),
        QStringLiteral("Pictures : %1").arg(summary.pictures),
        QStringLiteral("Written : %1").arg(c.written),
        QStringLiteral("Current : %1").arg(c.current),
        QStringLiteral("Skipped : %1").arg(c.skipped),
        QStringLiteral("Failed : %1").arg(c.failed),
        QStringLiteral("Album Pages Written : %1").arg(summary.albums.written),
        QStringLiteral("Album Pages Failed : %1").arg(summary.albums.failed),
    };
    if (c.stopped)
        lines.append(QStringLiteral("Run stopped after %1 of %2 folders.").arg(summary.folders).arg(foldersPlanned));
    return lines;
}

TreeRun::TreeRun(RunObserver& observer, MessageSink& messages, const OptionsSource& options, CatalogMaker makeCatalog,
    AlbumJoiner joinAlbums)
    : m_observer(observer)
    , m_messages(messages)
    , m_options(options)
    , m_makeCatalog(std::move(makeCatalog))
    , m_joinAlbums(std::move(joinAlbums))
{ }

TreeSummary TreeRun::run(const TreeRequest& request, std::stop_token stop)
{
    TreeSummary summary;
    m_observer.logCleared();
    // Every folder with pictures is listed before the first run, so that the progress knows the
    // whole tree; a folder holds its names only, its pictures are read by its own run.
    std::vector<RunRequest> folders;
    qint64 totalWeight = 0;
    for (const TreeFolder& folder : listTreeFolders(request.root, request.thumbnailSubfolder)) {
        const QString thumbnails
            = request.thumbnailSubfolder.isEmpty() ? folder.path : joinPath(folder.path, request.thumbnailSubfolder);
        RunRequest run = wholeFolderRequest(folder.path, thumbnails, m_options);
        // A folder with nothing but unreadable names is kept.
        if (run.entryNames.isEmpty() && run.unreadableNames.isEmpty())
            continue;
        run.catalogOn = request.catalogOn;
        run.jobs = request.jobs;
        // The same weight goes to startFolder below; were the two to differ, the progress would
        // miss the end of its scale or reach it early.
        totalWeight += std::max<qint64>(run.entryCount(), 1);
        folders.push_back(std::move(run));
    }

    FolderObserver observer(m_observer, totalWeight);
    m_observer.runProgress(observer.treeProgress());
    bool stopped = false;
    for (RunRequest& run : folders) {
        // Catches a stop that comes between folders; one that comes during a conversion shows in
        // that folder's end.
        if (stop.stop_requested()) {
            stopped = true;
            break;
        }
        m_observer.logLine(QStringLiteral("***** Folder : %1 *****").arg(run.sourceFolder));
        observer.startFolder(std::max<qint64>(run.entryCount(), 1));
        // Such a folder moves the progress on but is not counted in summary.folders.
        if (run.selectedCount() == 0) {
            m_observer.logLine(QStringLiteral("%1 holds only the program's own thumbnails.").arg(run.sourceFolder));
            observer.folderDone();
            continue;
        }
        // Stays null as long as no exception is caught.
        QString failure;
        // Whatever fails in here, making the folder or the catalog included, costs this folder
        // only.
        try {
            // The thumbnail folder of each folder is made where the rule puts it.
            if (!QDir().mkpath(run.thumbnailFolder))
                throw cannotCreateFileError(run.thumbnailFolder);
            // Null with the catalog off. The catalog is destroyed at the end of the try block,
            // before the next folder's is made.
            const std::unique_ptr<CatalogWriter> catalog = request.catalogOn ? m_makeCatalog() : nullptr;
            // Counted before the conversion, so the pictures of a folder that fails midway are in
            // the total.
            summary.pictures += run.selectedCount();
            Conversion(observer, m_messages, m_options, catalog.get()).run(run, stop);
        } catch (const Error& e) {
            failure = e.message();
        } catch (const std::bad_alloc&) {
            failure = QStringLiteral("メモリが不足しています");
        } catch (const std::exception& e) {
            failure = QString::fromLocal8Bit(e.what());
        }
        observer.folderDone();
        ++summary.folders;
        if (!failure.isNull()) {
            reportGeneralError(m_messages, failure);
            m_observer.logLine(QStringLiteral("%1 ended on an error: %2").arg(run.sourceFolder, failure));
            ++summary.foldersFailed;
            continue;
        }
        // Without a summary there are no counts to add, though the folder has been counted.
        if (!observer.ended())
            continue;
        const RunSummary& folder = *observer.ended();
        addCounts(summary.counts, folder);
        if (folder.refused) {
            // Every folder would refuse the same settings.
            summary.counts.refused = true;
            summary.counts.end = RunEnd::Early;
            // Takes back the increment above, as the refusing folder converted nothing. This way
            // out writes no summary lines and skips the album pass.
            --summary.folders;
            m_observer.runProgress(RunProgress());
            m_observer.ended(summary.counts);
            return summary;
        }
        // The stopped folder's counts are already added, and it is among the folders counted.
        if (folder.end == RunEnd::Stopped) {
            stopped = true;
            break;
        }
    }
    if (!stopped && request.catalogOn && m_joinAlbums)
        summary.albums = m_joinAlbums(m_observer);
    summary.counts.stopped = stopped;
    // Early means that no folder was converted or tried, as in an empty tree; a tree whose folders
    // all failed still ends Normal.
    summary.counts.end = stopped ? RunEnd::Stopped : summary.folders > 0 ? RunEnd::Normal : RunEnd::Early;
    for (const QString& line : treeSummaryLogLines(summary, qint32(folders.size())))
        m_observer.logLine(line);
    m_observer.status(QString());
    m_observer.previewHidden();
    m_observer.runProgress(RunProgress());
    m_observer.finished();
    // The only end the front end hears of, since those of the folders stay in the FolderObserver.
    m_observer.ended(summary.counts);
    return summary;
}

} // namespace orvinet
