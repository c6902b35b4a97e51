/*
 * Hands a run its pictures one at a time. Planning queues paths for rendering ahead; taking
 * fetches one picture, compares it with the file on disk and renders it again when stale. Both
 * waits share a helper that turns a stop into an empty result. Pictures taken while keeping is on
 * are stored, and later plans and takes look there first.
 */
#include "engine/runpictures.h"

#include "base/paths.h"
#include "engine/runobserver.h"
#include "engine/runrequest.h"

namespace orvinet {

RunPictures::RunPictures(
    RunObserver& observer, const RenderOptions& options, int jobs, std::stop_token stop, PictureRenderer renderer)
    : m_observer(observer)
    , m_options(options)
    , m_stop(stop)
    , m_ahead(jobs, options, stop, std::move(renderer))
{ }

void RunPictures::plan(const RunRequest& request, const std::function<bool(const QString& fileName)>& rendered)
{
    QStringList paths;
    for (int index = 0; index < request.entryCount(); ++index) {
        if (!request.isSelected(index))
            continue;
        const QString& fileName = request.entryNames.at(index);
        const QString path = joinPath(request.sourceFolder, fileName);
        if (!m_kept.contains(path) && (!rendered || rendered(fileName)))
            paths.append(path);
    }
    m_ahead.plan(paths);
}

std::optional<RenderedPicture> RunPictures::take(const QString& path)
{
    if (m_stop.stop_requested() && !m_kept.contains(path))
        return std::nullopt;
    std::optional<RenderedPicture> picture = m_kept.take(path);
    if (!picture) {
        picture = wait(m_ahead.take(path));
        if (!picture)
            return std::nullopt;
    }
    // A file changed since it was read is rendered again. What the conversion writes must also
    // not have changed while it was being read; the check only decides what to select.
    const auto since = m_keeping ? RenderedPicture::Since::Read : RenderedPicture::Since::BeforeRead;
    if (!picture->isCurrent(path, m_options, since)) {
        // This second rendering is not checked again, so a file that keeps changing costs one
        // extra rendering per call, not an endless loop.
        picture = wait(m_ahead.renderNow(path));
        if (!picture)
            return std::nullopt;
    }
    // Kept only after the check, so a stale rendering is not stored; a failed one is.
    if (m_keeping)
        m_kept.keep(path, *picture);
    return picture;
}

std::optional<RenderedPicture> RunPictures::wait(QFuture<RenderedPicture> rendering)
{
    if (!rendering.isFinished() && !m_stop.stop_requested())
        m_observer.waitFor(QFuture<void>(rendering), m_stop);
    // Both conditions are tested again after the wait: takeResult would block on an unfinished
    // rendering, and a stop discards even a finished one.
    if (!rendering.isFinished() || m_stop.stop_requested())
        return std::nullopt;
    RenderedPicture picture = rendering.takeResult();
    if (picture.outcome == RenderedPicture::Outcome::Stopped)
        return std::nullopt;
    return picture;
}

} // namespace orvinet
