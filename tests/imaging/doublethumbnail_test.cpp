// The thumbnail at twice the box that the modern pages offer to high-density screens.

#include <gtest/gtest.h>

#include "imaging/doublethumbnail.h"
#include "imaging/jpegcodec.h"
#include "imaging/picturerendering.h"
#include "imaging/thumbnailgeometry.h"
#include "jpegfixtures.h"
#include "qtprinters.h"
#include "sandboxdir.h"

using namespace orvinet;

namespace {

// One picture and the thumbnail box it is rendered for.
struct PictureCase
{
    // Ends the generated test's name, so it must be unique in the suite and hold only letters,
    // digits and underscores.
    const char* name;
    // A function, so the picture is encoded when its test runs and not while the list of cases is
    // built.
    std::function<QByteArray()> jpeg;
    QSize box;
};

// GoogleTest finds this by argument-dependent lookup, so it stays in the namespace of PictureCase;
// without it a failure would print the raw bytes of the struct.
void PrintTo(const PictureCase& c, std::ostream* os)
{
    *os << c.name;
}

class DoubleThumbnail : public ::testing::TestWithParam<PictureCase>
{
};

// Both thumbnails come from one decode and are each the plain nearest-pixel sampling of the
// whole decoded picture at their own size.
TEST_P(DoubleThumbnail, IsThePlainSamplingAtTwiceTheBox)
{
    const test::SandBoxDir sandbox;
    const QByteArray jpeg = GetParam().jpeg();
    sandbox.writeFile(QStringLiteral("p.jpg"), jpeg);
    RenderOptions options;
    options.box = GetParam().box;
    options.doubleThumbnail = true;
    const RenderedPicture rendered = renderPicture(sandbox.filePath(QStringLiteral("p.jpg")), options);
    ASSERT_TRUE(rendered.rendered());

    // The references start from a separate full decode, so neither the expected sizes nor the
    // expected pixels depend on what renderPicture reports.
    const Raster whole = test::decodeWholePicture(jpeg);
    const QSize single = FitInBox(whole.width, whole.height, GetParam().box.width(), GetParam().box.height());
    // The doubled box is fitted afresh instead of doubling the fitted size: 640 x 480 gives 320 x
    // 240, but 250 x 170 already fits in 320 x 240 and stays as it is.
    const QSize twice = FitInBox(whole.width, whole.height, 2 * GetParam().box.width(), 2 * GetParam().box.height());
    const Raster singleReference = test::sampledThumbnail(whole, single.width(), single.height());
    const Raster twiceReference = test::sampledThumbnail(whole, twice.width(), twice.height());
    // Sizes are compared as well as pixels, because the flat pixel array alone does not tell its
    // width from its height.
    EXPECT_EQ(QSize(rendered.thumbnail.width, rendered.thumbnail.height), single);
    EXPECT_EQ(rendered.thumbnail.rgb, singleReference.rgb);
    EXPECT_EQ(QSize(rendered.doubleThumbnail.width, rendered.doubleThumbnail.height), twice);
    EXPECT_EQ(rendered.doubleThumbnail.rgb, twiceReference.rgb);
    // Byte equality also ties the encoder settings to those of encodeThumbnail.
    EXPECT_EQ(rendered.doubleThumbnailJpeg, encodeThumbnail(twiceReference));

    // The thumbnail itself is the very one the classic pages get.
    options.doubleThumbnail = false;
    const RenderedPicture alone = renderPicture(sandbox.filePath(QStringLiteral("p.jpg")), options);
    EXPECT_EQ(alone.thumbnailJpeg, rendered.thumbnailJpeg);
    EXPECT_TRUE(alone.doubleThumbnail.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Pictures, DoubleThumbnail,
    ::testing::Values(
        PictureCase { "Landscape", [] { return test::encodeJpeg(test::texturedPixels(640, 480)); }, QSize(160, 120) },
        PictureCase { "Panorama", [] { return test::encodeJpeg(test::texturedPixels(1200, 97)); }, QSize(160, 120) },
        PictureCase { "Portrait444",
            [] {
                return test::encodeJpeg(test::texturedPixels(301, 517), { 90, 1, 1 });
            },
            QSize(200, 200) },
        PictureCase { "Grey",
            [] {
                // The cast wraps modulo 256, giving ramps with sharp edges: in row 0, x = 36 gives
                // 252 and x = 37 gives 259, stored as 3.
                return test::encodeJpeg(
                    test::greyPixels(333, 250, [](int x, int y) { return std::uint8_t(x * 7 + y * 3); }));
            },
            QSize(100, 75) },
        // Smaller than the doubled box: never enlarged.
        PictureCase { "SmallerThanTwiceTheBox", [] { return test::encodeJpeg(test::texturedPixels(250, 170)); },
            QSize(160, 120) }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DoubleThumbnailName, TakesAt2xBeforeTheExtension)
{
    EXPECT_EQ(doubleThumbnailName(QStringLiteral("_a.jpg")), QStringLiteral("_a@2x.jpg"));
    EXPECT_EQ(doubleThumbnailName(QStringLiteral("_a~2.jpg")), QStringLiteral("_a~2@2x.jpg"));
    // Only the last dot starts the extension; the earlier one belongs to the name.
    EXPECT_EQ(doubleThumbnailName(QStringLiteral("x.y_t.jpg")), QStringLiteral("x.y_t@2x.jpg"));
    EXPECT_EQ(doubleBox(QSize(160, 120)), QSize(320, 240));
}

} // namespace
