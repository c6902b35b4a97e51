/*
 * Builds the names and the box of the files that accompany a thumbnail.
 */
#include "imaging/doublethumbnail.h"

namespace orvinet {

QString taggedThumbnailName(const QString& thumbnailName, QStringView tag)
{
    const qsizetype dot = thumbnailName.lastIndexOf(u'.');
    if (dot < 0)
        return thumbnailName + tag.toString();
    return thumbnailName.left(dot) + tag.toString() + thumbnailName.mid(dot);
}

QString doubleThumbnailName(const QString& thumbnailName)
{
    return taggedThumbnailName(thumbnailName, u"@2x");
}

QSize doubleBox(QSize box)
{
    return QSize(2 * box.width(), 2 * box.height());
}

} // namespace orvinet
