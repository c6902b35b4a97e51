#include "engine/renderahead.h"

#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

namespace orvinet {

RenderAhead::RenderAhead(int jobs, std::stop_token stop)
    : m_forwardStop(std::move(stop), std::function<void()>([this] { m_workersStop.request_stop(); }))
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

void RenderAhead::plan(const QStringList& paths, const RenderOptions& options)
{
    m_planned = paths;
    m_nextPlanned = 0;
    m_plannedOptions = options;
    topUp();
}

QFuture<RenderedPicture> RenderAhead::take(const QString& path, const RenderOptions& options)
{
    if (!m_ahead.empty() && m_ahead.front().path == path && m_ahead.front().options == options) {
        QFuture<RenderedPicture> rendering = m_ahead.front().rendering;
        m_ahead.pop_front();
        topUp();
        return rendering;
    }
    // Off the plan: whatever was rendered ahead no longer fits the run's order.
    m_ahead.clear();
    m_planned.clear();
    m_nextPlanned = 0;
    return renderNow(path, options);
}

QFuture<RenderedPicture> RenderAhead::renderNow(const QString& path, const RenderOptions& options)
{
    return QtConcurrent::run(
        &m_pool, [path, options, stop = m_workersStop.get_token()] { return renderPicture(path, options, stop); });
}

void RenderAhead::topUp()
{
    const qsizetype limit = qsizetype(jobs()) * kAheadPerWorker;
    while (qsizetype(m_ahead.size()) < limit && m_nextPlanned < m_planned.size()) {
        const QString& path = m_planned.at(m_nextPlanned++);
        m_ahead.push_back({ path, m_plannedOptions, renderNow(path, m_plannedOptions) });
    }
}

} // namespace orvinet
