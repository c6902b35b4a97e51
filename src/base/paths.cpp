/*
 * Joins, compares and takes apart folder paths; only canonicalFolder, and sameFolder through it,
 * consults the file system.
 */
#include "paths.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>

namespace orvinet {

QString joinPath(const QString& folder, const QString& name)
{
    if (folder.endsWith(u'/'))
        return folder + name;
    return folder + u'/' + name;
}

QString canonicalFolder(const QString& folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    // Qt returns empty text for a path that does not exist.
    if (!canonical.isEmpty())
        return canonical;
    return QDir::cleanPath(QDir(folder).absolutePath());
}

bool sameFolder(const QString& a, const QString& b)
{
    return canonicalFolder(a) == canonicalFolder(b);
}

QString sourceFolderNameOf(const QString& folderPath)
{
    QString path = folderPath;
    // Stopping at one character keeps "/" itself, whose name is then empty; "/a/b//" gives "b".
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    qsizetype cut = path.lastIndexOf(u'/');
#ifdef Q_OS_WIN
    // A drive ("C:") ends the name too; elsewhere ":" is an ordinary character of a folder name.
    cut = std::max(cut, path.lastIndexOf(u':'));
#endif
    // Without a separator cut is -1, so the whole text is returned.
    return path.mid(cut + 1);
}

} // namespace orvinet
