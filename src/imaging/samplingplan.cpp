#include "imaging/samplingplan.h"

#include <algorithm>

#include "imaging/thumbnailgeometry.h"

namespace orvinet {

SamplingPlan planSampling(
    qint32 storedWidth, qint32 storedHeight, Orientation orientation, qint32 thumbWidth, qint32 thumbHeight)
{
    const QSize upright = uprightSize(storedWidth, storedHeight, orientation);
    const auto uprightColumn = [&](qint32 x) { return nearestSourceIndex(x, upright.width(), thumbWidth); };
    const auto uprightRow = [&](qint32 y) { return nearestSourceIndex(y, upright.height(), thumbHeight); };
    const auto stored
        = [&](qint32 x, qint32 y) { return storedPosition(x, y, storedWidth, storedHeight, orientation); };

    // The stored row of a pixel depends only on the upright row, or, for the orientations that
    // swap the sides, only on the upright column; the stored column on the other one.
    SamplingPlan plan;
    plan.linesAreColumns = swapsSides(orientation);
    const qint32 lineCount = plan.linesAreColumns ? thumbWidth : thumbHeight;
    const qint32 lineLength = plan.linesAreColumns ? thumbHeight : thumbWidth;
    plan.lines.reserve(std::size_t(lineCount));
    for (qint32 line = 0; line < lineCount; ++line) {
        const qint32 row = plan.linesAreColumns ? stored(uprightColumn(line), 0).row : stored(0, uprightRow(line)).row;
        plan.lines.push_back({ row, line });
    }
    plan.storedColumns.reserve(std::size_t(lineLength));
    for (qint32 along = 0; along < lineLength; ++along) {
        plan.storedColumns.push_back(
            plan.linesAreColumns ? stored(0, uprightRow(along)).column : stored(uprightColumn(along), 0).column);
    }
    // A decoder only moves down the stored picture; a flip or a turn asks for the rows bottom up.
    std::stable_sort(plan.lines.begin(), plan.lines.end(),
        [](const SamplingPlan::Line& a, const SamplingPlan::Line& b) { return a.storedRow < b.storedRow; });
    return plan;
}

} // namespace orvinet
