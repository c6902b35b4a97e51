#include "imaging/thumbnailgeometry.h"

#include <cmath>
#include <limits>

namespace orvinet {

namespace {

// Rounds a quotient or product, formed in double precision, to the nearest 32-bit float.
float toSingle(double value)
{
    return static_cast<float>(value);
}

// Truncates toward zero. Outside the box arithmetic's own range (a negative or zero box) the
// value saturates instead of overflowing.
qint32 truncateToInt(float value)
{
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<float>(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    if (value <= static_cast<float>(std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    return static_cast<qint32>(value);
}

// A very long and thin picture fits to a side of less than a pixel, which truncates to 0; it still
// gets a thumbnail, one pixel thick. A negative side (from a negative box) is left to fail.
qint32 visibleSide(qint32 side)
{
    return side == 0 ? 1 : side;
}

} // namespace

QSize FitInBox(qint32 w, qint32 h, qint32 boxW, qint32 boxH)
{
    // A picture that already fits, the box size included, is never enlarged.
    if (w <= boxW && h <= boxH)
        return QSize(w, h);

    // The ratio is held in single precision and both sides are truncated, not rounded: thumbnails
    // must come out exactly as the sizes users know from earlier versions, even where that makes
    // a side one pixel shorter than the exact quotient (500 x 480 in 160 x 120 gives 124, not 125).
    const float ratio = toSingle(static_cast<double>(w) / static_cast<double>(h));
    const float heightForWidth = toSingle(static_cast<double>(boxW) / static_cast<double>(ratio));

    // Exact comparison of the integer box height with the single-precision height: equality fits.
    if (static_cast<double>(boxH) >= static_cast<double>(heightForWidth))
        return QSize(boxW, visibleSide(truncateToInt(heightForWidth)));

    const float widthForHeight = toSingle(static_cast<double>(boxH) * static_cast<double>(ratio));
    return QSize(visibleSide(truncateToInt(widthForHeight)), boxH);
}

qint32 nearestSourceIndex(qint32 dst, qint32 srcLength, qint32 dstLength)
{
    // The centre of thumbnail pixel dst, (dst + 1/2) * srcLength / dstLength, in integers, so
    // the first and last pixels sit half a step in from the edges; 64 bits so no pair of 32-bit
    // lengths can overflow.
    const qint64 numerator = (2 * static_cast<qint64>(dst) + 1) * static_cast<qint64>(srcLength);
    return static_cast<qint32>(numerator / (2 * static_cast<qint64>(dstLength)));
}

} // namespace orvinet
