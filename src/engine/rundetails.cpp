/*
 * Maps the reader over the paths on a pool of its own, waits through the observer, and returns the
 * details of the whole list or, after a stop, nothing.
 */
#include "engine/rundetails.h"

#include <algorithm>

#include <QFuture>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include "engine/runobserver.h"

namespace orvinet {

std::optional<std::vector<ReadDetails>> readDetailsAhead(const QStringList& paths, int jobs,
    const DetailsReader& reader, RunObserver& observer, const std::stop_token& stop)
{
    if (paths.isEmpty())
        return std::vector<ReadDetails>();
    QThreadPool pool;
    pool.setMaxThreadCount(jobs >= 1 ? jobs : std::max(1, QThread::idealThreadCount()));
    // Each result has its place by its path's, so the order never depends on which worker was
    // first.
    QFuture<ReadDetails> reading = QtConcurrent::mapped(&pool, paths, [reader](const QString& path) {
        ReadDetails read;
        // Stamped before reading: if the file changes meanwhile, its stamp no longer matches,
        // whereas a later stamp would tie old details to the new file.
        read.before = FileStamp::ofEntry(path);
        read.details = reader(path);
        return read;
    });
    observer.waitFor(QFuture<void>(reading), stop);
    if (stop.stop_requested()) {
        // Cancelling keeps further paths from starting, but a reader already at work runs to its
        // end, hence the wait.
        reading.cancel();
        reading.waitForFinished();
        return std::nullopt;
    }
    reading.waitForFinished();
    const QList<ReadDetails> results = reading.results();
    return std::vector<ReadDetails>(results.begin(), results.end());
}

} // namespace orvinet
