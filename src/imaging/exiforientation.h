#pragma once

#include <QByteArrayView>

#include "imaging/orientation.h"

namespace orvinet {

// The orientation recorded in an APP1 segment (the bytes after its length field). A segment that
// is not an EXIF block, or whose block is cut off, malformed or records no valid value (1 to 8)
// in its first image directory, gives the picture as stored.
Orientation exifOrientation(QByteArrayView app1);

} // namespace orvinet
