#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include "heiffixtures.h"
#include "iccprofiles.h"
#include "imaging/heifpicture.h"
#include "imaging/heifprofile.h"
#include "imaging/picturerendering.h"
#include "imaging/resampler.h"
#include "imaging/thumbnailgeometry.h"
#include "sandboxdir.h"

namespace orvinet {

inline void PrintTo(PictureFault fault, std::ostream* os)
{
    *os << "PictureFault " << int(fault);
}

namespace {

using test::DecodedHeif;
using test::HeifImage;
using test::HeifSettings;

// The picture as it is shown, from the picture as stored, by the EXIF numbering: which stored
// pixel each upright pixel is.
DecodedHeif turnedUpright(const DecodedHeif& stored, int orientation)
{
    const int w = stored.width;
    const int h = stored.height;
    DecodedHeif upright = stored;
    if (orientation >= 5)
        std::swap(upright.width, upright.height);
    for (int y = 0; y < upright.height; ++y) {
        for (int x = 0; x < upright.width; ++x) {
            int sx = x;
            int sy = y;
            switch (orientation) {
            case 2: sx = w - 1 - x; break;
            case 3: sx = w - 1 - x; sy = h - 1 - y; break;
            case 4: sy = h - 1 - y; break;
            case 5: sx = y; sy = x; break;
            case 6: sx = y; sy = h - 1 - x; break;
            case 7: sx = w - 1 - y; sy = h - 1 - x; break;
            case 8: sx = w - 1 - y; sy = x; break;
            default: break;
            }
            for (int c = 0; c < stored.channels; ++c)
                upright.pixels[(std::size_t(y) * upright.width + x) * stored.channels + c]
                    = stored.pixels[(std::size_t(sy) * w + sx) * stored.channels + c];
        }
    }
    return upright;
}

// The plain reference: each thumbnail pixel the source pixel under its centre, alpha laid over
// white.
std::vector<std::uint8_t> sampled(const DecodedHeif& source, QSize size)
{
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < size.height(); ++y) {
        const int sy = nearestSourceIndex(y, source.height, size.height());
        for (int x = 0; x < size.width(); ++x) {
            const int sx = nearestSourceIndex(x, source.width, size.width());
            const std::uint8_t* p = source.pixels.data() + (std::size_t(sy) * source.width + sx) * source.channels;
            for (int c = 0; c < 3; ++c) {
                if (source.channels == 4) {
                    const double a = p[3] / 255.0;
                    rgb.push_back(std::uint8_t(std::lround(p[c] * a + 255 * (1 - a))));
                } else {
                    rgb.push_back(p[c]);
                }
            }
        }
    }
    return rgb;
}

struct Made
{
    test::SandBoxDir dir;
    QString path;
};

std::unique_ptr<Made> made(const HeifSettings& settings, const QString& name = QStringLiteral("IMG_0001.HEIC"))
{
    auto file = std::make_unique<Made>();
    file->path = file->dir.filePath(name);
    file->dir.writeFile(name, test::heifFile(settings));
    return file;
}

RenderedPicture rendered(const QString& path, QSize box, bool convert = false, bool twice = false)
{
    RenderOptions options;
    options.box = box;
    options.convertToSrgb = convert;
    options.doubleThumbnail = twice;
    options.encode = false;
    return renderPicture(path, options);
}

// Every turn and flip the container can hold: the thumbnail is the upright primary image,
// whatever the orientation setting, and every size is the upright one.
TEST(HeifThumbnails, EveryTurnAndFlipGivesTheUprightPrimary)
{
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        HeifSettings settings;
        settings.orientation = orientation;
        const auto file = made(settings);
        const DecodedHeif upright = turnedUpright(test::decodeHeif(file->path, HeifImage::PrimaryAsStored), orientation);
        ASSERT_EQ(upright.width, orientation >= 5 ? 48 : 64);
        const RenderedPicture picture = rendered(file->path, QSize(40, 40));
        ASSERT_TRUE(picture.rendered()) << int(picture.fault);
        EXPECT_EQ(picture.pictureWidth, upright.width);
        EXPECT_EQ(picture.pictureHeight, upright.height);
        const QSize size = FitInBox(upright.width, upright.height, 40, 40);
        EXPECT_EQ(QSize(picture.thumbnail.width, picture.thumbnail.height), size);
        EXPECT_EQ(picture.thumbnail.rgb, sampled(upright, size));
        // The EXIF Orientation a phone writes beside the container's turn records the same turn:
        // followed, it would turn the picture twice.
        settings.exifOrientation = orientation == 1 ? 6 : orientation;
        const auto withExif = made(settings);
        RenderOptions followingExif;
        followingExif.box = QSize(40, 40);
        followingExif.autoRotate = true;
        followingExif.encode = false;
        EXPECT_EQ(renderPicture(withExif->path, followingExif).thumbnail.rgb,
            sampled(turnedUpright(test::decodeHeif(withExif->path, HeifImage::PrimaryAsStored), orientation), size));
    }
}

