#include "globalvalues.h"

#include <algorithm>

namespace orvinet {

GlobalValues& globals()
{
    static GlobalValues values;
    return values;
}

QString sourceFolderNameOf(const QString& folderPath)
{
    QString path = folderPath;
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u':'));
    return path.mid(cut + 1);
}

} // namespace orvinet
