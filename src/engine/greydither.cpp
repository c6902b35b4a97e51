#include "engine/greydither.h"

#include <algorithm>
#include <array>

namespace orvinet {

namespace {

constexpr int kLevels = 236;
constexpr int kMaxSample = 255;

// For each value 0..255 the grey level that shows it and the error left over. The levels are
// libjpeg's evenly spaced output values j * 255 / 235 rounded, and each value goes to the level
// whose interval (split half-way between neighbours, rounded as libjpeg rounds) holds it.
struct LevelTable
{
    std::array<std::uint8_t, kMaxSample + 1> level {};
    std::array<std::int8_t, kMaxSample + 1> error {};

    constexpr LevelTable()
    {
        constexpr int maxIndex = kLevels - 1;
        const auto outputValue = [](int j) { return (j * kMaxSample + maxIndex / 2) / maxIndex; };
        const auto largestInput = [](int j) { return ((2 * j + 1) * kMaxSample + maxIndex) / (2 * maxIndex); };
        int index = 0;
        int boundary = largestInput(0);
        for (int value = 0; value <= kMaxSample; ++value) {
            while (value > boundary)
                boundary = largestInput(++index);
            level[std::size_t(value)] = std::uint8_t(outputValue(index));
            error[std::size_t(value)] = std::int8_t(value - outputValue(index));
        }
    }
};

constexpr LevelTable kTable;

} // namespace

GreyDither::GreyDither(int width)
    : m_width(width)
    , m_below(std::size_t(width) + 2, 0)
{ }

void GreyDither::ditherRow(std::uint8_t* row)
{
    // The error terms are sixteenths: 7/16 goes to the next pixel of the row, 3/16, 5/16 and
    // 1/16 to the pixels below. Rows run alternately left to right and right to left, and each
    // pixel reads the error the row above left for its column at below[column + 1].
    std::int16_t* const below = m_below.data();
    int carried = 0; // 7/16 of the previous pixel's error
    int belowPrevious = 0; // what the pixel below the previous one has gathered so far
    int belowCurrent = 0; // 1/16 of the previous pixel's error, for the pixel below this one
    const auto step = [&](int x, int nextColumnEntry) {
        int value = ((carried + below[x + 1] + 8) >> 4) + row[x];
        value = std::clamp(value, 0, kMaxSample);
        row[x] = kTable.level[std::size_t(value)];
        const int error = kTable.error[std::size_t(value)];
        below[nextColumnEntry] = std::int16_t(belowPrevious + 3 * error);
        belowPrevious = belowCurrent + 5 * error;
        belowCurrent = error;
        carried = 7 * error;
    };
    if (!m_rightToLeft) {
        for (int x = 0; x < m_width; ++x)
            step(x, x);
        below[m_width] = std::int16_t(belowPrevious);
    } else {
        for (int x = m_width - 1; x >= 0; --x)
            step(x, x + 2);
        below[1] = std::int16_t(belowPrevious);
    }
    m_rightToLeft = !m_rightToLeft;
}

} // namespace orvinet