// Colours: a Display P3 profile is converted to sRGB as LittleCMS converts it, and only with the
// conversion on; an nclx description of Display P3 gives the same colours, one of sRGB none.
TEST(HeifThumbnails, ProfilesAndNclxReachSrgb)
{
    const QByteArray p3 = test::rgbProfile(test::RgbSpace::DisplayP3);
    HeifSettings profiled;
    profiled.iccProfile = p3;
    profiled.orientation = 6;
    const auto file = made(profiled);
    const DecodedHeif upright = test::decodeHeif(file->path, HeifImage::Primary);
    const QSize size = FitInBox(upright.width, upright.height, 40, 30);
    const std::vector<std::uint8_t> plain = sampled(upright, size);
    const std::vector<std::uint8_t> expected = test::lcmsToSrgb(p3, plain);
    ASSERT_NE(expected, plain) << "Display P3 should move colours";
    EXPECT_EQ(rendered(file->path, QSize(40, 30), true).thumbnail.rgb, expected);
    EXPECT_EQ(rendered(file->path, QSize(40, 30), false).thumbnail.rgb, plain);

    HeifSettings described;
    described.nclxPrimaries = 12;
    described.nclxTransfer = 13;
    const auto nclx = made(described);
    const std::vector<std::uint8_t> nclxPlain
        = sampled(test::decodeHeif(nclx->path, HeifImage::Primary), QSize(40, 30));
    const std::vector<std::uint8_t> nclxExpected = test::lcmsToSrgb(p3, nclxPlain);
    const std::vector<std::uint8_t> nclxConverted = rendered(nclx->path, QSize(40, 30), true).thumbnail.rgb;
    ASSERT_EQ(nclxConverted.size(), nclxExpected.size());
    // Two profiles of one space, built apart, round a level or two apart.
    int farthest = 0;
    for (std::size_t i = 0; i < nclxExpected.size(); ++i)
        farthest = std::max(farthest, std::abs(int(nclxConverted[i]) - int(nclxExpected[i])));
    EXPECT_LE(farthest, 2);
    EXPECT_NE(nclxConverted, nclxPlain);

    described.nclxPrimaries = 1;
    const auto srgb = made(described);
    EXPECT_EQ(rendered(srgb->path, QSize(40, 30), true).thumbnail.rgb,
        sampled(test::decodeHeif(srgb->path, HeifImage::Primary), QSize(40, 30)));
    EXPECT_TRUE(nclxProfile({ 1, 2 }).size() > 0);
    EXPECT_TRUE(nclxProfile({ 2, 2 }).isEmpty()) << "nothing said: the colours as decoded";
    EXPECT_TRUE(nclxProfile({ 9, 16 }).isEmpty()) << "PQ has no display curve for a thumbnail";
}

