/*
 * Checks thumbnail encoding and saving by running real JPEG bytes and real files through them.
 * Synthetic rasters go through encodeThumbnail, and the result is either parsed for its markers
 * and tables or decoded again and compared with the input. The saving tests call
 * writeThumbnailFile inside a sandbox directory local to the test, then compare the bytes on disk
 * and, on failure, the Error message. The parameterised part aims the target at the source picture
 * through different path spellings and expects a refusal that leaves the picture unchanged.
 */
#include <cstddef>
#include <cstdio>
#include <ostream>
#include <string>

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include <jpeglib.h>

#include "imaging/jpegcodec.h"
#include "filesizelimit.h"
#include "jpegfixtures.h"
#include "qtprinters.h"
#include "sandboxdir.h"
#include "base/error.h"

namespace orvinet {
namespace {

// Red rises with x and green with y while blue stays at 90, so swapped axes or channels would show
// up after decoding. Integer division keeps the ramps below 255: at width 160 the last column gets
// 159 * 255 / 160 = 253. A zero width or height never reaches the divisions, because the loop
// bodies don't run.
Raster gradientRaster(int width, int height)
{
    Raster raster;
    raster.width = width;
    raster.height = height;
    // The cast makes the whole product size_t arithmetic, so large dimensions don't overflow int.
    raster.rgb.resize(std::size_t(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = raster.row(y) + x * 3;
            p[0] = std::uint8_t(x * 255 / width);
            p[1] = std::uint8_t(y * 255 / height);
            p[2] = 90;
        }
    }
    return raster;
}

TEST(EncodeThumbnail, WritesBaselineJfifAtQuality90WithNothingElse)
{
    const test::JpegFacts facts = test::inspectJpeg(encodeThumbnail(gradientRaster(160, 106)));
    ASSERT_TRUE(facts.valid);
    EXPECT_EQ(facts.width, 160);
    EXPECT_EQ(facts.height, 106);
    EXPECT_TRUE(facts.sawJfif);
    EXPECT_FALSE(facts.progressive);
    EXPECT_FALSE(facts.arithmetic);
    EXPECT_EQ(facts.restartInterval, 0);
    EXPECT_EQ(facts.components, 3);
    EXPECT_EQ(facts.colorSpace, int(JCS_YCbCr));
    // Luma is sampled 2x2 against 1x1 for both chroma components, so one chroma sample covers four
    // pixels.
    EXPECT_EQ(facts.sampling, (std::vector<std::pair<int, int>> { { 2, 2 }, { 1, 1 }, { 1, 1 } }));
    EXPECT_EQ(facts.quantTables, test::libjpegQuantTables(90));
    // SOI is not listed: the markers start with the JFIF APP0, the frame is baseline (SOF0), and
    // there is no other application marker, no comment and no restart interval.
    ASSERT_FALSE(facts.markers.isEmpty());
    EXPECT_EQ(facts.markers.first(), 0xE0);
    EXPECT_EQ(facts.markers.count(0xE0), 1);
    EXPECT_EQ(facts.markers.count(0xC0), 1);
    for (const int marker : facts.markers) {
        EXPECT_FALSE(marker > 0xE0 && marker <= 0xEF) << "APP" << (marker - 0xE0);
        EXPECT_NE(marker, 0xFE) << "COM";
        EXPECT_NE(marker, 0xDD) << "DRI";
        // C4, C8 and CC lie within the SOF number range but are not frame headers (C4 defines
        // Huffman tables, which a baseline file needs), so they are let through.
        EXPECT_FALSE(marker >= 0xC1 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
            << "SOF" << (marker - 0xC0);
    }
}

TEST(EncodeThumbnail, KeepsThePicture)
{
    const Raster raster = gradientRaster(160, 120);
    const Raster decoded = test::decodeWholePicture(encodeThumbnail(raster));
    ASSERT_EQ(decoded.width, 160);
    ASSERT_EQ(decoded.height, 120);
    // The size assertions above must come first, since this loop indexes the decoded bytes by the
    // source's length. JPEG is lossy, so each byte may be off by up to 6.
    for (std::size_t i = 0; i < raster.rgb.size(); ++i)
        ASSERT_NEAR(decoded.rgb[i], raster.rgb[i], 6) << "byte " << i;
}

TEST(EncodeThumbnail, AGreyscaleSourceGivesAColourFileWithNeutralChroma)
{
    // The pattern wraps at 256, for example x = 100, y = 10 gives 350 % 256 = 94, which mixes
    // smooth ramps with sharp edges.
    const test::Pixels grey
        = test::greyPixels(200, 150, [](int x, int y) { return std::uint8_t((x * 3 + y * 5) % 256); });
    const LoadedPicture picture { test::encodeJpeg(grey), 200, 150, nullptr };
    const std::optional<Raster> thumbnail = renderThumbnail(picture, 160, 120);
    ASSERT_TRUE(thumbnail.has_value());
    const QByteArray jpeg = encodeThumbnail(*thumbnail);
    const test::JpegFacts facts = test::inspectJpeg(jpeg);
    EXPECT_EQ(facts.components, 3);
    EXPECT_EQ(facts.colorSpace, int(JCS_YCbCr));
    const Raster decoded = test::decodeWholePicture(jpeg);
    for (std::size_t i = 0; i < decoded.rgb.size(); i += 3) {
        // Neutral chroma means R, G and B agree; a difference of 1 between neighbouring channels
        // leaves room for rounding in the colour conversion.
        ASSERT_NEAR(decoded.rgb[i], decoded.rgb[i + 1], 1) << "pixel " << i / 3;
        ASSERT_NEAR(decoded.rgb[i + 1], decoded.rgb[i + 2], 1) << "pixel " << i / 3;
    }
}

TEST(EncodeThumbnail, AnEmptyRasterRaisesTheEncoderError)
{
    EXPECT_THROW(encodeThumbnail(Raster()), Error);
}

TEST(SaveThumbnail, ReplacesAnExistingFileWhole)
{
    const test::SandBoxDir sandbox;
    // The old file is longer than even the raw raster (160 * 120 * 3 = 57600 bytes), so a tail
    // left behind by overwriting in place would break the comparison below.
    sandbox.writeFile(QStringLiteral("tn_a.jpg"), QByteArray(100000, 'x'));
    const Raster raster = gradientRaster(160, 120);
    writeThumbnailFile(raster, sandbox.filePath(QStringLiteral("tn_a.jpg")), sandbox.filePath(QStringLiteral("a.jpg")));
    EXPECT_EQ(sandbox.readFile(QStringLiteral("tn_a.jpg")), encodeThumbnail(raster));
    // Hidden files are listed too, so a leftover temporary file would fail the test.
    EXPECT_EQ(QDir(sandbox.path()).entryList(QDir::Files | QDir::Hidden), QStringList { QStringLiteral("tn_a.jpg") });
}

TEST(SaveThumbnail, AFileThatCannotBeCreatedRaisesTheCreationError)
{
    const test::SandBoxDir sandbox;
    // A regular file stands where the target's parent folder should be, so creation fails whatever
    // permissions the test runs with.
    sandbox.writeFile(QStringLiteral("plainfile"), "not a folder");
    const QString path = sandbox.filePath(QStringLiteral("plainfile/tn_a.jpg"));
    try {
        writeThumbnailFile(gradientRaster(16, 16), path, sandbox.filePath(QStringLiteral("a.jpg")));
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(error.message(), cannotCreateFileError(path).message());
    }
}

TEST(SaveThumbnail, AFailedWriteLeavesTheOldThumbnailAndRaisesTheWriteError)
{
    const test::SandBoxDir sandbox;
    const QByteArray old(1000, 'o');
    sandbox.writeFile(QStringLiteral("tn_a.jpg"), old);
    const QString path = sandbox.filePath(QStringLiteral("tn_a.jpg"));
    const Raster raster = gradientRaster(200, 200);
    // Guards the setup: a thumbnail that fitted in 2048 bytes would never hit the limit.
    ASSERT_GT(encodeThumbnail(raster).size(), 2048);
    try {
        // Scoped to the try block, so the limit object is destroyed before the handler and the
        // checks after it run. The 1000-byte old file is written before it exists.
        const test::FileSizeLimit limit(2048);
        ASSERT_TRUE(limit.active());
        writeThumbnailFile(raster, path, sandbox.filePath(QStringLiteral("a.jpg")));
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(error.message(), cannotWriteFileError(path).message());
    }
    EXPECT_EQ(sandbox.readFile(QStringLiteral("tn_a.jpg")), old);
    EXPECT_EQ(QDir(sandbox.path()).entryList(QDir::Files | QDir::Hidden), QStringList { QStringLiteral("tn_a.jpg") });
}

// --- Never over its own picture ----------------------------------------------------------------

struct SpellingCase
{
    // Becomes part of the googletest test name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    // The target path for the picture <sandbox>/pictures/a.jpg.
    QString (*target)(const test::SandBoxDir& sandbox);
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// SpellingCase.
void PrintTo(const SpellingCase& spelling, std::ostream* os)
{
    *os << spelling.name;
}

// The targets are functions because each test has its own sandbox path, and the symlink cases also
// create their links there when called. The pictures folder must therefore exist first.
const SpellingCase kSpellings[] = {
    { "same_path", [](const test::SandBoxDir& s) { return s.filePath(QStringLiteral("pictures/a.jpg")); } },
    { "dot_folder", [](const test::SandBoxDir& s) { return s.filePath(QStringLiteral("pictures/./a.jpg")); } },
    { "dot_dot", [](const test::SandBoxDir& s) { return s.filePath(QStringLiteral("pictures/../pictures/a.jpg")); } },
    { "doubled_separator", [](const test::SandBoxDir& s) { return s.filePath(QStringLiteral("pictures//a.jpg")); } },
    { "trailing_separator", [](const test::SandBoxDir& s) { return s.filePath(QStringLiteral("pictures/a.jpg/")); } },
    { "symlinked_folder",
        [](const test::SandBoxDir& s) {
            QFile::link(s.filePath(QStringLiteral("pictures")), s.filePath(QStringLiteral("linked")));
            return s.filePath(QStringLiteral("linked/a.jpg"));
        } },
    { "symlinked_folder_then_dot_dot",
        [](const test::SandBoxDir& s) {
            s.makeDir(QStringLiteral("pictures/sub"));
            QFile::link(s.filePath(QStringLiteral("pictures/sub")), s.filePath(QStringLiteral("sublink")));
            // The system follows sublink to pictures/sub before applying "..", which lands on
            // pictures/a.jpg. Collapsing the text alone would give a.jpg in the sandbox root, a
            // different path, and miss the match.
            return s.filePath(QStringLiteral("sublink/../a.jpg"));
        } },
};

class SourceAsTarget : public ::testing::TestWithParam<SpellingCase>
{
};

TEST_P(SourceAsTarget, IsRefusedAndThePictureKept)
{
    const test::SandBoxDir sandbox;
    sandbox.makeDir(QStringLiteral("pictures"));
    const QByteArray original = test::encodeJpeg(test::texturedPixels(64, 48));
    sandbox.writeFile(QStringLiteral("pictures/a.jpg"), original);
    const QString target = GetParam().target(sandbox);
    try {
        writeThumbnailFile(gradientRaster(16, 16), target, sandbox.filePath(QStringLiteral("pictures/a.jpg")));
        FAIL() << "no error";
    } catch (const Error& error) {
        // The message must carry the target as the caller spelled it, not a resolved form.
        EXPECT_TRUE(error.message().contains(target)) << error.message().toStdString();
    }
    EXPECT_EQ(sandbox.readFile(QStringLiteral("pictures/a.jpg")), original);
}

TEST_P(SourceAsTarget, IsRefusedWhateverTheSourcePathLooksLike)
{
    const test::SandBoxDir sandbox;
    sandbox.makeDir(QStringLiteral("pictures"));
    const QByteArray original = test::encodeJpeg(test::texturedPixels(64, 48));
    sandbox.writeFile(QStringLiteral("pictures/a.jpg"), original);
    // Now the source is reached through a link as well, so comparing the target with the source
    // path as written cannot detect the match. The link name differs from those the spelling cases
    // create.
    QFile::link(sandbox.filePath(QStringLiteral("pictures")), sandbox.filePath(QStringLiteral("elsewhere")));
    const QString target = GetParam().target(sandbox);
    EXPECT_THROW(
        writeThumbnailFile(gradientRaster(16, 16), target, sandbox.filePath(QStringLiteral("elsewhere/./a.jpg"))),
        Error);
    EXPECT_EQ(sandbox.readFile(QStringLiteral("pictures/a.jpg")), original);
}

// Runs both tests for each of the seven spellings, 14 in all, with names ending in the spelling,
// such as IsRefusedAndThePictureKept/dot_dot.
INSTANTIATE_TEST_SUITE_P(Spellings, SourceAsTarget, ::testing::ValuesIn(kSpellings),
    [](const ::testing::TestParamInfo<SpellingCase>& info) { return std::string(info.param.name); });

// The counterpart to the refusals: sharing the picture's folder, even through a "./" spelling,
// must not count as being the same file.
TEST(SaveThumbnail, WritesBesideItsPictureInTheSameFolder)
{
    const test::SandBoxDir sandbox;
    sandbox.makeDir(QStringLiteral("pictures"));
    const QByteArray original = test::encodeJpeg(test::texturedPixels(64, 48));
    sandbox.writeFile(QStringLiteral("pictures/a.jpg"), original);
    const Raster raster = gradientRaster(16, 16);
    writeThumbnailFile(raster, sandbox.filePath(QStringLiteral("pictures/./tn_a.jpg")),
        sandbox.filePath(QStringLiteral("pictures/a.jpg")));
    EXPECT_EQ(sandbox.readFile(QStringLiteral("pictures/tn_a.jpg")), encodeThumbnail(raster));
    EXPECT_EQ(sandbox.readFile(QStringLiteral("pictures/a.jpg")), original);
}

} // namespace
} // namespace orvinet
