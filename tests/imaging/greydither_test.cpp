#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "imaging/greydither.h"

namespace orvinet {
namespace {

// libjpeg's one-pass quantizer for one component asked for 236 levels with Floyd-Steinberg
// dithering, written out the plain way: its level table, its serpentine walk over the row and
// its error arithmetic in whole ints, one pixel after the other.
class ReferenceDither
{
public:
    static constexpr int kLevels = 236;

    explicit ReferenceDither(int width)
        : m_width(width)
        , m_errors(std::size_t(width) + 2, 0)
    {
        const int maxIndex = kLevels - 1;
        for (int j = 0; j < kLevels; ++j)
            m_levels[std::size_t(j)] = (j * 255 + maxIndex / 2) / maxIndex;
        int index = 0;
        const auto largestInput = [&](int j) { return ((2 * j + 1) * 255 + maxIndex) / (2 * maxIndex); };
        int boundary = largestInput(0);
        for (int value = 0; value <= 255; ++value) {
            while (value > boundary)
                boundary = largestInput(++index);
            m_indexOf[std::size_t(value)] = index;
        }
    }

    int levelOf(int value) const { return m_levels[std::size_t(m_indexOf[std::size_t(value)])]; }

    void ditherRow(std::uint8_t* row)
    {
        const int direction = m_odd ? -1 : 1;
        int x = m_odd ? m_width - 1 : 0;
        int* error = m_errors.data() + (m_odd ? m_width + 1 : 0);
        int current = 0;
        int belowError = 0;
        int belowPreviousError = 0;
        for (int k = 0; k < m_width; ++k) {
            current = (current + error[direction] + 8) >> 4;
            current = std::clamp(current + row[x], 0, 255);
            const int level = levelOf(current);
            row[x] = std::uint8_t(level);
            current -= level;
            const int belowNextError = current;
            error[0] = belowPreviousError + 3 * current;
            belowPreviousError = belowError + 5 * current;
            belowError = belowNextError;
            current *= 7;
            x += direction;
            error += direction;
        }
        error[0] = belowPreviousError;
        m_odd = !m_odd;
    }

private:
    int m_width;
    bool m_odd = false;
    std::vector<int> m_errors;
    std::array<int, kLevels> m_levels {};
    std::array<int, 256> m_indexOf {};
};

// GreyDither against the plain quantizer, row after row so that the error runs along each row in
// both directions and down the picture: every row width up to a few words of 64 pixels and some
// beyond, whole and cut 16-pixel blocks, and rows made to give long runs of pixels whose error
// hangs on the one before (flat values and the values at the edges of the error runs).
TEST(GreyDither, GivesLibjpegsQuantizerBytes)
{
    const ReferenceDither levels(1);
    // Values whose error changes when they are raised by one: their pixels follow the one before.
    std::vector<int> edges;
    for (int value = 0; value < 255; ++value) {
        if (value - levels.levelOf(value) != value + 1 - levels.levelOf(value + 1))
            edges.push_back(value);
    }
    edges.push_back(255);

    std::mt19937 random(20240611);
    const auto anyOf = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    struct Pattern
    {
        const char* name;
        std::function<int(int x, int y)> valueAt;
    };
    const Pattern patterns[] = {
        { "noise", [&](int, int) { return anyOf(0, 255); } },
        { "flat rows", [&](int, int y) { return (y / 3 * 37 + 1) % 256; } },
        { "edge values", [&](int, int) { return edges[std::size_t(anyOf(0, int(edges.size()) - 1))]; } },
        { "flat edge values", [&](int, int y) { return edges[std::size_t(y / 4) % edges.size()]; } },
        // Noise leaves errors of every kind; flat edge values after it then give rows where a
        // whole word of 64 pixels hangs on the error carried in.
        { "noise, then flat edge values",
            [&](int, int y) {
                return y % 12 == 0 ? anyOf(0, 255) : edges[std::size_t(y / 12 * 5 + y % 12 / 6) % edges.size()];
            } },
        { "gradient", [&](int x, int y) { return std::clamp((x + 3 * y) % 300 - 20 + anyOf(-2, 2), 0, 255); } },
        { "near black and white", [&](int x, int) { return x % 2 ? anyOf(250, 255) : anyOf(0, 5); } },
    };
    std::vector<int> widths;
    for (int width = 1; width <= 200; ++width)
        widths.push_back(width);
    for (const int width : { 255, 256, 257, 319, 320, 321, 1000, 6001 })
        widths.push_back(width);

    for (const Pattern& pattern : patterns) {
        for (const int width : widths) {
            SCOPED_TRACE(testing::Message() << pattern.name << ", width " << width);
            GreyDither dither(width);
            ReferenceDither reference(width);
            const int height = width > 1000 ? 60 : 36;
            for (int y = 0; y < height; ++y) {
                std::vector<std::uint8_t> row(std::size_t(width), 0);
                for (int x = 0; x < width; ++x)
                    row[std::size_t(x)] = std::uint8_t(pattern.valueAt(x, y));
                std::vector<std::uint8_t> expected = row;
                reference.ditherRow(expected.data());
                dither.ditherRow(row.data());
                ASSERT_EQ(row, expected) << "row " << y;
            }
        }
    }
}

} // namespace
} // namespace orvinet
