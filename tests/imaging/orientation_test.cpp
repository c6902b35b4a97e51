/*
 * Checks that the EXIF orientation tag is read from a JPEG block, carried by the loaded picture
 * and applied when a thumbnail is drawn. Blocks built byte by byte first go straight to the tag
 * reader, then travel through whole files written to a sandbox directory. Drawing is compared with
 * a slow reference that decodes the whole picture, turns it with the raster helpers below and
 * samples it afterwards. One table of blocks serves both the reader test and the loading test, so
 * a new entry there is exercised twice.
 */
#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "imaging/exiforientation.h"
#include "imaging/jpegcodec.h"
#include "imaging/jpegdecoder.h"
#include "imaging/thumbnailgeometry.h"
#include "jpegfixtures.h"
#include "sandboxdir.h"

namespace orvinet {
namespace {

using test::exifBlock;
using test::orientationExif;
using test::TiffByteOrder;
using test::TiffDirectory;
using test::TiffEntry;

// --- Turning and flipping a whole raster, the plain way ---------------------------------------

Raster turnedClockwise(const Raster& in)
{
    Raster out;
    out.width = in.height;
    out.height = in.width;
    // A quarter turn swaps the sides but keeps the pixel count, so the byte count carries over
    // unchanged.
    out.rgb.resize(in.rgb.size());
    // Output pixel (x, y) comes from column y of source row height - 1 - x. For a 30x20 source the
    // result is 20x30, and its top left pixel is column 0 of row 19, the old bottom left corner.
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x)
            std::copy_n(in.row(in.height - 1 - x) + y * 3, 3, out.row(y) + x * 3);
    }
    return out;
}

Raster mirroredLeftRight(const Raster& in)
{
    // The copy provides the size and a buffer of the right length. Pixels are then read from the
    // input and not from the copy, since the left half of a row would otherwise be overwritten
    // before the right half had been taken from it.
    Raster out = in;
    for (int y = 0; y < in.height; ++y) {
        for (int x = 0; x < in.width; ++x)
            std::copy_n(in.row(y) + (in.width - 1 - x) * 3, 3, out.row(y) + x * 3);
    }
    return out;
}

Raster mirroredTopBottom(const Raster& in)
{
    Raster out = in;
    // Whole rows move, so the order of pixels within a row stays as it was.
    for (int y = 0; y < in.height; ++y)
        std::copy_n(in.row(in.height - 1 - y), std::size_t(in.width) * 3, out.row(y));
    return out;
}

Raster turnedClockwise(const Raster& in, int quarters)
{
    // Zero quarters gives a plain copy. Three quarters clockwise stand for one quarter
    // anticlockwise, which is how the callers below ask for it.
    Raster out = in;
    for (int i = 0; i < quarters; ++i)
        out = turnedClockwise(out);
    return out;
}

// The picture as it is to be seen, for a picture stored with the given tag value.
Raster standingUpright(const Raster& stored, int tag)
{
    // Tags 5 to 8 swap width and height, the others keep them. For 5 the turn followed by the
    // mirroring puts source column y, row x at (x, y), a flip about the main diagonal; 7 flips
    // about the other diagonal. The turn has to come before the mirroring: in the opposite order 5
    // and 7 would change places.
    switch (tag) {
    case 2:
        return mirroredLeftRight(stored);
    case 3:
        return turnedClockwise(stored, 2);
    case 4:
        return mirroredTopBottom(stored);
    case 5:
        return mirroredLeftRight(turnedClockwise(stored, 1));
    case 6:
        return turnedClockwise(stored, 1);
    case 7:
        return mirroredLeftRight(turnedClockwise(stored, 3));
    case 8:
        return turnedClockwise(stored, 3);
    default:
        return stored;
    }
}