// Ten bits a sample are reduced to eight as libheif reduces them, within a level of the ten-bit
// value scaled; alpha is laid over white.
TEST(HeifThumbnails, DeepSamplesAndAlpha)
{
    HeifSettings deep;
    deep.bitDepth = 10;
    deep.orientation = 3;
    const auto file = made(deep);
    const DecodedHeif upright = test::decodeHeif(file->path, HeifImage::Primary);
    const RenderedPicture picture = rendered(file->path, QSize(64, 48));
    ASSERT_TRUE(picture.rendered()) << int(picture.fault);
    EXPECT_EQ(picture.thumbnail.rgb, sampled(upright, QSize(64, 48)));
    int width = 0;
    int height = 0;
    const std::vector<std::uint16_t> samples = test::decodeHeifDeep(file->path, width, height);
    ASSERT_EQ(samples.size(), picture.thumbnail.rgb.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
        ASSERT_LE(std::abs(int(picture.thumbnail.rgb[i]) - int(std::lround(samples[i] * 255.0 / 1023.0))), 1)
            << "sample " << i;

    HeifSettings transparent;
    transparent.alpha = true;
    transparent.orientation = 8;
    const auto clear = made(transparent);
    const DecodedHeif withAlpha = test::decodeHeif(clear->path, HeifImage::Primary);
    ASSERT_EQ(withAlpha.channels, 4);
    const RenderedPicture over = rendered(clear->path, QSize(48, 64));
    ASSERT_TRUE(over.rendered()) << int(over.fault);
    EXPECT_EQ(over.thumbnail.rgb, sampled(withAlpha, QSize(48, 64)));
    // The transparent left edge of the stored picture is the bottom row once turned: white.
    const std::uint8_t* bottom = over.thumbnail.row(over.thumbnail.height - 1);
    EXPECT_EQ(bottom[0] + bottom[1] + bottom[2], 3 * 255);
}

// The embedded thumbnail stands in for the primary image where it is at least twice the thumbnail
// on both sides; the thumbnail at twice the box then comes from the primary image.
TEST(HeifThumbnails, EmbeddedThumbnailWhereItIsLargeEnough)
{
    struct Case
    {
        const char* name;
        int orientation;
        QSize box;
        bool embeddedForSingle;
        bool embeddedForDouble;
    };
    const Case cases[] = {
        { "landscape_box_half", 1, QSize(160, 120), true, false },
        { "landscape_box_larger", 1, QSize(200, 150), false, false },
        { "mirrored", 2, QSize(160, 120), true, false },
        { "turned_right", 6, QSize(160, 120), true, false },
        { "turned_left_small_box", 8, QSize(60, 60), true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeifSettings settings;
        settings.width = 640;
        settings.height = 480;
        settings.thumbnailBox = 320;
        settings.orientation = c.orientation;
        settings.iccProfile = test::rgbProfile(test::RgbSpace::DisplayP3);
        const auto file = made(settings);
        const DecodedHeif primary = test::decodeHeif(file->path, HeifImage::Primary);
        const DecodedHeif embedded = test::decodeHeif(file->path, HeifImage::Thumbnail);
        ASSERT_EQ(QSize(embedded.width, embedded.height), QSize(primary.width, primary.height) / 2)
            << "libheif turns the thumbnail as it turns the primary image";
        const QSize size = FitInBox(primary.width, primary.height, c.box.width(), c.box.height());
        const QSize twice = FitInBox(primary.width, primary.height, 2 * c.box.width(), 2 * c.box.height());
        const RenderedPicture picture = rendered(file->path, c.box, true, true);
        ASSERT_TRUE(picture.rendered()) << int(picture.fault);
        EXPECT_EQ(picture.pictureWidth, primary.width);
        EXPECT_EQ(picture.pictureHeight, primary.height);
        const std::vector<std::uint8_t> fromEmbedded = test::lcmsToSrgb(settings.iccProfile, sampled(embedded, size));
        const std::vector<std::uint8_t> fromPrimary = test::lcmsToSrgb(settings.iccProfile, sampled(primary, size));
        ASSERT_NE(fromEmbedded, fromPrimary) << "the two sources should be told apart";
        EXPECT_EQ(picture.thumbnail.rgb, c.embeddedForSingle ? fromEmbedded : fromPrimary);
        EXPECT_EQ(picture.doubleThumbnail.rgb,
            test::lcmsToSrgb(settings.iccProfile, sampled(c.embeddedForDouble ? embedded : primary, twice)));
    }

    // Without an embedded thumbnail, the primary image.
    HeifSettings plain;
    plain.width = 640;
    plain.height = 480;
    const auto file = made(plain);
    EXPECT_EQ(rendered(file->path, QSize(160, 120)).thumbnail.rgb,
        sampled(test::decodeHeif(file->path, HeifImage::Primary), QSize(160, 120)));
}

TEST(HeifThumbnails, EmbeddedThumbnailRule)
{
    struct Case
    {
        QSize primary, embedded, thumbnail;
        bool serves;
    };
    const Case cases[] = {
        { QSize(4032, 3024), QSize(320, 240), QSize(160, 120), true },
        { QSize(4032, 3024), QSize(320, 240), QSize(161, 120), false }, // not twice on one side
        { QSize(3024, 4032), QSize(240, 320), QSize(90, 120), true }, // upright portrait
        { QSize(4032, 3024), QSize(240, 320), QSize(90, 120), false }, // turned otherwise
        { QSize(4000, 3000), QSize(321, 240), QSize(100, 75), true }, // a pixel off
        { QSize(4000, 3000), QSize(322, 240), QSize(100, 75), false }, // two pixels off
        { QSize(4000, 1000), QSize(400, 101), QSize(100, 25), true },
        { QSize(4000, 1000), QSize(400, 102), QSize(100, 25), false },
        { QSize(4032, 3024), QSize(0, 0), QSize(160, 120), false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(embeddedThumbnailServes(c.primary, c.embedded, c.thumbnail), c.serves)
            << c.primary.width() << "x" << c.primary.height() << " " << c.embedded.width() << "x"
            << c.embedded.height() << " for " << c.thumbnail.width() << "x" << c.thumbnail.height();
}

QByteArray withIspe(QByteArray file, quint32 width, quint32 height)
{
    // The primary image's own size is its last: a picture whose sides are not whole tiles is a
    // grid of tiles, each with a size of its own, cropped to the picture.
    const qsizetype at = file.lastIndexOf("ispe");
    if (at < 0)
        return {};
    // The box's version and flags, then the width and the height.
    for (int i = 0; i < 4; ++i) {
        file[at + 8 + i] = char((width >> (24 - 8 * i)) & 0xFF);
        file[at + 12 + i] = char((height >> (24 - 8 * i)) & 0xFF);
    }
    return file;
}

// The file's picture is a grid of one tile cropped to its size (libheif writes sides that are not
// whole tiles so); its canvas claimed as 65535 by 65535 pixels, whatever its ispe box says.
QByteArray withGridCanvas(QByteArray file)
{
    const qsizetype at = file.indexOf("idat");
    if (at < 0)
        return {};
    // Version, flags (16-bit sizes), rows less one, columns less one, then the sizes.
    for (int i = 8; i < 12; ++i)
        file[at + i] = char(0xFF);
    return file;
}

// The screen-size copy a HEIF picture's page shows: the upright primary image (never the
// embedded thumbnail), filtered by the Resampler to its size, its colours turned into sRGB as the
// thumbnails' are; of its own size, the primary's pixels themselves, alpha laid over white. The
// copy of a JPEG picture's DisplaySize makes none.
TEST(HeifCopies, TheCopyIsTheUprightPrimaryFilteredAndConverted)
{
    const QByteArray p3 = test::rgbProfile(test::RgbSpace::DisplayP3);
    HeifSettings settings;
    settings.width = 160;
    settings.height = 120;
    settings.orientation = 6;
    settings.iccProfile = p3;
    settings.thumbnailBox = 80;
    const auto file = made(settings);
    const DecodedHeif upright = test::decodeHeif(file->path, HeifImage::Primary);
    ASSERT_EQ(QSize(upright.width, upright.height), QSize(120, 160));
    const auto copyOf = [&](const QString& path, int heifCopySize, int displaySize = 0) {
        RenderOptions options;
        options.box = QSize(20, 20);
        options.convertToSrgb = true;
        options.encode = false;
        options.heifCopySize = heifCopySize;
        options.displaySize = displaySize;
        return renderPicture(path, options);
    };

    const RenderedPicture own = copyOf(file->path, 16384);
    ASSERT_TRUE(own.rendered()) << int(own.fault);
    EXPECT_EQ(own.screenCopySize, QSize(120, 160));
    EXPECT_EQ(own.screenCopy.rgb, test::lcmsToSrgb(p3, upright.pixels));

    const RenderedPicture small = copyOf(file->path, 100);
    ASSERT_TRUE(small.rendered()) << int(small.fault);
    EXPECT_EQ(small.screenCopySize, QSize(75, 100));
    Resampler reference(120, 160, 75, 100);
    for (int y = 0; y < 160; ++y)
        reference.addRow(upright.pixels.data() + std::size_t(y) * 120 * 3);
    EXPECT_EQ(small.screenCopy.rgb, test::lcmsToSrgb(p3, reference.take().rgb));

    EXPECT_TRUE(copyOf(file->path, 0, 100).screenCopySize.isEmpty());

    HeifSettings transparent;
    transparent.alpha = true;
    const auto withAlpha = made(transparent);
    const DecodedHeif rgba = test::decodeHeif(withAlpha->path, HeifImage::Primary);
    ASSERT_EQ(rgba.channels, 4);
    const RenderedPicture laid = copyOf(withAlpha->path, 16384);
    ASSERT_TRUE(laid.rendered()) << int(laid.fault);
    EXPECT_EQ(laid.screenCopy.rgb, sampled(rgba, QSize(rgba.width, rgba.height)));
}

// What cannot be read fails with its reason and never crashes.
TEST(HeifThumbnails, FilesThatFail)
{
    const QByteArray whole = test::heifFile({});
    struct Case
    {
        const char* name;
        QByteArray bytes;
        RenderedPicture::Outcome outcome;
        PictureFault fault;
    };
    const Case cases[] = {
        { "text", QByteArray("not a picture at all, only words"), RenderedPicture::Outcome::LoadFailure,
            PictureFault::NotHeif },
        { "empty", QByteArray(), RenderedPicture::Outcome::DrawFailure, PictureFault::Empty },
        { "over_100_mp", withIspe(whole, 20000, 10000), RenderedPicture::Outcome::LoadFailure,
            PictureFault::TooLarge },
        { "over_the_side_limit", withIspe(whole, 40000, 100), RenderedPicture::Outcome::LoadFailure,
            PictureFault::OverLimits },
        { "grid_canvas_over_the_limits", withGridCanvas(whole), RenderedPicture::Outcome::LoadFailure,
            PictureFault::TooLarge },
        { "cut_short", whole.left(whole.size() - 200), RenderedPicture::Outcome::LoadFailure,
            PictureFault::HeifCutShort },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::SandBoxDir dir;
        dir.writeFile(QStringLiteral("a.heic"), c.bytes);
        const RenderedPicture picture = rendered(dir.filePath(QStringLiteral("a.heic")), QSize(160, 120));
        EXPECT_EQ(picture.outcome, c.outcome);
        EXPECT_EQ(picture.fault, c.fault);
    }
    test::SandBoxDir dir;
    EXPECT_EQ(rendered(dir.filePath(QStringLiteral("gone.heic")), QSize(160, 120)).fault, PictureFault::Missing);
}

TEST(HeifThumbnails, HeifNames)
{
    for (const char* name : { "a.heic", "A.HEIC", "a.Heif", "b.hif", "c.HIF" })
        EXPECT_TRUE(hasHeifSuffix(QString::fromLatin1(name))) << name;
    for (const char* name : { "a.jpg", "a.heic.jpg", "heic", "a.avif", "a.hei" })
        EXPECT_FALSE(hasHeifSuffix(QString::fromLatin1(name))) << name;
}

} // namespace

} // namespace orvinet
