#include "imaging/resampler.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace orvinet {

namespace {

constexpr int kWeightBits = 14;
constexpr std::int32_t kWeightOne = std::int32_t(1) << kWeightBits;
// Intermediate values carry this many bits below the unit of the 8-bit samples.
constexpr int kFractionBits = 7;
constexpr double kLobes = 3.0;

double lanczos3(double x)
{
    x = std::abs(x);
    if (x < 1e-9)
        return 1.0;
    if (x >= kLobes)
        return 0.0;
    const double px = std::numbers::pi * x;
    return kLobes * std::sin(px) * std::sin(px / kLobes) / (px * px);
}

std::uint8_t clampedByte(std::int32_t value)
{
    return std::uint8_t(std::clamp<std::int32_t>(value, 0, 255));
}

} // namespace

Resampler::Axis Resampler::planAxis(int in, int out)
{
    Axis axis;
    const double ratio = double(in) / double(out);
    // Averaging boxes leaves the filter a reduction of three to six, never less than three: at
    // less, fine detail the boxes fold over (stripes of a box's width) would come through.
    axis.box = ratio >= 6.0 ? int(ratio / 3.0) : 1;
    axis.boxedCount = (in + axis.box - 1) / axis.box;
    const double scale = std::max(1.0, ratio / axis.box); // the filter's stretch, in boxed positions
    const double radius = kLobes * scale;
    axis.taps = int(std::ceil(2.0 * radius)) + 1;
    axis.first.resize(std::size_t(out));
    axis.count.resize(std::size_t(out));
    axis.weights.assign(std::size_t(out) * std::size_t(axis.taps), 0);
    std::vector<double> w(std::size_t(axis.taps));
    for (int j = 0; j < out; ++j) {
        // The centre of output position j, in boxed positions (position i centred on i + 0.5).
        const double centre = (j + 0.5) * ratio / axis.box - 0.5;
        const int lo = std::max(0, int(std::floor(centre - radius)) + 1);
        const int hi = std::min(axis.boxedCount - 1, int(std::ceil(centre + radius)) - 1);
        int n = std::max(0, std::min(hi - lo + 1, axis.taps));
        double sum = 0.0;
        for (int k = 0; k < n; ++k) {
            w[std::size_t(k)] = lanczos3((lo + k - centre) / scale);
            sum += w[std::size_t(k)];
        }
        if (n == 0 || sum <= 0.0) {
            // Never for a sensible size; the nearest position then stands alone.
            const int nearest = std::clamp(int(std::lround(centre)), 0, axis.boxedCount - 1);
            axis.first[std::size_t(j)] = nearest;
            axis.count[std::size_t(j)] = 1;
            axis.weights[std::size_t(j) * std::size_t(axis.taps)] = kWeightOne;
            continue;
        }
        // Quantized, the weights must still add up to exactly one: what rounding lost or gained
        // goes to the largest weight.
        std::int32_t* q = axis.weights.data() + std::size_t(j) * std::size_t(axis.taps);
        std::int32_t total = 0;
        int largest = 0;
        for (int k = 0; k < n; ++k) {
            q[k] = std::int32_t(std::lround(w[std::size_t(k)] / sum * kWeightOne));
            total += q[k];
            if (q[k] > q[largest])
                largest = k;
        }
        q[largest] += kWeightOne - total;
        // Taps of weight 0 at either end cost time and change nothing.
        int start = 0;
        while (start < n - 1 && q[start] == 0)
            ++start;
        while (n > start + 1 && q[n - 1] == 0)
            --n;
        if (start > 0) {
            std::copy(q + start, q + n, q);
            std::fill(q + (n - start), q + n, 0);
        }
        axis.first[std::size_t(j)] = lo + start;
        axis.count[std::size_t(j)] = n - start;
    }
    return axis;
}

Resampler::Resampler(int inWidth, int inHeight, int outWidth, int outHeight)
    : m_inWidth(inWidth)
    , m_inHeight(inHeight)
    , m_x(planAxis(inWidth, outWidth))
    , m_y(planAxis(inHeight, outHeight))
{
    const std::size_t boxedWidth = std::size_t(m_x.boxedCount) * 3;
    const std::size_t outRow = std::size_t(outWidth) * 3;
    m_boxedPixels.resize(boxedWidth);
    m_filtered.resize(outRow);
    m_columnSum.assign(outRow, 0);
    m_ring.resize(outRow * std::size_t(m_y.taps));
    m_out.width = outWidth;
    m_out.height = outHeight;
    m_out.rgb.resize(outRow * std::size_t(outHeight));
}

