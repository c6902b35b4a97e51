#include "engine/renderahead.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <optional>

#include <QFileInfo>
#include <QThread>

#include "imaging/decodememory.h"

namespace orvinet {

namespace {

// The pool's priority of a picture planned ahead: its file's size in kilobytes, so that among the
// pictures waiting the one that takes longest to decode starts first. A file that cannot be
// measured waits with the smallest; its rendering tells why.
int aheadPriority(const QString& path)
{
    const qint64 kilobytes = QFileInfo(path).size() / 1024;
    return int(std::min<qint64>(kilobytes, std::numeric_limits<int>::max() - 1));
}

// Above every planned picture: the run waits for it now.
constexpr int kNowPriority = std::numeric_limits<int>::max();

qint64 rasterBytes(const Raster& raster)
{
    return qint64(raster.rgb.size() + raster.inks.size());
}

qint64 renderingBytes(const RenderedPicture& picture)
{
    return rasterBytes(picture.thumbnail) + rasterBytes(picture.doubleThumbnail) + rasterBytes(picture.screenCopy)
        + picture.thumbnailJpeg.size() + picture.doubleThumbnailJpeg.size() + picture.screenCopyJpeg.size();
}

} // namespace

RenderAhead::RenderAhead(
    int jobs, const RenderOptions& options, std::stop_token stop, PictureRenderer renderer, DecodeCost decodeCost)
    : m_renderer(std::move(renderer))
    , m_options(options)
    , m_decodeCost(decodeCost ? std::move(decodeCost) : DecodeCost(decodeWorkingBytes))
    , m_forwardStop(std::move(stop), std::function<void()>([this] { m_workersStop.request_stop(); }))
{
    m_pool.setMaxThreadCount(jobs >= 1 ? jobs : std::max(1, QThread::idealThreadCount()));
    // Workers stay for the whole run instead of ending between two pictures.
    m_pool.setExpiryTimeout(-1);
}

RenderAhead::~RenderAhead()
{
    // After the stop every waiting picture starts, whatever it would hold, and ends at once.
    m_workersStop.request_stop();
    startWaiting();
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
    return render(path, kNowPriority);
}

QFuture<RenderedPicture> RenderAhead::render(
    const QString& path, int priority, std::shared_ptr<std::atomic<qint64>> bytes)
{
    Waiting picture { path, priority, m_decodeCost(path), QFutureInterface<RenderedPicture>(), std::move(bytes) };
    picture.promise.reportStarted();
    QFuture<RenderedPicture> rendering = picture.promise.future();
    {
        const std::lock_guard guard(m_lock);
        const auto place = std::find_if(m_waiting.begin(), m_waiting.end(),
            [&](const Waiting& w) { return w.priority < picture.priority; });
        m_waiting.insert(place, std::move(picture));
    }
    startWaiting();
    return rendering;
}

void RenderAhead::startWaiting()
{
    const bool stopped = m_workersStop.stop_requested();
    const std::lock_guard guard(m_lock);
    while (m_running < m_pool.maxThreadCount() && !m_waiting.empty()) {
        const auto fits = std::find_if(m_waiting.begin(), m_waiting.end(), [&](const Waiting& w) {
            return stopped || m_running == 0 || m_runningCost + w.cost <= kDecodingBytes;
        });
        if (fits == m_waiting.end())
            return;
        Waiting picture = std::move(*fits);
        m_waiting.erase(fits);
        ++m_running;
        m_runningCost += picture.cost;
        m_pool.start([this, picture = std::move(picture)]() mutable { renderOnWorker(std::move(picture)); });
    }
}

void RenderAhead::renderOnWorker(Waiting picture)
{
    std::optional<RenderedPicture> rendered;
    std::exception_ptr failure;
    try {
        rendered = m_renderer(picture.path, m_options, m_workersStop.get_token());
        if (picture.bytes)
            picture.bytes->store(renderingBytes(*rendered));
    } catch (...) {
        // The run meets it where it takes the rendering, as it would any error of its own.
        failure = std::current_exception();
    }
    {
        const std::lock_guard guard(m_lock);
        --m_running;
        m_runningCost -= picture.cost;
    }
    if (failure)
        picture.promise.reportException(failure);
    else
        picture.promise.reportAndMoveResult(std::move(*rendered));
    picture.promise.reportFinished();
    startWaiting();
}

qint64 RenderAhead::heldBytes() const
{
    qint64 bytes = 0;
    for (const Ahead& ahead : m_ahead) {
        if (ahead.rendering.isFinished())
            bytes += ahead.bytes->load();
    }
    return bytes;
}

void RenderAhead::topUp()
{
    const qsizetype limit = std::max<qsizetype>(qsizetype(jobs()) * kAheadPerWorker, kAheadAtLeast);
    if (qsizetype(m_ahead.size()) >= limit || m_nextPlanned >= m_planned.size() || heldBytes() >= kAheadBytes)
        return;
    while (qsizetype(m_ahead.size()) < limit && m_nextPlanned < m_planned.size()) {
        const QString& path = m_planned.at(m_nextPlanned++);
        auto bytes = std::make_shared<std::atomic<qint64>>(0);
        m_ahead.push_back({ path, render(path, aheadPriority(path), bytes), bytes });
    }
}

} // namespace orvinet
