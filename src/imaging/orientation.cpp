/*
 * Maps upright pixel positions back to stored ones by index arithmetic alone, with tag values
 * checked before they become an Orientation.
 */
#include "imaging/orientation.h"

namespace orvinet {

Orientation orientationFromTag(int value)
{
    return value >= 1 && value <= 8 ? Orientation(value) : Orientation::AsStored;
}

StoredPosition storedPosition(qint32 x, qint32 y, qint32 storedWidth, qint32 storedHeight, Orientation orientation)
{
    const qint32 lastColumn = storedWidth - 1;
    const qint32 lastRow = storedHeight - 1;
    switch (orientation) {
    case Orientation::AsStored:
        return { x, y };
    case Orientation::MirroredLeftRight:
        return { lastColumn - x, y };
    case Orientation::UpsideDown:
        return { lastColumn - x, lastRow - y };
    case Orientation::MirroredTopBottom:
        return { x, lastRow - y };
    case Orientation::Transposed:
        return { y, x };
    // Here x runs along the stored height, so it pairs with lastRow: stored 4 by 3, upright (0, 0)
    // gives column 0, row 2, the stored bottom left corner.
    case Orientation::TurnedRight:
        return { y, lastRow - x };
    case Orientation::Transversed:
        return { lastColumn - y, lastRow - x };
    case Orientation::TurnedLeft:
        return { lastColumn - y, x };
    }
    return { x, y };
}

} // namespace orvinet