// The picture a camera stores for an upright scene when it records the given tag value.
Raster storedByCamera(const Raster& upright, int tag)
{
    // This is the inverse of standingUpright. Only the two quarter turns need cases of their own,
    // because each is undone by the other: a scene turned three quarters clockwise for storage
    // needs one more quarter to stand upright. Tags 5 and 7 are flips about a diagonal, so
    // applying them twice also gives back the start.
    switch (tag) {
    case 6:
        return turnedClockwise(upright, 3);
    case 8:
        return turnedClockwise(upright, 1);
    default:
        return standingUpright(upright, tag); // the flips and the half turn undo themselves
    }
}

Raster rasterOf(const test::Pixels& pixels)
{
    // Raster rows are addressed with three bytes to a pixel, so the pixels given here must be RGB;
    // a grey picture would have too few bytes.
    Raster raster;
    raster.width = pixels.width;
    raster.height = pixels.height;
    raster.rgb = pixels.bytes;
    return raster;
}

test::Pixels pixelsOf(const Raster& raster)
{
    return test::Pixels { raster.width, raster.height, 3, raster.rgb };
}

// --- Reading the tag ----------------------------------------------------------------------------

struct ExifCase
{
    const char* name;
    // A plain function pointer, to which the lambdas of the table convert because they capture
    // nothing. The block is built when a test calls it.
    QByteArray (*block)();
    Orientation expected;
};

// Googletest finds this overload by the argument's type and shows the case name in its messages in
// place of a dump of the struct's bytes.
void PrintTo(const ExifCase& c, std::ostream* os)
{
    *os << c.name;
}

