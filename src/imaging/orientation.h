#pragma once

#include <QSize>
#include <QtGlobal>

namespace orvinet {

// How a picture's stored pixels are turned or flipped to stand upright, numbered as cameras
// record it in the EXIF Orientation tag: the stored first row is seen at the top (1, 2), at the
// bottom (3, 4), at the left (5, 8) or at the right (6, 7).
enum class Orientation : quint8 {
    AsStored = 1,
    MirroredLeftRight = 2,
    UpsideDown = 3,
    MirroredTopBottom = 4,
    Transposed = 5, // mirrored along the diagonal from the top left corner
    TurnedRight = 6, // shown turned a quarter clockwise
    Transversed = 7, // mirrored along the diagonal from the top right corner
    TurnedLeft = 8, // shown turned a quarter anticlockwise
};

// The orientation a recorded tag value means; values outside 1 to 8 mean the picture as stored.
Orientation orientationFromTag(int value);

// Orientations 5 to 8 show the stored rows as columns.
constexpr bool swapsSides(Orientation orientation)
{
    return quint8(orientation) >= 5;
}

// The size of the upright picture for a stored picture of width by height.
inline QSize uprightSize(qint32 width, qint32 height, Orientation orientation)
{
    return swapsSides(orientation) ? QSize(height, width) : QSize(width, height);
}

// Where the pixel at (x, y) of the upright picture sits in the stored picture of storedWidth by
// storedHeight pixels.
struct StoredPosition
{
    qint32 column = 0;
    qint32 row = 0;
};
StoredPosition storedPosition(qint32 x, qint32 y, qint32 storedWidth, qint32 storedHeight, Orientation orientation);

} // namespace orvinet
