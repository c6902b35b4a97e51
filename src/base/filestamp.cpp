#include "base/filestamp.h"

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

} // namespace orvinet
