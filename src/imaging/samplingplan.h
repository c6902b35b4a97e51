#pragma once

#include <vector>

#include <QtGlobal>

#include "imaging/orientation.h"

namespace orvinet {

// Which stored rows a thumbnail shows, in the order a decoder meets them, and which stored
// column each of its pixels takes. The thumbnail is the upright picture sampled by the
// nearest-pixel rule; its pixels are picked from the stored picture directly, so no turned copy
// of the picture is ever made. A stored row fills a thumbnail row, or, for the orientations that
// show rows as columns, a thumbnail column.
struct SamplingPlan
{
    struct Line
    {
        qint32 storedRow = 0;
        qint32 thumbnailLine = 0; // a row of the thumbnail, or a column when linesAreColumns
    };
    std::vector<Line> lines; // by stored row, top to bottom
    std::vector<qint32> storedColumns; // for each pixel along a line
    bool linesAreColumns = false;
};

// The plan for a thumbnail of thumbWidth by thumbHeight (upright) taken from a picture stored as
// storedWidth by storedHeight pixels. All sizes are at least 1.
SamplingPlan planSampling(
    qint32 storedWidth, qint32 storedHeight, Orientation orientation, qint32 thumbWidth, qint32 thumbHeight);

} // namespace orvinet
