/*
 * Pins the arithmetic that picks a thumbnail's size and the source pixel for each of its
 * positions. A table of picture sizes is fitted into the 160x120 box, and single calls check the
 * index mapping. The expected numbers are exact, rounding included, so a change in how either
 * function rounds shows up here.
 */
#include <ostream>

#include <QSize>

#include <gtest/gtest.h>

#include "imaging/thumbnailgeometry.h"

namespace orvinet {
namespace {

struct FitCase
{
    qint32 width;
    qint32 height;
    QSize thumbnail;
};

void PrintTo(const FitCase& fit, std::ostream* os)
{
    *os << fit.width << 'x' << fit.height;
}

class FitInBoxTable : public ::testing::TestWithParam<FitCase>
{
};

TEST_P(FitInBoxTable, FitsTheDefaultBox)
{
    const FitCase& fit = GetParam();
    // The result keeps the proportions and drops fractions: 3000x2000 scales to 160 by 106.67 and
    // gives 160x106.
    EXPECT_EQ(FitInBox(fit.width, fit.height, 160, 120), fit.thumbnail);
}

INSTANTIATE_TEST_SUITE_P(Box160x120, FitInBoxTable,
    ::testing::Values(FitCase { 640, 480, QSize(160, 120) }, FitCase { 1600, 1200, QSize(160, 120) },
        FitCase { 2048, 1536, QSize(160, 120) }, FitCase { 480, 640, QSize(90, 120) },
        FitCase { 1280, 720, QSize(160, 90) }, FitCase { 3000, 2000, QSize(160, 106) },
        FitCase { 161, 120, QSize(160, 119) }, FitCase { 160, 121, QSize(158, 120) },
        // The single-precision ratio and truncation make these one pixel short of the exact 125 and 63.
        FitCase { 500, 480, QSize(124, 120) }, FitCase { 252, 480, QSize(62, 120) },
        // Pictures that fit, the box size included, are never enlarged.
        FitCase { 100, 50, QSize(100, 50) }, FitCase { 160, 120, QSize(160, 120) }, FitCase { 1, 1, QSize(1, 1) }));

// The short side of 2000x10 scales to 0.8, which truncation would turn into 0; one pixel is kept
// instead.
INSTANTIATE_TEST_SUITE_P(ThinPicturesKeepOnePixel, FitInBoxTable,
    ::testing::Values(FitCase { 2000, 10, QSize(160, 1) }, FitCase { 65500, 1, QSize(160, 1) },
        FitCase { 10, 2000, QSize(1, 120) }, FitCase { 1, 65500, QSize(1, 120) }, FitCase { 161, 1, QSize(160, 1) }));

TEST(NearestSourceIndex, TakesThePixelUnderEachThumbnailPixelsCentre)
{
    // 640 source columns in 160: centres at 2, 6, ... 638.
    EXPECT_EQ(nearestSourceIndex(0, 640, 160), 2);
    // The values agree with (2 * i + 1) * source / (2 * target), rounded down: 3 * 640 / 320 = 6.
    EXPECT_EQ(nearestSourceIndex(1, 640, 160), 6);
    EXPECT_EQ(nearestSourceIndex(159, 640, 160), 638);
    // Equal lengths map each pixel onto itself.
    for (qint32 i = 0; i < 7; ++i)
        EXPECT_EQ(nearestSourceIndex(i, 7, 7), i);
    // Enlarging repeats source pixels.
    EXPECT_EQ(nearestSourceIndex(0, 2, 4), 0);
    // 3 * 2 / 8 is 0.75, which still falls in source pixel 0.
    EXPECT_EQ(nearestSourceIndex(1, 2, 4), 0);
    EXPECT_EQ(nearestSourceIndex(2, 2, 4), 1);
    EXPECT_EQ(nearestSourceIndex(3, 2, 4), 1);
}

TEST(NearestSourceIndex, StaysInsideLongSidesWithoutOverflow)
{
    // 399 * 65500 / 400 is 65336.25, below the last index 65499.
    EXPECT_EQ(nearestSourceIndex(199, 65500, 200), 65336);
    // These products need 64 bits.
    EXPECT_EQ(nearestSourceIndex(0, 2147483647, 1), 1073741823);
    EXPECT_EQ(nearestSourceIndex(2147483646, 2147483647, 2147483647), 2147483646);
}

} // namespace
} // namespace orvinet