// The wanted result for a block that is damaged or says nothing valid is AsStored, the same as for
// value 1. Values outside 1 to 8 count as invalid, with 0 and 9 as the nearest neighbours and
// 65535 as the largest 16-bit number.
const ExifCase kExifCases[] = {
    { "intel_6", [] { return orientationExif(6); }, Orientation::TurnedRight },
    { "motorola_6", [] { return orientationExif(6, TiffByteOrder::Motorola); }, Orientation::TurnedRight },
    { "motorola_3", [] { return orientationExif(3, TiffByteOrder::Motorola); }, Orientation::UpsideDown },
    { "intel_8", [] { return orientationExif(8); }, Orientation::TurnedLeft },
    { "value_1", [] { return orientationExif(1); }, Orientation::AsStored },
    { "value_0", [] { return orientationExif(0); }, Orientation::AsStored },
    { "value_9", [] { return orientationExif(9); }, Orientation::AsStored },
    { "value_65535", [] { return orientationExif(65535, TiffByteOrder::Motorola); }, Orientation::AsStored },
    { "value_as_long",
        [] {
            // The tag and its value 6 are right, but the type is 4 (LONG) where the valid entries
            // have 3 (SHORT). In Intel order the value would still read as 6 from its first two
            // bytes, so the type itself has to be checked.
            return exifBlock(
                TiffByteOrder::Intel, 8, { TiffDirectory { 8, { TiffEntry { test::kOrientationTag, 4, 1, 6 } } } });
        },
        Orientation::AsStored },
    { "no_value",
        [] {
            // Type and value field look valid, but a count of 0 says that the entry holds no
            // value, so the 6 must not be used.
            return exifBlock(
                TiffByteOrder::Intel, 8, { TiffDirectory { 8, { TiffEntry { test::kOrientationTag, 3, 0, 6 } } } });
        },
        Orientation::AsStored },
    { "no_orientation_tag",
        [] {
            // Same type, count and value as a valid entry under a different tag, so a reader that
            // ignored the tag number would report 6.
            return exifBlock(TiffByteOrder::Intel, 8, { TiffDirectory { 8, { TiffEntry { 0x010F, 3, 1, 6 } } } });
        },
        Orientation::AsStored },
    // Header, TIFF header, the entry count and half of the entry.
    { "cut_inside_the_entry", [] { return orientationExif(6).left(6 + 8 + 2 + 6); }, Orientation::AsStored },
    { "cut_after_the_header", [] { return orientationExif(6).left(6 + 5); }, Orientation::AsStored },
    { "header_only", [] { return QByteArray("Exif\0\0", 6); }, Orientation::AsStored },
    { "not_tiff", [] { return QByteArray("Exif\0\0XX*\0\x08\0\0\0", 14); }, Orientation::AsStored },
    { "xmp_not_exif", [] { return QByteArray("http://ns.adobe.com/xap/1.0/\0", 29) + orientationExif(6).mid(6); },
        Orientation::AsStored },
    { "first_directory_out_of_range",
        [] {
            // An offset this close to the top of the 32-bit range wraps round when something is
            // added to it: 0xFFFFFFF0 + 16 is 0 in 32 bits. A bounds check written as such a sum
            // would pass.
            return exifBlock(TiffByteOrder::Intel, 0xFFFFFFF0u,
                { TiffDirectory { 8, { TiffEntry { test::kOrientationTag, 3, 1, 6 } } } });
        },
        Orientation::AsStored },
    { "first_directory_beyond_the_end",
        [] {
            // Here nothing wraps; the offset simply lies past the end of a short block, this time
            // in the other byte order.
            return exifBlock(TiffByteOrder::Motorola, 4000,
                { TiffDirectory { 8, { TiffEntry { test::kOrientationTag, 3, 1, 6 } } } });
        },
        Orientation::AsStored },
    // The tag sits only in a sub-directory that points to itself, and the first directory's
    // chain loops too: nothing in the first directory says how the picture stands.
    { "tag_only_behind_a_loop",
        [] {
            // The second directory starts at 26 because the first takes 18 bytes from offset 8: 2
            // for the entry count, 12 for its one entry and 4 for the offset of the next
            // directory.
            return exifBlock(TiffByteOrder::Intel, 8,
                { TiffDirectory { 8, { TiffEntry { test::kExifDirectoryTag, 4, 1, 26 } }, 8 },
                    TiffDirectory { 26,
                        { TiffEntry { test::kOrientationTag, 3, 1, 6 },
                            TiffEntry { test::kExifDirectoryTag, 4, 1, 26 } },
                        26 } });
        },
        Orientation::AsStored },
    // A directory that names itself as the next one still holds a whole tag.
    { "whole_tag_in_a_looping_directory",
        [] {
            // Both the pointer entry and the next-directory offset lead back to 8. The tag is
            // nevertheless complete in the first directory, so value 5 counts.
            return exifBlock(TiffByteOrder::Motorola, 8,
                { TiffDirectory { 8,
                    { TiffEntry { test::kOrientationTag, 3, 1, 5 }, TiffEntry { test::kExifDirectoryTag, 4, 1, 8 } },
                    8 } });
        },
        Orientation::Transposed },
    { "entry_count_far_beyond_the_block",
        [] {
            // The directory claims 65535 entries but holds one, and that one is a different tag,
            // so a search for the orientation runs on to the end of the block. It must stop there
            // and not at the claimed count.
            return exifBlock(
                TiffByteOrder::Intel, 8, { TiffDirectory { 8, { TiffEntry { 0x010F, 3, 1, 1 } }, 0, 0xFFFF } });
        },
        Orientation::AsStored },
    { "largest_segment_of_garbage",
        [] {
            // The 14 bytes kept are the EXIF header and the TIFF header, so the block starts out
            // valid and the directory is filler. 65533 is the most a JPEG segment can carry, as
            // its 16-bit length includes the two length bytes themselves.
            QByteArray block = orientationExif(7).left(6 + 8);
            block.append(QByteArray(65533 - block.size(), char(0xA5)));
            return block;
        },
        Orientation::AsStored },
};

class ExifOrientationTest : public ::testing::TestWithParam<ExifCase>
{
};

TEST_P(ExifOrientationTest, ReadsOnlyAWholeValidTagOfTheFirstDirectory)
{
    // Compared as integers, so that a failure prints the two tag values.
    EXPECT_EQ(int(exifOrientation(GetParam().block())), int(GetParam().expected));
}

// Googletest accepts only letters, digits and underscores in these names and wants them unique,
// which binds the name field of each table entry.
INSTANTIATE_TEST_SUITE_P(Blocks, ExifOrientationTest, ::testing::ValuesIn(kExifCases),
    [](const ::testing::TestParamInfo<ExifCase>& info) { return std::string(info.param.name); });

