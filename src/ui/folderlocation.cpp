/*
 * Turns a drop or a typed path into a folder to open and the file names to select in it.
 * droppedPaths() supplies the cleaned local paths that locationOfDrop() sorts out;
 * locationOfTypedPath() works from text alone.
 */
#include "folderlocation.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace orvinet {

QStringList droppedPaths(const QMimeData* data)
{
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            paths.append(QDir::cleanPath(url.toLocalFile()));
    }
    return paths;
}

FolderLocation locationOfDrop(const QStringList& paths)
{
    for (const QString& path : paths) {
        if (QFileInfo(path).isDir())
            return { path, {} };
    }
    if (paths.isEmpty())
        return {};
    // The first file decides the folder: "/a/1.jpg", "/b/2.jpg" and "/a/3.jpg" give "/a" with
    // 1.jpg and 3.jpg, and 2.jpg is dropped.
    FolderLocation location { QFileInfo(paths.first()).absolutePath(), {} };
    for (const QString& path : paths) {
        const QFileInfo file(path);
        if (file.absolutePath() == location.folder)
            location.names.append(file.fileName());
    }
    return location;
}

FolderLocation locationOfTypedPath(const QString& typed)
{
    QString text = typed.trimmed();
    if (text.startsWith(QStringLiteral("file:")))
        text = QUrl(text).toLocalFile();
    // "~/pics" becomes the home folder plus "/pics"; "~pics" is left as an ordinary relative name.
    if (text == u'~' || text.startsWith(QStringLiteral("~/")))
        text = QDir::homePath() + text.mid(1);
    if (text.isEmpty())
        return {};
    const QString path = QDir::cleanPath(QDir::current().absoluteFilePath(text));
    const QFileInfo info(path);
    if (info.isFile())
        return { info.absolutePath(), { info.fileName() } };
    // A path that does not exist also ends here, so the caller has to check the folder.
    return { path, {} };
}

} // namespace orvinet
