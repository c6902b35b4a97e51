// The screen-size copies of the modern picture pages and the smooth thumbnails, as renderPicture
// makes them.

#include <gtest/gtest.h>

#include "imaging/jpegcodec.h"
#include "imaging/picturerendering.h"
#include "imaging/screencopy.h"
#include "jpegfixtures.h"
#include "qtprinters.h"
#include "sandboxdir.h"

using namespace orvinet;

namespace {

// Puts the bytes in the sandbox as p.jpg and renders that file. Further calls in the same sandbox
// use the same name, so a test that renders twice must not expect the first input to be there
// still.
RenderedPicture rendered(const test::SandBoxDir& sandbox, const QByteArray& jpeg, const RenderOptions& options)
{
    sandbox.writeFile(QStringLiteral("p.jpg"), jpeg);
    return renderPicture(sandbox.filePath(QStringLiteral("p.jpg")), options);
}

// Options shared by the tests here: a 160x120 box with double thumbnails and EXIF rotation on. A
// displaySize of 0 asks for no copy at all, which gives a test its comparison run.
RenderOptions withCopy(int displaySize)
{
    RenderOptions options;
    options.box = QSize(160, 120);
    options.autoRotate = true;
    options.doubleThumbnail = true;
    options.displaySize = displaySize;
    return options;
}

Raster decoded(const QByteArray& jpeg)
{
    return test::decodeWholePicture(jpeg);
}

// One picture as stored and the size its copy must have. Width and height are those before the
// EXIF turn, expected those after it, so for orientations 6 and 7 the sides change places.
struct CopySizeCase
{
    const char* name;
    int width, height; // as stored
    int orientation; // 0: no EXIF block
    int displaySize;
    QSize expected; // upright
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures, not a
// dump of the struct's bytes.
void PrintTo(const CopySizeCase& c, std::ostream* os)
{
    *os << c.name;
}

class ScreenCopySize : public ::testing::TestWithParam<CopySizeCase>
{
};

// Checks the size twice, as renderPicture reports it and as the JPEG's own header gives it, so the
// two can't drift apart unnoticed.
TEST_P(ScreenCopySize, IsTheUprightPictureWithTheLongestSideAsked)
{
    const CopySizeCase& c = GetParam();
    const test::SandBoxDir sandbox;
    QByteArray jpeg = test::encodeJpeg(test::texturedPixels(c.width, c.height));
    if (c.orientation)
        jpeg = test::withApp1(jpeg, test::orientationExif(c.orientation));
    const RenderedPicture picture = rendered(sandbox, jpeg, withCopy(c.displaySize));
    ASSERT_TRUE(picture.rendered());
    EXPECT_EQ(picture.screenCopySize, c.expected);
    const test::JpegFacts facts = test::inspectJpeg(picture.screenCopyJpeg);
    ASSERT_TRUE(facts.valid);
    EXPECT_EQ(QSize(facts.width, facts.height), c.expected);
    EXPECT_TRUE(picture.screenCopy.isEmpty()) << "let go once encoded";
}

// The shorter side is scaled and cut down to a whole number: 480 * 300 / 640 = 225, while the
// panorama's 97 * 256 / 1200 = 20.69 gives 20, not 21. A picture already within the asked size
// keeps its own, so 200x100 is not enlarged to 300.
INSTANTIATE_TEST_SUITE_P(Sizes, ScreenCopySize,
    ::testing::Values(CopySizeCase { "Landscape", 640, 480, 0, 300, QSize(300, 225) },
        CopySizeCase { "Portrait", 480, 640, 0, 300, QSize(225, 300) },
        CopySizeCase { "TurnedRight", 640, 480, 6, 300, QSize(225, 300) },
        CopySizeCase { "Transversed", 640, 480, 7, 320, QSize(240, 320) },
        CopySizeCase { "SmallerThanAsked", 200, 100, 0, 300, QSize(200, 100) },
        CopySizeCase { "ExactlyTheSize", 300, 17, 0, 300, QSize(300, 17) },
        CopySizeCase { "Panorama", 1200, 97, 0, 256, QSize(256, 20) }),
    [](const auto& info) { return std::string(info.param.name); });

// The copy of a picture turned by its EXIF tag stands upright: the stored top left corner is red,
// and a picture stored turned right shows it at the top right.
TEST(ScreenCopy, StandsUprightAsTheOrientationSays)
{
    // The red quarter is 32x24 of 64x48. Orientation 6 makes the picture 48x64 upright, and
    // fitting that to 32 gives 24x32, with red in columns 12 to 23 of rows 0 to 15.
    const test::Pixels stored = test::rgbPixels(64, 48, [](int x, int y) {
        return x < 32 && y < 24 ? test::Rgb { 255, 0, 0 } : test::Rgb { 0, 0, 255 };
    });
    const test::SandBoxDir sandbox;
    const QByteArray jpeg = test::withApp1(test::encodeJpeg(stored), test::orientationExif(6));
    const RenderedPicture picture = rendered(sandbox, jpeg, withCopy(32));
    ASSERT_TRUE(picture.rendered());
    const Raster copy = decoded(picture.screenCopyJpeg);
    ASSERT_EQ(QSize(copy.width, copy.height), QSize(24, 32));
    // The limits leave room for JPEG loss, and the points tested lie a little inside the corners,
    // away from the edge between the colours.
    const auto red = [&](int x, int y) {
        const std::uint8_t* p = copy.row(y) + x * 3;
        return p[0] > 200 && p[2] < 60;
    };
    EXPECT_TRUE(red(copy.width - 3, 2)) << "top right";
    // A plain swap of rows and columns would also give 24x32 but leave red here; the swap over the
    // other diagonal would put it at the bottom right.
    EXPECT_FALSE(red(2, 2)) << "top left";
    EXPECT_FALSE(red(copy.width - 3, copy.height - 3)) << "bottom right";
}

// Nothing of the original's blocks goes with the copy: JFIF, the tables and the scan only, a
// baseline scan at quality 85.
TEST(ScreenCopy, CarriesNoMetadataAndIsBaselineAtQuality85)
{
    const test::SandBoxDir sandbox;
    // Orientation 1 turns nothing; it is there so that the original has an EXIF block that could
    // be carried over.
    const QByteArray jpeg = test::withApp1(test::encodeJpeg(test::texturedPixels(640, 480)), test::orientationExif(1));
    const RenderedPicture picture = rendered(sandbox, jpeg, withCopy(300));
    const test::JpegFacts facts = test::inspectJpeg(picture.screenCopyJpeg);
    ASSERT_TRUE(facts.valid);
    EXPECT_TRUE(facts.sawJfif);
    EXPECT_FALSE(facts.progressive);
    EXPECT_EQ(facts.components, 3);
    // 0xE0 to 0xEF are the application segments, of which only JFIF's 0xE0 may appear; EXIF and
    // ICC data would come as 0xE1 and 0xE2. 0xFE is a comment segment.
    for (const int marker : facts.markers) {
        const bool application = marker >= 0xE0 && marker <= 0xEF;
        EXPECT_FALSE(application && marker != 0xE0) << std::hex << marker;
        EXPECT_NE(marker, 0xFE) << "comment";
    }
    EXPECT_EQ(facts.quantTables[0], test::libjpegQuantTables(85)[0]);
}

// Without SmoothThumbnails the thumbnails are byte for byte those of a run without copies.
TEST(ScreenCopy, LeavesThePickedThumbnailsAsTheyWere)
{
    const test::SandBoxDir sandbox;
    const QByteArray jpeg = test::encodeJpeg(test::texturedPixels(640, 480));
    // Both runs get the same JPEG and differ in displaySize alone, so a difference in the
    // thumbnails can come only from making the copy.
    const RenderedPicture with = rendered(sandbox, jpeg, withCopy(300));
    const RenderedPicture without = rendered(sandbox, jpeg, withCopy(0));
    ASSERT_TRUE(with.rendered());
    EXPECT_EQ(with.thumbnailJpeg, without.thumbnailJpeg);
    EXPECT_EQ(with.doubleThumbnailJpeg, without.doubleThumbnailJpeg);
    EXPECT_TRUE(without.screenCopyJpeg.isEmpty());
    EXPECT_TRUE(without.screenCopySize.isEmpty());
}

// Smooth thumbnails show fine detail as the grey it makes, where picked pixels show every
// column black or every column white; greyscale is filtered, not dithered.
TEST(SmoothThumbnails, AverageWhatPickingPixelsLoses)
{
    const test::SandBoxDir sandbox;
    // Columns one pixel wide are the finest detail there is. Going from 640 to 160, a thumbnail
    // pixel covers four columns, two black and two white, whose mean is 127.5; hence 128 with a
    // tolerance of 4.
    const test::Pixels stripes = test::greyPixels(640, 480, [](int x, int) { return std::uint8_t(x % 2 ? 255 : 0); });
    RenderOptions options = withCopy(300);
    options.smoothThumbnails = true;
    const RenderedPicture smooth = rendered(sandbox, test::encodeJpeg(stripes, { 100, 1, 1 }), options);
    ASSERT_TRUE(smooth.rendered());
    EXPECT_EQ(QSize(smooth.thumbnail.width, smooth.thumbnail.height), QSize(160, 120));
    EXPECT_EQ(QSize(smooth.doubleThumbnail.width, smooth.doubleThumbnail.height), QSize(320, 240));
    EXPECT_EQ(smooth.screenCopySize, QSize(300, 225));
    for (int x = 0; x < 160; ++x)
        EXPECT_NEAR(smooth.thumbnail.row(60)[x * 3], 128, 4) << x;

    // The same stripes with picking: a thumbnail pixel is then one source pixel, so all 160 in the
    // row must lie near black or white and none near the grey expected above.
    options.smoothThumbnails = false;
    const RenderedPicture picked = rendered(sandbox, test::encodeJpeg(stripes, { 100, 1, 1 }), options);
    int extremes = 0;
    for (int x = 0; x < 160; ++x) {
        const int level = picked.thumbnail.row(60)[x * 3];
        extremes += level < 40 || level > 215 ? 1 : 0;
    }
    EXPECT_EQ(extremes, 160);
}

// The suffix goes before the extension and after a "~2" that tells equal names apart. The box is
// square, so it limits the longest side of upright and wide pictures alike.
TEST(ScreenCopyName, TakesAtScreenBeforeTheExtension)
{
    EXPECT_EQ(screenCopyName(QStringLiteral("_a.jpg")), QStringLiteral("_a@screen.jpg"));
    EXPECT_EQ(screenCopyName(QStringLiteral("_a~2.jpg")), QStringLiteral("_a~2@screen.jpg"));
    EXPECT_EQ(screenCopyBox(2048), QSize(2048, 2048));
}

} // namespace