void Resampler::filterRow(const std::int32_t* boxed, std::int32_t* out) const
{
    const int width = m_out.width;
    for (int j = 0; j < width; ++j) {
        const std::int32_t* w = m_x.weights.data() + std::size_t(j) * std::size_t(m_x.taps);
        const std::int32_t* in = boxed + std::size_t(m_x.first[std::size_t(j)]) * 3;
        std::int32_t r = 0, g = 0, b = 0;
        for (int k = 0, n = m_x.count[std::size_t(j)]; k < n; ++k, in += 3) {
            r += w[k] * in[0];
            g += w[k] * in[1];
            b += w[k] * in[2];
        }
        constexpr std::int32_t half = kWeightOne / 2;
        out[std::size_t(j) * 3] = (r + half) >> kWeightBits;
        out[std::size_t(j) * 3 + 1] = (g + half) >> kWeightBits;
        out[std::size_t(j) * 3 + 2] = (b + half) >> kWeightBits;
    }
}

void Resampler::addRow(const std::uint8_t* rgb)
{
    if (m_rowsIn >= m_inHeight)
        return;
    ++m_rowsIn;
    // Along the row: boxes averaged, with the bits below the unit kept, then filtered.
    const int box = m_x.box;
    for (int i = 0; i < m_x.boxedCount; ++i) {
        const int from = i * box;
        const int n = std::min(box, m_inWidth - from);
        for (int c = 0; c < 3; ++c) {
            std::int32_t sum = 0;
            for (int k = 0; k < n; ++k)
                sum += rgb[std::size_t(from + k) * 3 + std::size_t(c)];
            m_boxedPixels[std::size_t(i) * 3 + std::size_t(c)] = ((sum << kFractionBits) + n / 2) / n;
        }
    }
    filterRow(m_boxedPixels.data(), m_filtered.data());
    // Down the columns: rows summed box by box; the last box of the picture may be short.
    const std::size_t outRow = m_filtered.size();
    for (std::size_t i = 0; i < outRow; ++i)
        m_columnSum[i] += m_filtered[i];
    ++m_summed;
    if (m_summed == m_y.box || m_rowsIn == m_inHeight) {
        const std::int32_t n = m_summed;
        for (std::size_t i = 0; i < outRow; ++i) {
            // Floor division, so that the rounding is the same below zero as above it.
            const std::int32_t s = m_columnSum[i] + n / 2;
            m_columnSum[i] = s >= 0 ? s / n : -((-s + n - 1) / n);
        }
        addBoxedRow(m_columnSum.data());
        std::fill(m_columnSum.begin(), m_columnSum.end(), 0);
        m_summed = 0;
    }
}

void Resampler::addBoxedRow(const std::int32_t* row)
{
    const std::size_t outRow = m_filtered.size();
    const int slot = m_boxedRows % m_y.taps;
    std::copy(row, row + outRow, m_ring.data() + std::size_t(slot) * outRow);
    const int last = m_boxedRows;
    ++m_boxedRows;
    // Every output row whose taps end at this row is made now.
    while (m_nextOut < m_out.height) {
        const int first = m_y.first[std::size_t(m_nextOut)];
        const int count = m_y.count[std::size_t(m_nextOut)];
        if (first + count - 1 > last)
            break;
        const std::int32_t* w = m_y.weights.data() + std::size_t(m_nextOut) * std::size_t(m_y.taps);
        std::int32_t* sum = m_filtered.data(); // free again once its row is in the ring
        std::fill(sum, sum + outRow, 0);
        for (int k = 0; k < count; ++k) {
            const std::int32_t* in = m_ring.data() + std::size_t((first + k) % m_y.taps) * outRow;
            const std::int32_t weight = w[k];
            for (std::size_t i = 0; i < outRow; ++i)
                sum[i] += weight * in[i];
        }
        constexpr int shift = kWeightBits + kFractionBits;
        constexpr std::int32_t half = std::int32_t(1) << (shift - 1);
        std::uint8_t* out = m_out.row(m_nextOut);
        for (std::size_t i = 0; i < outRow; ++i)
            out[i] = clampedByte((sum[i] + half) >> shift);
        ++m_nextOut;
    }
}

} // namespace orvinet