// --- Loading --------------------------------------------------------------------------------------

class OrientationLoadTest : public ::testing::Test
{
protected:
    // Goes through a real file, as loadPicture takes a path. Each call uses the same file name, so
    // a test that loads twice replaces the first picture on disk.
    std::optional<LoadedPicture> load(const QByteArray& jpeg, OrientationReading reading)
    {
        m_sandbox.writeFile(QStringLiteral("p.jpg"), jpeg);
        return loadPicture(m_sandbox.filePath(QStringLiteral("p.jpg")), reading);
    }

    // The sides differ, so a quarter turn shows in the size: 30x20 becomes 20x30.
    const QByteArray m_plain = test::encodeJpeg(test::texturedPixels(30, 20));

private:
    test::SandBoxDir m_sandbox;
};

TEST_F(OrientationLoadTest, TheTagTurnsTheUprightSizeOnlyWhenAsked)
{
    const QByteArray jpeg = test::withApp1(m_plain, orientationExif(6));
    const auto asked = load(jpeg, OrientationReading::FromExif);
    ASSERT_TRUE(asked);
    EXPECT_EQ(int(asked->orientation), 6);
    // The width and height stay those of the stored pixels; only uprightSize() takes the turn into
    // account.
    EXPECT_EQ(asked->width, 30);
    EXPECT_EQ(asked->height, 20);
    EXPECT_EQ(asked->uprightSize(), QSize(20, 30));

    const auto ignored = load(jpeg, OrientationReading::Ignore);
    ASSERT_TRUE(ignored);
    EXPECT_EQ(int(ignored->orientation), 1);
    EXPECT_EQ(ignored->uprightSize(), QSize(30, 20));
}

TEST_F(OrientationLoadTest, TheFirstExifSegmentCountsWhereverItStands)
{
    // An XMP packet first, then the EXIF block, then a second EXIF block that disagrees.
    QByteArray jpeg = test::withApp1(m_plain, orientationExif(3));
    // Each call puts its segment in front of those already present. The calls therefore run in
    // reverse of the order in the file, and the block with 8 ends up ahead of the one with 3.
    jpeg = test::withApp1(jpeg, orientationExif(8));
    // The length is given because the text has a zero byte inside, at which a plain conversion
    // from the literal would stop: 28 characters, the zero and 12 more make 41.
    jpeg = test::withApp1(jpeg, QByteArray("http://ns.adobe.com/xap/1.0/\0<x:xmpmeta/>", 41));
    const auto picture = load(jpeg, OrientationReading::FromExif);
    ASSERT_TRUE(picture);
    EXPECT_EQ(int(picture->orientation), 8);
}

TEST_F(OrientationLoadTest, ABrokenBlockNeverFailsThePicture)
{
    // A bad block may cost the orientation but not the picture: loading has to succeed, and a
    // thumbnail must still come out with whatever orientation was settled on.
    for (const ExifCase& c : kExifCases) {
        const auto picture = load(test::withApp1(m_plain, c.block()), OrientationReading::FromExif);
        ASSERT_TRUE(picture) << c.name;
        EXPECT_EQ(int(picture->orientation), int(c.expected)) << c.name;
        EXPECT_TRUE(renderThumbnail(*picture, 8, 8)) << c.name;
    }
}

// --- Drawing the upright picture ------------------------------------------------------------------

struct Fixture
{
    const char* name;
    test::Pixels (*pixels)();
    test::JpegSettings settings;
};

