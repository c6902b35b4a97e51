#pragma once

#include <QSize>
#include <QString>

namespace orvinet {

// The screen-size copy that a modern picture page shows instead of the original: the upright
// picture fitted into a square of the display size (never enlarged), without any of the
// original's metadata, beside the thumbnails and named by "@screen" before the extension
// ("_a.jpg" gives "_a@screen.jpg"). The run takes its name with the thumbnail's, and the record
// names it as the program's own, in the display size's box.
QString screenCopyName(const QString& thumbnailName);
QSize screenCopyBox(int displaySize);

} // namespace orvinet
