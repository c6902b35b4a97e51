/*
 * Reduces a file's metadata to its size and modification time in whole milliseconds, from a path
 * or from a stat result already at hand, so that stamps from either source can be compared.
 */
#include "base/filestamp.h"

#include <sys/stat.h>

#include <QDateTime>
#include <QFileInfo>

namespace orvinet {

std::optional<FileStamp> FileStamp::of(const QString& path)
{
    const QFileInfo file(path);
    if (!file.isFile())
        return std::nullopt;
    return FileStamp { file.size(), file.lastModified().toMSecsSinceEpoch() };
}

std::optional<FileStamp> FileStamp::ofEntry(const QString& path)
{
    const QFileInfo file(path);
    if (!file.exists())
        return std::nullopt;
    return FileStamp { file.size(), file.lastModified().toMSecsSinceEpoch() };
}

// A time of 12 s and 345,678,901 ns becomes 12345.
FileStamp FileStamp::ofStatus(const struct stat& status)
{
    // Milliseconds as QFileInfo counts them: whole seconds, then the nanoseconds cut to milliseconds.
    return FileStamp { qint64(status.st_size),
        qint64(status.st_mtim.tv_sec) * 1000 + qint64(status.st_mtim.tv_nsec) / 1000000 };
}

} // namespace orvinet