// No side is a multiple of 8, so the JPEG blocks at the right and bottom edges are only partly
// covered by the picture, where a turn that counted from the padded edge would go wrong. The
// second and third settings follow the chroma subsampling in the name, 2 and 2 for 420.
const Fixture kFixtures[] = {
    { "ycc420_301x203", [] { return test::texturedPixels(301, 203); }, { 95, 2, 2 } },
    { "ycc422_157x99", [] { return test::texturedPixels(157, 99); }, { 95, 2, 1 } },
    { "grey_67x45",
        [] { return test::greyPixels(67, 45, [](int x, int y) { return std::uint8_t((x * 7 + y * 13) ^ (x * y)); }); },
        {} },
    { "ycc410_progressive_123x77", [] { return test::texturedPixels(123, 77); }, { 90, 4, 2, true } },
    { "ycc444_smaller_than_the_box_13x9", [] { return test::texturedPixels(13, 9); }, { 95, 1, 1 } },
};

struct RenderCase
{
    // Points into kFixtures, which lives as long as the program, so the cases can be copied
    // freely.
    const Fixture* fixture;
    int tag;
    QSize box;
};

void PrintTo(const RenderCase& c, std::ostream* os)
{
    *os << c.fixture->name << " tag " << c.tag << " box " << c.box.width() << "x" << c.box.height();
}

std::vector<RenderCase> renderCases()
{
    // Five fixtures, eight tags and two boxes give 80 cases. The smaller box shrinks all fixtures
    // but the 13x9 one; in the larger one just the 301x203 picture is shrunk and the rest keep
    // their size.
    std::vector<RenderCase> cases;
    for (const Fixture& fixture : kFixtures) {
        for (int tag = 1; tag <= 8; ++tag) {
            for (const QSize box : { QSize(40, 30), QSize(200, 200) })
                cases.push_back({ &fixture, tag, box });
        }
    }
    return cases;
}

class UprightRenderingTest : public ::testing::TestWithParam<RenderCase>
{
};

TEST_P(UprightRenderingTest, EqualsTheTurnedWholePictureSampled)
{
    const RenderCase& c = GetParam();
    const QByteArray jpeg
        = test::withApp1(test::encodeJpeg(c.fixture->pixels(), c.fixture->settings), orientationExif(c.tag));
    test::SandBoxDir sandbox;
    sandbox.writeFile(QStringLiteral("p.jpg"), jpeg);
    const auto picture = loadPicture(sandbox.filePath(QStringLiteral("p.jpg")), OrientationReading::FromExif);
    ASSERT_TRUE(picture);

    // The plain way: every row decoded, the whole picture turned, then fitted and sampled.
    const Raster upright = standingUpright(test::decodeWholePicture(jpeg), c.tag);
    // Checked with ASSERT because the box is fitted to this size. The fit must use the upright
    // sides: 301x203 is limited by its width in a 40x30 box, but turned to 203x301 it is limited
    // by its height.
    ASSERT_EQ(picture->uprightSize(), QSize(upright.width, upright.height));
    const QSize size = FitInBox(upright.width, upright.height, c.box.width(), c.box.height());
    const Raster expected = test::sampledThumbnail(upright, size.width(), size.height());

    // Leaving out rows is allowed to save work but not to change a pixel, so both ways are held to
    // the same reference.
    for (const RowReading reading : { RowReading::SkipUnusedRows, RowReading::DecodeEveryRow }) {
        const auto thumbnail = renderThumbnail(*picture, size.width(), size.height(), reading);
        ASSERT_TRUE(thumbnail);
        ASSERT_EQ(thumbnail->width, expected.width);
        ASSERT_EQ(thumbnail->height, expected.height);
        // Compared inside EXPECT_TRUE so that a mismatch does not print two whole pixel buffers.
        EXPECT_TRUE(thumbnail->rgb == expected.rgb) << "rows skipped: " << (reading == RowReading::SkipUnusedRows);
        EXPECT_EQ(encodeThumbnail(*thumbnail), encodeThumbnail(expected));
    }
}

INSTANTIATE_TEST_SUITE_P(EveryTag, UprightRenderingTest, ::testing::ValuesIn(renderCases()),
    [](const ::testing::TestParamInfo<RenderCase>& info) {
        // Only the box width enters the name, so the boxes in renderCases() need different widths
        // to keep the names unique.
        return std::string(info.param.fixture->name) + "_tag" + std::to_string(info.param.tag) + "_box"
            + std::to_string(info.param.box.width());
    });

