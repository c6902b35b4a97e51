/*
 * Looks up a file's size without opening it.
 */
#include "filesizeof.h"

#include <QFileInfo>

namespace orvinet {

qint32 FileSizeOf(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return 0;
    // From 2 GiB the result turns negative: 3 GiB gives -1073741824.
    return qint32(quint32(quint64(info.size()) & 0xFFFFFFFFu));
}

} // namespace orvinet
