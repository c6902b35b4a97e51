#include "engine/renderahead.h"

#include <algorithm>

#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

namespace orvinet {

RenderAhead::RenderAhead(int jobs, const RenderOptions& options, std::stop_token stop, PictureRenderer renderer)
    : m_renderer(std::move(renderer))
    , m_options(options)
    , m_forwardStop(std::move(stop), std::function<void()>([this] { m_workersStop.request_stop(); }))
{
    m_pool.setMaxThreadCount(jobs >= 1 ? jobs : std::max(1, QThread::idealThreadCount()));
    // Workers stay for the whole run instead of ending between two pictures.
    m_pool.setExpiryTimeout(-1);
}

RenderAhead::~RenderAhead()
{
    m_workersStop.request_stop();
    m_pool.waitForDone();
}

void RenderAhead::plan(const QStringList& paths)
{
    m_ahead.clear();
    m_planned = paths;
    m_nextPlanned = 0;
    topUp();
}

QFuture<RenderedPicture> RenderAhead::take(const QString& path)
{
    // The run takes the planned pictures in order; one it passes by without taking (none does
    // today) is dropped rather than kept waiting.
    const auto ahead = std::find_if(m_ahead.begin(), m_ahead.end(), [&](const Ahead& a) { return a.path == path; });
    if (ahead == m_ahead.end())
        return renderNow(path);
    QFuture<RenderedPicture> rendering = ahead->rendering;
    m_ahead.erase(m_ahead.begin(), ahead + 1);
    topUp();
    return rendering;
}

QFuture<RenderedPicture> RenderAhead::renderNow(const QString& path)
{
    return QtConcurrent::run(
        &m_pool, [renderer = m_renderer, path, options = m_options, stop = m_workersStop.get_token()] {
            return renderer(path, options, stop);
        });
}

void RenderAhead::topUp()
{
    const qsizetype limit = qsizetype(jobs()) * kAheadPerWorker;
    while (qsizetype(m_ahead.size()) < limit && m_nextPlanned < m_planned.size()) {
        const QString& path = m_planned.at(m_nextPlanned++);
        m_ahead.push_back({ path, renderNow(path) });
    }
}

} // namespace orvinet
