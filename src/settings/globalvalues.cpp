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
    qsizetype cut = path.lastIndexOf(u'/');
#ifdef Q_OS_WIN
    // A drive ("C:") ends the name too; elsewhere ":" is an ordinary character of a folder name.
    cut = std::max(cut, path.lastIndexOf(u':'));
#endif
    return path.mid(cut + 1);
}

} // namespace orvinet
