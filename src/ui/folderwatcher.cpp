#include "folderwatcher.h"

#include <algorithm>

#include <QDir>

namespace orvinet {

FolderWatcher::FolderWatcher(QObject* parent)
    : QObject(parent)
{
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(QuietMilliseconds);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &FolderWatcher::onChange);
    connect(&m_quiet, &QTimer::timeout, this, &FolderWatcher::onQuiet);
}

void FolderWatcher::watch(const QStringList& folders)
{
    QStringList wanted;
    for (const QString& folder : folders) {
        if (!folder.isEmpty() && !wanted.contains(folder) && QDir(folder).exists())
            wanted.append(folder);
    }
    QStringList gone;
    for (const QString& folder : m_watcher.directories()) {
        if (!wanted.contains(folder))
            gone.append(folder);
    }
    if (!gone.isEmpty())
        m_watcher.removePaths(gone);
    QStringList added;
    for (const QString& folder : wanted) {
        if (!m_watcher.directories().contains(folder))
            added.append(folder);
    }
    // A folder the system will not watch (no more watches left) is simply shown as it was read;
    // F5 still reads it again.
    if (!added.isEmpty())
        m_watcher.addPaths(added);
}

void FolderWatcher::onChange()
{
    if (!m_firstChange.isValid())
        m_firstChange.start();
    // Waiting for quiet, but never longer than the longest wait since the first change.
    const qint64 waited = m_firstChange.elapsed();
    m_quiet.start(int(std::min<qint64>(QuietMilliseconds, std::max<qint64>(0, LongestWaitMilliseconds - waited))));
}

void FolderWatcher::onQuiet()
{
    m_firstChange.invalidate();
    emit changed();
}

} // namespace orvinet
