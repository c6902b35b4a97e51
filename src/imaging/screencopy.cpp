/*
 * Derives a tagged name from the thumbnail's, and a square box from displaySize alone.
 */
#include "imaging/screencopy.h"

#include "imaging/doublethumbnail.h"

namespace orvinet {

QString screenCopyName(const QString& thumbnailName)
{
    return taggedThumbnailName(thumbnailName, u"@screen");
}

QSize screenCopyBox(int displaySize)
{
    return QSize(displaySize, displaySize);
}

} // namespace orvinet
