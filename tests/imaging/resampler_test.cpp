// The Lanczos-3 resampler that makes the screen-size copies and the smooth thumbnails.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "imaging/resampler.h"
#include "jpegfixtures.h"

using namespace orvinet;

namespace {

Raster resampled(const test::Pixels& in, int width, int height)
{
    Resampler resampler(in.width, in.height, width, height);
    for (int y = 0; y < in.height; ++y)
        resampler.addRow(in.at(0, y));
    EXPECT_TRUE(resampler.finished());
    return resampler.take();
}

// --- The reference: the same filter in doubles, the whole picture at once -------------------------

double lanczos3(double x)
{
    x = std::abs(x);
    if (x < 1e-12)
        return 1.0;
    if (x >= 3.0)
        return 0.0;
    const double px = std::numbers::pi * x;
    return 3.0 * std::sin(px) * std::sin(px / 3.0) / (px * px);
}

// One side: boxes of `box` pixels averaged (the last one may be short), then Lanczos-3 stretched
// over the rest of the reduction, taps outside the picture left out and the others weighed up.
std::vector<double> referenceLine(const std::vector<double>& in, int out)
{
    const int n = int(in.size());
    const double ratio = double(n) / out;
    const int box = ratio >= 6.0 ? int(ratio / 3.0) : 1;
    std::vector<double> boxed;
    for (int i = 0; i * box < n; ++i) {
        double sum = 0;
        const int count = std::min(box, n - i * box);
        for (int k = 0; k < count; ++k)
            sum += in[std::size_t(i * box + k)];
        boxed.push_back(sum / count);
    }
    const double scale = std::max(1.0, ratio / box);
    std::vector<double> result(static_cast<std::size_t>(out));
    for (int j = 0; j < out; ++j) {
        const double centre = (j + 0.5) * ratio / box - 0.5;
        double sum = 0, weights = 0;
        for (int i = 0; i < int(boxed.size()); ++i) {
            const double w = lanczos3((i - centre) / scale);
            sum += w * boxed[std::size_t(i)];
            weights += w;
        }
        result[std::size_t(j)] = sum / weights;
    }
    return result;
}

// Rows first, then columns, as the resampler goes; only the final values are rounded.
std::vector<double> referencePicture(const test::Pixels& in, int width, int height)
{
    std::vector<std::vector<double>> rows(std::size_t(in.height));
    for (int y = 0; y < in.height; ++y) {
        for (int c = 0; c < 3; ++c) {
            std::vector<double> line;
            for (int x = 0; x < in.width; ++x)
                line.push_back(in.at(x, y)[c]);
            const std::vector<double> filtered = referenceLine(line, width);
            rows[std::size_t(y)].resize(std::size_t(width) * 3);
            for (int x = 0; x < width; ++x)
                rows[std::size_t(y)][std::size_t(x) * 3 + std::size_t(c)] = filtered[std::size_t(x)];
        }
    }
    std::vector<double> out(std::size_t(width) * std::size_t(height) * 3);
    for (int i = 0; i < width * 3; ++i) {
        std::vector<double> column;
        for (int y = 0; y < in.height; ++y)
            column.push_back(rows[std::size_t(y)][std::size_t(i)]);
        const std::vector<double> filtered = referenceLine(column, height);
        for (int y = 0; y < height; ++y)
            out[std::size_t(y) * std::size_t(width) * 3 + std::size_t(i)] = filtered[std::size_t(y)];
    }
    return out;
}

struct ScaleCase
{
    const char* name;
    int inWidth, inHeight, outWidth, outHeight;
};

void PrintTo(const ScaleCase& c, std::ostream* os)
{
    *os << c.name;
}

class ResamplerScales : public ::testing::TestWithParam<ScaleCase>
{
};

// The integer arithmetic gives what the filter in doubles gives, to the last unit at most:
// no overflow, no tap lost at an edge, no box misplaced.
TEST_P(ResamplerScales, IsTheFilterInDoublesWithinOneUnit)
{
    const ScaleCase& c = GetParam();
    const test::Pixels in = test::texturedPixels(c.inWidth, c.inHeight);
    const Raster out = resampled(in, c.outWidth, c.outHeight);
    ASSERT_EQ(out.width, c.outWidth);
    ASSERT_EQ(out.height, c.outHeight);
    const std::vector<double> reference = referencePicture(in, c.outWidth, c.outHeight);
    int worst = 0;
    for (std::size_t i = 0; i < reference.size(); ++i) {
        const int expected = int(std::clamp(std::floor(reference[i] + 0.5), 0.0, 255.0));
        worst = std::max(worst, std::abs(int(out.rgb[i]) - expected));
    }
    EXPECT_LE(worst, 1);
}

// A uniform picture stays exactly uniform, to its last row and column, at any scale: the weights
// add up to one everywhere, the edges included.
TEST_P(ResamplerScales, KeepsAUniformPictureUniformToItsEdges)
{
    const ScaleCase& c = GetParam();
    const test::Pixels in = test::rgbPixels(c.inWidth, c.inHeight, [](int, int) { return test::Rgb { 200, 17, 90 }; });
    const Raster out = resampled(in, c.outWidth, c.outHeight);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            const std::uint8_t* p = out.row(y) + x * 3;
            ASSERT_EQ((test::Rgb { p[0], p[1], p[2] }), (test::Rgb { 200, 17, 90 })) << x << ',' << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, ResamplerScales,
    ::testing::Values(ScaleCase { "SlightReduction", 225, 150, 204, 136 },
        ScaleCase { "HalfAndThird", 300, 300, 150, 100 },
        ScaleCase { "BoxesAlongBothSides", 611, 437, 40, 29 }, // 15 x 15: boxes of 5, then 3.05
        ScaleCase { "BoxesAlongOneSide", 1000, 24, 101, 20 },
        ScaleCase { "Enlarged", 20, 15, 47, 33 },
        ScaleCase { "ToOnePixel", 37, 9, 1, 1 },
        ScaleCase { "OnePixelWide", 1, 50, 1, 7 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Resampler, GivesThePictureBackAtItsOwnSize)
{
    const test::Pixels in = test::texturedPixels(97, 61);
    const Raster out = resampled(in, 97, 61);
    EXPECT_EQ(out.rgb, in.bytes);
}

// Columns of black and white in turn: picking pixels shows them as all black or all white, the
// filter as the grey they make together.
TEST(Resampler, AveragesDetailFinerThanItsPixels)
{
    const test::Pixels stripes = test::rgbPixels(640, 480, [](int x, int) {
        const std::uint8_t level = x % 2 ? 255 : 0;
        return test::Rgb { level, level, level };
    });
    for (const int width : { 320, 213, 160, 97 }) {
        const Raster out = resampled(stripes, width, 120);
        // At the very edges half the filter is missing, and the stripe beside the edge weighs more.
        for (int x = 2; x < width - 2; ++x) {
            const int level = out.row(60)[x * 3];
            EXPECT_NEAR(level, 128, 2) << width << " wide, column " << x;
        }
    }
}

TEST(Resampler, RowsBeyondTheLastAreIgnored)
{
    const test::Pixels in = test::texturedPixels(40, 30);
    Resampler resampler(40, 30, 20, 15);
    for (int y = 0; y < 30; ++y)
        resampler.addRow(in.at(0, y));
    const std::vector<std::uint8_t> beyond(40 * 3, 255);
    resampler.addRow(beyond.data());
    EXPECT_EQ(resampler.take().rgb, resampled(in, 20, 15).rgb);
}

} // namespace
