#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <vector>

#include <QFuture>
#include <QFutureInterface>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include "imaging/picturerendering.h"

namespace orvinet {

// Renders the pictures a run is about to take on a pool of worker threads, a few ahead of the
// run, and hands the results over in the order the run takes them. Of the pictures waiting for a
// worker, the largest file starts first: a large picture left for last keeps one core busy while
// the others have nothing left to do, and a small one fits in anywhere. But the largest files are
// often those whose decode holds the whole picture's coefficients (progressive ones): so that
// they do not all decode at once, the pictures being decoded may hold at most kDecodingBytes
// between them, by what their headers tell (decodeWorkingBytes); a smaller picture starts
// meanwhile. Only the thread that owns the run calls it; the workers see nothing but a path, the
// options and the stop.
class RenderAhead
{
public:
    // How many pictures each worker may have rendered or be rendering ahead of the run: enough
    // that no worker waits for the run, few enough that memory stays bounded on any folder. A
    // rendering made ahead holds only its small files; the run takes them in list order, so a
    // worker that finished a few small pictures while the other decodes a large one goes on
    // instead of waiting for it (with two ahead each, the cores were idle a seventh of a run over
    // camera folders that mix 12 and 24 MP files).
    static constexpr int kAheadPerWorker = 8;
    // Whatever the number of workers, at least this many: enough that the largest files of the
    // last stretch of a folder are among those waiting, and start first instead of last (with
    // eight ahead each of two workers, one large progressive file near the end of the folder
    // kept a single core busy for the last tenth of the run).
    static constexpr int kAheadAtLeast = 48;
    // What the renderings made ahead and not yet taken may hold, screen-size copies included:
    // past it no further picture is planned until the run takes some, so memory stays bounded
    // on any folder whatever the sizes asked for.
    static constexpr qint64 kAheadBytes = qint64(64) << 20;
    // What the decodes under way may hold together: two progressive 24 MP pictures (72 MB of
    // coefficients each) and room for a 12 MP one, so that two workers never wait for it, while
    // three or more over a camera folder do not decode its three largest files at once (they did,
    // as the largest start first: 320 MB against 265 MB over twenty folders of a hundred
    // pictures, in the same time). A picture that needs more starts alone.
    static constexpr qint64 kDecodingBytes = qint64(192) << 20;

    // What decoding the picture at a path will hold at once.
    using DecodeCost = std::function<qint64(const QString& path)>;

    // jobs < 1: one worker per processor core. Every picture is rendered with `options`.
    RenderAhead(int jobs, const RenderOptions& options, std::stop_token stop, PictureRenderer renderer = renderPicture,
        DecodeCost decodeCost = {});
    // Waits for the renderings under way; after a stop they end at once.
    ~RenderAhead();
    RenderAhead(const RenderAhead&) = delete;
    RenderAhead& operator=(const RenderAhead&) = delete;

    int jobs() const { return m_pool.maxThreadCount(); }
    // How many planned pictures are rendered or being rendered ahead of the run.
    qsizetype aheadCount() const { return qsizetype(m_ahead.size()); }

    // The pictures the run will take next, in order, replacing what was planned before.
    void plan(const QStringList& paths);

    // The rendering of path: the one made ahead when path was planned, else one started now.
    QFuture<RenderedPicture> take(const QString& path);

    // A rendering of path started now, beside the plan.
    QFuture<RenderedPicture> renderNow(const QString& path);

private:
    struct Ahead
    {
        QString path;
        QFuture<RenderedPicture> rendering;
        // What the rendering holds, set by the worker before it is finished.
        std::shared_ptr<std::atomic<qint64>> bytes;
    };

    // A picture waiting for a worker.
    struct Waiting
    {
        QString path;
        int priority = 0;
        qint64 cost = 0;
        QFutureInterface<RenderedPicture> promise;
        std::shared_ptr<std::atomic<qint64>> bytes;
    };

    void topUp();
    // The bytes the finished renderings made ahead hold until the run takes them.
    qint64 heldBytes() const;
    QFuture<RenderedPicture> render(
        const QString& path, int priority, std::shared_ptr<std::atomic<qint64>> bytes = nullptr);
    // Hands waiting pictures to free workers, the highest priority first among those whose decode
    // fits beside the ones under way. Called on any thread.
    void startWaiting();
    void renderOnWorker(Waiting picture);

    PictureRenderer m_renderer;
    RenderOptions m_options;
    DecodeCost m_decodeCost;
    QThreadPool m_pool;
    std::mutex m_lock; // over what follows, which the workers change too
    std::vector<Waiting> m_waiting; // by priority, the highest first; in turn among equals
    int m_running = 0;
    qint64 m_runningCost = 0;
    // The workers' own stop: asked for with the run's, and when the run ends however it ends.
    std::stop_source m_workersStop;
    std::stop_callback<std::function<void()>> m_forwardStop;
    QStringList m_planned;
    qsizetype m_nextPlanned = 0;
    std::deque<Ahead> m_ahead;
};

} // namespace orvinet
