#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <stop_token>

#include <QFuture>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include "imaging/picturerendering.h"

namespace orvinet {

// Renders the pictures a run is about to take on a pool of worker threads, a few ahead of the
// run, and hands the results over in the order the run takes them. Of the pictures waiting for a
// worker, the largest file starts first: a large picture left for last keeps one core busy while
// the others have nothing left to do, and a small one fits in anywhere. Only the thread that owns
// the run calls it; the workers see nothing but a path, the options and the stop.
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

    // jobs < 1: one worker per processor core. Every picture is rendered with `options`.
    RenderAhead(int jobs, const RenderOptions& options, std::stop_token stop, PictureRenderer renderer = renderPicture);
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

    void topUp();
    // The bytes the finished renderings made ahead hold until the run takes them.
    qint64 heldBytes() const;
    QFuture<RenderedPicture> render(
        const QString& path, int priority, std::shared_ptr<std::atomic<qint64>> bytes = nullptr);

    PictureRenderer m_renderer;
    RenderOptions m_options;
    QThreadPool m_pool;
    // The workers' own stop: asked for with the run's, and when the run ends however it ends.
    std::stop_source m_workersStop;
    std::stop_callback<std::function<void()>> m_forwardStop;
    QStringList m_planned;
    qsizetype m_nextPlanned = 0;
    std::deque<Ahead> m_ahead;
};

} // namespace orvinet
