#pragma once

#include <QSize>
#include <QtGlobal>

namespace orvinet {

// The thumbnail size for a picture of w by h pixels (both at least 1) in a box of boxW by boxH
// pixels: the aspect ratio is kept and the picture is never enlarged.
QSize FitInBox(qint32 w, qint32 h, qint32 boxW, qint32 boxH);

// The source row (or column) that pixel dst of a thumbnail side dstLength long shows, for a
// source side srcLength long: the source pixel under the centre of the thumbnail pixel.
qint32 nearestSourceIndex(qint32 dst, qint32 srcLength, qint32 dstLength);

} // namespace orvinet
