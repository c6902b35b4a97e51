/*
 * Computes the larger thumbnail's name and box purely from the ordinary one's, keeping no state.
 */
#include "imaging/doublethumbnail.h"

namespace orvinet {

QString doubleThumbnailName(const QString& thumbnailName)
{
    const qsizetype dot = thumbnailName.lastIndexOf(u'.');
    // Only a missing dot appends the suffix; a dot at index 0 counts, so ".a" becomes "@2x.a".
    if (dot < 0)
        return thumbnailName + QStringLiteral("@2x");
    return thumbnailName.left(dot) + QStringLiteral("@2x") + thumbnailName.mid(dot);
}

QSize doubleBox(QSize box)
{
    return QSize(2 * box.width(), 2 * box.height());
}

} // namespace orvinet