// A scene of four coloured quarters, stored the way a camera held in each of the eight ways
// stores it: the thumbnail shows the scene as it was, whatever the camera did.
TEST(UprightRendering, ShowsTheSceneTheCameraSaw)
{
    const test::Rgb red { 230, 20, 20 }, green { 20, 200, 20 }, blue { 20, 20, 230 }, white { 250, 250, 250 };
    const test::Pixels scene = test::rgbPixels(
        64, 48, [&](int x, int y) { return y < 24 ? (x < 32 ? red : green) : (x < 32 ? blue : white); });
    for (int tag = 1; tag <= 8; ++tag) {
        SCOPED_TRACE(tag);
        const test::Pixels stored = pixelsOf(storedByCamera(rasterOf(scene), tag));
        // With 1 and 1 the chroma is not subsampled, which keeps the colours from running into
        // each other where the quarters meet.
        const QByteArray jpeg = test::withApp1(test::encodeJpeg(stored, { 95, 1, 1 }), orientationExif(tag));
        test::SandBoxDir sandbox;
        sandbox.writeFile(QStringLiteral("p.jpg"), jpeg);
        const auto picture = loadPicture(sandbox.filePath(QStringLiteral("p.jpg")), OrientationReading::FromExif);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->uprightSize(), QSize(64, 48));
        const auto thumbnail = renderThumbnail(*picture, 32, 24);
        ASSERT_TRUE(thumbnail);
        // The tolerance of 30 absorbs the JPEG loss and still separates the colours, since two of
        // them differ by at least 210 in some channel.
        const auto near = [&](int x, int y, const test::Rgb& colour) {
            const std::uint8_t* p = thumbnail->row(y) + x * 3;
            return std::abs(p[0] - colour.r) < 30 && std::abs(p[1] - colour.g) < 30 && std::abs(p[2] - colour.b) < 30;
        };
        // The thumbnail is half the scene's size, so its quarters are 16x12 and these four points
        // are their centres, far from the borders.
        EXPECT_TRUE(near(8, 6, red));
        EXPECT_TRUE(near(24, 6, green));
        EXPECT_TRUE(near(8, 18, blue));
        EXPECT_TRUE(near(24, 18, white));
    }
}

// Read with the tag ignored, value 1 or no tag at all, a picture draws exactly as before.
TEST(UprightRendering, AsStoredIsTheStoredPictureSampled)
{
    const QByteArray plain = test::encodeJpeg(test::texturedPixels(157, 99), { 95, 2, 1 });
    // 40x25 is passed directly, without FitInBox, so this test depends on sampling alone.
    const Raster expected = test::sampledThumbnail(test::decodeWholePicture(plain), 40, 25);
    test::SandBoxDir sandbox;
    const struct
    {
        const char* name;
        QByteArray jpeg;
        OrientationReading reading;
    } cases[] = {
        { "no tag", plain, OrientationReading::FromExif },
        { "value 1", test::withApp1(plain, orientationExif(1)), OrientationReading::FromExif },
        { "tag ignored", test::withApp1(plain, orientationExif(6)), OrientationReading::Ignore },
        { "value 9", test::withApp1(plain, orientationExif(9)), OrientationReading::FromExif },
    };
    // The cases share one file, rewritten before each load. If the 6 in the ignored case were
    // obeyed, the size would come out as 99x157.
    for (const auto& c : cases) {
        sandbox.writeFile(QStringLiteral("p.jpg"), c.jpeg);
        const auto picture = loadPicture(sandbox.filePath(QStringLiteral("p.jpg")), c.reading);
        ASSERT_TRUE(picture) << c.name;
        EXPECT_EQ(picture->uprightSize(), QSize(157, 99)) << c.name;
        const auto thumbnail = renderThumbnail(*picture, 40, 25);
        ASSERT_TRUE(thumbnail) << c.name;
        EXPECT_TRUE(thumbnail->rgb == expected.rgb) << c.name;
    }
}

} // namespace
} // namespace orvinet
