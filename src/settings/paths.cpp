/*
 * Joins folder paths and compares folders by their resolved form.
 */
#include "paths.h"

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
    // Empty when the path does not exist; the fallback then tidies the path text without resolving
    // links.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    return QDir::cleanPath(QDir(folder).absolutePath());
}

bool sameFolder(const QString& a, const QString& b)
{
    return canonicalFolder(a) == canonicalFolder(b);
}

} // namespace orvinet
