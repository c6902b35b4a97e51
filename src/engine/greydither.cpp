#include "engine/greydither.h"

#include <algorithm>
#include <array>

namespace orvinet {

namespace {

constexpr int kLevels = 236;
constexpr int kMaxSample = 255;
// The most a pixel leaves for the row below: 3/16 + 5/16 + 1/16 of errors of 1.
constexpr int kMostCarried = 9;

// The grey level that shows each value 0..255 and the error left over decide everything. The levels are libjpeg's
// evenly spaced output values j * 255 / 235 rounded, and each value goes to the level whose interval (split half-way
// between neighbours, rounded as libjpeg rounds) holds it.
struct LevelTable
{
    // For each below[x + 1] (0 to 9) and value: the error after a previous error of 0 (bit 0) and
    // of 1 (bit 1), and the raise after a previous error of 0 (bit 2) and of 1 (bit 3).
    std::array<std::array<std::uint8_t, kMaxSample + 1>, kMostCarried + 1> choices {};
    bool errorsAreZeroOrOne = true;

    constexpr LevelTable()
    {
        constexpr int maxIndex = kLevels - 1;
        const auto outputValue = [](int j) { return (j * kMaxSample + maxIndex / 2) / maxIndex; };
        const auto largestInput = [](int j) { return ((2 * j + 1) * kMaxSample + maxIndex) / (2 * maxIndex); };
        std::array<int, kMaxSample + 1> levelOf {};
        int index = 0;
        int boundary = largestInput(0);
        for (int value = 0; value <= kMaxSample; ++value) {
            while (value > boundary)
                boundary = largestInput(++index);
            levelOf[std::size_t(value)] = outputValue(index);
            const int error = value - levelOf[std::size_t(value)];
            errorsAreZeroOrOne = errorsAreZeroOrOne && (error == 0 || error == 1);
        }
        const auto errorAfter = [&](int value, int raise) {
            const int raised = std::min(value + raise, kMaxSample);
            return raised - levelOf[std::size_t(raised)];
        };
        for (int carried = 0; carried <= kMostCarried; ++carried) {
            const int raiseAfter0 = (0 + carried + 8) >> 4;
            const int raiseAfter1 = (7 + carried + 8) >> 4;
            for (int value = 0; value <= kMaxSample; ++value)
                choices[std::size_t(carried)][std::size_t(value)] = std::uint8_t(errorAfter(value, raiseAfter0)
                    | errorAfter(value, raiseAfter1) << 1 | raiseAfter0 << 2 | raiseAfter1 << 3);
        }
    }
};

constexpr LevelTable kTable;

// With 236 levels every value is shown by its own level or by the one just below it, so a
// pixel's error is 0 or 1. Everything below rests on that.
static_assert(kTable.errorsAreZeroOrOne);

} // namespace

GreyDither::GreyDither(int width)
    : m_width(width)
    , m_below(std::size_t(width) + 2, 0)
    , m_choices(std::size_t(width))
    , m_errors(std::size_t(width) + 4, 0)
{ }

void GreyDither::ditherRow(std::uint8_t* row)
{
    // Rows run alternately left to right and right to left.
    if (m_rightToLeft)
        ditherRowInOrder<true>(row);
    else
        ditherRowInOrder<false>(row);
    m_rightToLeft = !m_rightToLeft;
}

template <bool RightToLeft> void GreyDither::ditherRowInOrder(std::uint8_t* row)
{
    // libjpeg's arithmetic, pixel by pixel in the row's order: the value is raised by
    //     (7 * error of the previous pixel + below[x + 1] + 8) >> 4
    // which, errors being 0 or 1 and below[] 0 to 9, is 0 or 1: 1 when the previous error is 0 and
    // below[x + 1] >= 8, or when it is 1 and below[x + 1] >= 1. The raised value gives the level
    // and this pixel's error. The entry of the column before this one (after it, right to left)
    // becomes the 3/16, 5/16 and 1/16 shares of the errors of this pixel and the two before it.
    //
    // Only the previous pixel's error runs from pixel to pixel, and it is one bit. So the first
    // pass works out both possible outcomes of each pixel with one table look-up and follows the
    // one-bit chain; the second, which depends on nothing but the first, sets the levels and the
    // shares, left to right whatever the row's order, so that it runs on whole vectors.
    const int width = m_width;
    std::uint8_t* const below = m_below.data();
    // Both by column; the two entries either side of the row stay 0.
    std::uint8_t* const choices = m_choices.data();
    std::uint8_t* const errors = m_errors.data() + 2;
    constexpr int kStep = RightToLeft ? -1 : 1;
    constexpr int kShareOffset = RightToLeft ? 2 : 0; // where the pixel at x leaves its shares

    unsigned error = 0; // nothing comes from before the first pixel
    for (int k = 0; k < width; ++k) {
        const int x = RightToLeft ? width - 1 - k : k;
        const unsigned choice = kTable.choices[below[x + 1]][row[x]];
        choices[x] = std::uint8_t(choice);
        error = (choice >> error) & 1;
        errors[x] = std::uint8_t(error);
    }

    // The level is the raised value less its error, which is the error just chosen.
    for (int x = 0; x < width; ++x) {
        const unsigned previous = errors[x - kStep];
        const unsigned choice = choices[x];
        const unsigned raise = ((choice >> 2) ^ (previous & ((choice >> 2) ^ (choice >> 3)))) & 1;
        const unsigned raised = row[x] + raise;
        row[x] = std::uint8_t(raised - (raised >> 8) - errors[x]);
        below[x + kShareOffset] = std::uint8_t(errors[x - 2 * kStep] + 5 * previous + 3 * errors[x]);
    }
    const int last = RightToLeft ? 0 : width - 1;
    below[RightToLeft ? 1 : width] = std::uint8_t(errors[last - kStep] + 5 * errors[last]);
}

} // namespace orvinet
