#include "engine/runobserver.h"

#include <memory>

#include <QSemaphore>

namespace orvinet {

void RunObserver::waitFor(const QFuture<void>& work, const std::stop_token& stop)
{
    // Shared, because the work may finish after the wait has ended on a stop.
    const auto woken = std::make_shared<QSemaphore>();
    const auto wake = [woken] { woken->release(); };
    const std::stop_callback wakeOnStop(stop, wake);
    QFuture<void>(work).then(QtFuture::Launch::Sync, wake).onFailed(wake).onCanceled(wake);
    woken->acquire();
}

} // namespace orvinet
