#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <ostream>
#include <functional>
#include <string>
#include <vector>

#include <QFile>

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
// From AddressSanitizer's allocator interface (GCC does not install the header).
extern "C" int __sanitizer_install_malloc_and_free_hooks(
    void (*mallocHook)(const volatile void*, std::size_t), void (*freeHook)(const volatile void*));
#endif

#include "imaging/jpegcodec.h"
#include "imaging/jpegdecoder.h"
#include "imaging/jpegdecompressor.h"
#include "imaging/picturerendering.h"
#include "imaging/sampledblocks.h"
#include "imaging/thumbnailgeometry.h"
#include "jpegfixtures.h"
#include "sandboxdir.h"

namespace orvinet {

void PrintTo(PictureFault fault, std::ostream* os)
{
    *os << "PictureFault " << int(fault);
}

namespace {

using test::encodeJpeg;
using test::JpegSettings;
using test::Rgb;

Rgb pixelAt(const Raster& raster, int x, int y)
{
    const std::uint8_t* p = raster.row(y) + x * 3;
    return Rgb { p[0], p[1], p[2] };
}

::testing::AssertionResult isNear(const Rgb& actual, const Rgb& expected, int tolerance)
{
    const auto off = [tolerance](int a, int b) { return std::abs(a - b) > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b)) {
        return ::testing::AssertionFailure()
            << "(" << int(actual.r) << "," << int(actual.g) << "," << int(actual.b) << ") is not within " << tolerance
            << " of (" << int(expected.r) << "," << int(expected.g) << "," << int(expected.b) << ")";
    }
    return ::testing::AssertionSuccess();
}

LoadedPicture pictureOf(const QByteArray& jpeg)
{
    const test::JpegFacts facts = test::inspectJpeg(jpeg);
    return LoadedPicture { jpeg, facts.width, facts.height, nullptr };
}

// --- What loads, what draws -------------------------------------------------------------------

enum class Outcome { LoadFailure, DrawFailure, Thumbnail };

struct FailureCase
{
    const char* name;
    QByteArray (*bytes)();
    Outcome outcome;
    PictureFault fault; // what the rendering says of it
};

void PrintTo(const FailureCase& failure, std::ostream* os)
{
    *os << failure.name;
}

QByteArray smallBaseline()
{
    return encodeJpeg(test::texturedPixels(64, 48));
}

QByteArray withoutSegment(const QByteArray& jpeg, char marker)
{
    const qsizetype at = jpeg.indexOf(QByteArray("\xFF") + marker);
    const int length = std::uint8_t(jpeg[at + 2]) << 8 | std::uint8_t(jpeg[at + 3]);
    return jpeg.left(at) + jpeg.mid(at + 2 + length);
}

const FailureCase kFailureCases[] = {
    { "text_named_jpg", [] { return QByteArray("This is not a JPEG file.\nJust some text with a .jpg name.\n"); },
        Outcome::LoadFailure, PictureFault::NotJpeg },
    { "one_byte", [] { return QByteArray("\xFF"); }, Outcome::LoadFailure, PictureFault::NotJpeg },
    // An empty file has no header to refuse, so it loads, and then there is nothing to draw.
    { "empty_file", [] { return QByteArray(); }, Outcome::DrawFailure, PictureFault::Empty },
    { "cut_inside_header", [] { return smallBaseline().left(100); }, Outcome::LoadFailure,
        PictureFault::HeaderCutShort },
    { "header_claims_zero_rows", [] { return test::withClaimedSize(smallBaseline(), 64, 0); }, Outcome::LoadFailure,
        PictureFault::DamagedHeader },
    { "header_beyond_libjpeg_limit", [] { return test::withClaimedSize(smallBaseline(), 65535, 65535); },
        Outcome::LoadFailure, PictureFault::TooLarge },
    { "whole_baseline", [] { return smallBaseline(); }, Outcome::Thumbnail, PictureFault::None },
    { "truncated_after_sos", [] { return test::cutShortAfterScanStart(smallBaseline(), 0.4); }, Outcome::Thumbnail,
        PictureFault::CutShort },
    { "truncated_progressive",
        [] {
            return test::cutShortAfterScanStart(encodeJpeg(test::texturedPixels(64, 48), { .progressive = true }), 0.5);
        },
        Outcome::Thumbnail, PictureFault::CutShort },
    { "truncated_grey",
        [] {
            return test::cutShortAfterScanStart(
                encodeJpeg(test::greyPixels(64, 48, [](int x, int) { return x; })), 0.4);
        },
        Outcome::Thumbnail, PictureFault::CutShort },
    // Tables are checked when decoding starts, after the header has loaded.
    { "missing_quant_table", [] { return withoutSegment(smallBaseline(), '\xDB'); }, Outcome::DrawFailure,
        PictureFault::DamagedData },
    { "huge_header_no_data",
        [] { return test::withClaimedSize(test::cutShortAfterScanStart(smallBaseline(), 0), 65500, 65500); },
        Outcome::DrawFailure, PictureFault::TooLarge },
    { "cmyk_adobe",
        [] {
            return encodeJpeg(test::cmykPixels(40, 30, [](int, int) {
                return std::array<std::uint8_t, 4> { 10, 200, 30, 40 };
            }));
        },
        Outcome::Thumbnail, PictureFault::None },
};

class FailureClassification : public ::testing::TestWithParam<FailureCase>
{
};

TEST_P(FailureClassification, MatchesTheFailureTable)
{
    const test::SandBoxDir sandbox;
    sandbox.writeFile(QStringLiteral("picture.jpg"), GetParam().bytes());
    PictureFault loadFault = PictureFault::None;
    const std::optional<LoadedPicture> picture = loadPicture(sandbox.filePath(QStringLiteral("picture.jpg")),
        OrientationReading::Ignore, ColourProfileReading::Ignore, &loadFault);
    if (GetParam().outcome == Outcome::LoadFailure) {
        EXPECT_FALSE(picture.has_value());
        EXPECT_EQ(loadFault, GetParam().fault);
        return;
    }
    ASSERT_TRUE(picture.has_value());
    const QSize size = FitInBox(picture->width, picture->height, 160, 120);
    PictureFault fault = PictureFault::Missing;
    const std::optional<Raster> thumbnail = renderThumbnail(*picture, size.width(), size.height(), {}, &fault);
    EXPECT_EQ(thumbnail.has_value(), GetParam().outcome == Outcome::Thumbnail);
    EXPECT_EQ(fault, GetParam().fault);
}

// The rendering carries the reason out, from the file as from the decoder.
TEST_P(FailureClassification, TheRenderingSaysWhy)
{
    const test::SandBoxDir sandbox;
    sandbox.writeFile(QStringLiteral("picture.jpg"), GetParam().bytes());
    const RenderedPicture rendered
        = renderPicture(sandbox.filePath(QStringLiteral("picture.jpg")), RenderOptions { .box = QSize(160, 120) });
    EXPECT_EQ(rendered.rendered(), GetParam().outcome == Outcome::Thumbnail);
    EXPECT_EQ(rendered.fault, GetParam().fault);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FailureClassification, ::testing::ValuesIn(kFailureCases),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST(LoadPicture, AMissingFileIsALoadFailure)
{
    const test::SandBoxDir sandbox;
    PictureFault fault = PictureFault::None;
    EXPECT_FALSE(loadPicture(sandbox.filePath(QStringLiteral("nowhere.jpg")), OrientationReading::Ignore,
        ColourProfileReading::Ignore, &fault)
                     .has_value());
    EXPECT_EQ(fault, PictureFault::Missing);
    // A folder where the file was opens, but cannot be read as one.
    sandbox.makeDir(QStringLiteral("folder.jpg"));
    EXPECT_FALSE(loadPicture(sandbox.filePath(QStringLiteral("folder.jpg")), OrientationReading::Ignore,
        ColourProfileReading::Ignore, &fault)
                     .has_value());
    EXPECT_EQ(fault, PictureFault::Unreadable);
}

TEST(LoadPicture, KeepsTheFileOpenAndTheHeaderSize)
{
    const test::SandBoxDir sandbox;
    const QByteArray jpeg = encodeJpeg(test::texturedPixels(333, 97));
    sandbox.writeFile(QStringLiteral("a.jpg"), jpeg);
    const std::optional<LoadedPicture> picture = loadPicture(sandbox.filePath(QStringLiteral("a.jpg")));
    ASSERT_TRUE(picture.has_value());
    EXPECT_TRUE(picture->data.isEmpty());
    ASSERT_TRUE(picture->file);
    EXPECT_EQ(picture->file->size(), jpeg.size());
    EXPECT_EQ(picture->width, 333);
    EXPECT_EQ(picture->height, 97);
}

// Read as a stream, a picture draws exactly as it does from memory: complete or cut short, in
// every kind of file.
TEST(LoadPicture, AStreamDrawsTheSameThumbnailAsTheBytesInMemory)
{
    const test::Pixels pixels = test::texturedPixels(301, 203);
    const struct
    {
        const char* name;
        QByteArray jpeg;
    } files[] = {
        { "baseline", encodeJpeg(pixels) },
        { "progressive", encodeJpeg(pixels, { .progressive = true }) },
        { "progressive cut short", test::cutShortAfterScanStart(encodeJpeg(pixels, { .progressive = true }), 0.4) },
        { "baseline cut short", test::cutShortAfterScanStart(encodeJpeg(pixels), 0.5) },
        { "arithmetic with restarts", encodeJpeg(pixels, { .arithmetic = true, .restartRows = 2 }) },
        { "grey", encodeJpeg(test::greyPixels(301, 203, [](int x, int y) { return std::uint8_t(x ^ y); })) },
    };
    const test::SandBoxDir sandbox;
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        sandbox.writeFile(QStringLiteral("a.jpg"), file.jpeg);
        const std::optional<LoadedPicture> streamed = loadPicture(sandbox.filePath(QStringLiteral("a.jpg")));
        ASSERT_TRUE(streamed.has_value());
        const std::optional<Raster> fromStream = renderThumbnail(*streamed, 160, 107);
        const std::optional<Raster> fromMemory = renderThumbnail(pictureOf(file.jpeg), 160, 107);
        ASSERT_TRUE(fromStream.has_value());
        ASSERT_TRUE(fromMemory.has_value());
        EXPECT_EQ(fromStream->rgb, fromMemory->rgb);
        // Rendering again starts from the top of the file.
        const std::optional<Raster> again = renderThumbnail(*streamed, 160, 107);
        ASSERT_TRUE(again.has_value());
        EXPECT_EQ(again->rgb, fromMemory->rgb);
    }
}

TEST(RenderThumbnail, SizesBelowOnePixelAreDrawFailures)
{
    const LoadedPicture picture = pictureOf(smallBaseline());
    EXPECT_FALSE(renderThumbnail(picture, 0, 10).has_value());
    EXPECT_FALSE(renderThumbnail(picture, 10, 0).has_value());
    EXPECT_FALSE(renderThumbnail(picture, -1, 10).has_value());
}

// --- What the thumbnail shows -----------------------------------------------------------------

TEST(RenderThumbnail, ASolidPictureGivesASolidThumbnail)
{
    const Rgb colour { 200, 40, 90 };
    const LoadedPicture picture = pictureOf(encodeJpeg(test::rgbPixels(320, 240, [&](int, int) { return colour; })));
    const std::optional<Raster> thumbnail = renderThumbnail(picture, 160, 120);
    ASSERT_TRUE(thumbnail.has_value());
    ASSERT_EQ(thumbnail->width, 160);
    ASSERT_EQ(thumbnail->height, 120);
    for (int y = 0; y < 120; ++y) {
        for (int x = 0; x < 160; ++x)
            ASSERT_TRUE(isNear(pixelAt(*thumbnail, x, y), colour, 3)) << "at " << x << "," << y;
    }
}

TEST(RenderThumbnail, EachThumbnailPixelTakesTheSourcePixelUnderItsCentre)
{
    // 10 x 6 solid blocks of 8 x 8 pixels, each its own colour, in a 4:4:4 file: every block
    // decodes to its colour. 7 x 5 thumbnail pixels centred at source columns 5, 17, 28, 40, 51, 62,
    // 74 and rows 4, 14, 24, 33, 43 show blocks 0, 2, 3, 5, 6, 7, 9 across and 0, 1, 3, 4, 5 down; a
    // rule that takes each pixel's left or top edge instead would show other blocks.
    const auto blockColour = [](int bx, int by) {
        return Rgb { std::uint8_t(20 + 22 * bx), std::uint8_t(20 + 40 * by), std::uint8_t(240 - 10 * bx - 15 * by) };
    };
    const QByteArray jpeg = encodeJpeg(test::rgbPixels(80, 48, [&](int x, int y) { return blockColour(x / 8, y / 8); }),
        { .quality = 100, .lumaH = 1, .lumaV = 1 });
    const std::optional<Raster> thumbnail = renderThumbnail(pictureOf(jpeg), 7, 5);
    ASSERT_TRUE(thumbnail.has_value());
    const int blockColumn[] = { 0, 2, 3, 5, 6, 7, 9 };
    const int blockRow[] = { 0, 1, 3, 4, 5 };
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 7; ++x) {
            EXPECT_TRUE(isNear(pixelAt(*thumbnail, x, y), blockColour(blockColumn[x], blockRow[y]), 2))
                << "at " << x << "," << y;
        }
    }
}

TEST(RenderThumbnail, GreyscaleComesThroughDitheredGreyLevels)
{
    const LoadedPicture picture = pictureOf(encodeJpeg(test::greyPixels(200, 150, [](int, int) { return 100; })));
    const std::optional<Raster> thumbnail = renderThumbnail(picture, 160, 120);
    ASSERT_TRUE(thumbnail.has_value());
    for (int y = 0; y < 120; ++y) {
        for (int x = 0; x < 160; ++x) {
            const Rgb pixel = pixelAt(*thumbnail, x, y);
            ASSERT_TRUE(pixel.r == pixel.g && pixel.g == pixel.b) << "at " << x << "," << y;
            ASSERT_TRUE(isNear(pixel, Rgb { 100, 100, 100 }, 2)) << "at " << x << "," << y;
        }
    }
}

// The own dithering of greyscale rows gives libjpeg's quantizer's bytes: every value, the error
// carried along each row in both directions and into the next, clamping at black and white, and
// rows of one, two and three pixels.
TEST(RenderThumbnail, OwnGreyDitheringGivesLibjpegsLevels)
{
    struct Pattern
    {
        const char* name;
        std::function<std::uint8_t(int x, int y)> levelAt;
    };
    const Pattern patterns[] = {
        { "every value", [](int x, int y) { return std::uint8_t(x + 7 * y); } },
        { "flat 128", [](int, int) { return std::uint8_t(128); } },
        { "noise", [](int x, int y) { return std::uint8_t((x * 2654435761u) ^ (y * 40503u) ^ (x * y)); } },
        { "near black and white", [](int x, int y) { return std::uint8_t((x + y) % 2 ? 254 + x % 2 : y % 3); } },
    };
    for (const Pattern& pattern : patterns) {
        for (const auto& [width, height] : { std::pair { 1, 5 }, { 2, 3 }, { 3, 40 }, { 64, 33 }, { 257, 19 } }) {
            SCOPED_TRACE(testing::Message() << pattern.name << " " << width << "x" << height);
            const LoadedPicture picture
                = pictureOf(encodeJpeg(test::greyPixels(width, height, pattern.levelAt), { .quality = 100 }));
            const std::optional<Raster> own = renderThumbnail(picture, width, height);
            const std::optional<Raster> library = renderThumbnail(picture, width, height, RowReading::DecodeEveryRow);
            ASSERT_TRUE(own.has_value() && library.has_value());
            EXPECT_TRUE(own->rgb == library->rgb);
        }
    }
}

TEST(RenderThumbnail, CmykBecomesRgbWithOrWithoutTheAdobeInversion)
{
    // Inks (C, M, Y, K): full magenta and yellow make red; half black halves it.
    const auto inks = [](int x, int) {
        return x < 16 ? std::array<std::uint8_t, 4> { 0, 255, 255, 0 }
                      : std::array<std::uint8_t, 4> { 0, 255, 255, 128 };
    };
    for (const bool adobe : { true, false }) {
        SCOPED_TRACE(adobe ? "Adobe inverted" : "plain");
        const QByteArray jpeg
            = encodeJpeg(test::cmykPixels(32, 16, inks), { .lumaH = 1, .lumaV = 1, .adobeCmyk = adobe });
        ASSERT_EQ(test::inspectJpeg(jpeg).components, 4);
        const std::optional<Raster> thumbnail = renderThumbnail(pictureOf(jpeg), 32, 16);
        ASSERT_TRUE(thumbnail.has_value());
        EXPECT_TRUE(isNear(pixelAt(*thumbnail, 4, 8), Rgb { 255, 0, 0 }, 3));
        EXPECT_TRUE(isNear(pixelAt(*thumbnail, 28, 8), Rgb { 127, 0, 0 }, 3));
    }
}

TEST(RenderThumbnail, APictureCutShortShowsGreyWhereTheDataEnds)
{
    const Rgb red { 220, 20, 20 };
    const QByteArray whole = encodeJpeg(test::rgbPixels(320, 240, [&](int, int) { return red; }));
    const std::optional<Raster> thumbnail
        = renderThumbnail(pictureOf(test::cutShortAfterScanStart(whole, 0.3)), 160, 120);
    ASSERT_TRUE(thumbnail.has_value());
    EXPECT_TRUE(isNear(pixelAt(*thumbnail, 80, 0), red, 3));
    for (int x = 0; x < 160; ++x)
        ASSERT_TRUE(isNear(pixelAt(*thumbnail, x, 119), Rgb { 128, 128, 128 }, 2)) << "at " << x;
}

// --- A huge header costs no memory ------------------------------------------------------------

#if defined(__SANITIZE_ADDRESS__)
std::atomic<std::size_t> largestAllocation { 0 };

void noteAllocation(const volatile void*, std::size_t size)
{
    std::size_t seen = largestAllocation.load();
    while (size > seen && !largestAllocation.compare_exchange_weak(seen, size)) { }
}

void noteFree(const volatile void*) { }
#endif

// The largest single allocation made while `work` runs; 0 when it cannot be watched.
template <typename Work> std::size_t largestAllocationDuring(Work work)
{
#if defined(__SANITIZE_ADDRESS__)
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(noteAllocation, noteFree) != 0;
    largestAllocation = 0;
    work();
    return installed ? largestAllocation.load() : 0;
#else
    work();
    return 0;
#endif
}

TEST(RenderThumbnail, AHugeHeaderIsADrawFailureWithoutAllocatingThePicture)
{
    const QByteArray baseline = test::cutShortAfterScanStart(smallBaseline(), 0);
    const QByteArray progressive = test::cutShortAfterScanStart(
        encodeJpeg(test::texturedPixels(64, 48), { .lumaH = 1, .lumaV = 1, .progressive = true }), 0);
    struct Claim
    {
        const char* name;
        QByteArray jpeg;
    };
    // 65500 squared is beyond any picture rendered; a progressive 4:4:4 file of 15000 squared is
    // within the pixel limit, but keeping its coefficients would take 1.35 gigabytes.
    const Claim claims[] = {
        { "baseline 65500x65500", test::withClaimedSize(baseline, 65500, 65500) },
        { "progressive 65500x65500", test::withClaimedSize(progressive, 65500, 65500) },
        { "progressive 15000x15000", test::withClaimedSize(progressive, 15000, 15000) },
    };
    for (const Claim& claim : claims) {
        SCOPED_TRACE(claim.name);
        const LoadedPicture picture = pictureOf(claim.jpeg);
        ASSERT_GE(picture.width, 15000);
        const QSize size = FitInBox(picture.width, picture.height, 160, 120);
        std::optional<Raster> thumbnail;
        const std::size_t largest
            = largestAllocationDuring([&] { thumbnail = renderThumbnail(picture, size.width(), size.height()); });
        EXPECT_FALSE(thumbnail.has_value());
        EXPECT_LT(largest, std::size_t(64) << 20);
    }
}

// --- A small file costs little, whatever it declares -------------------------------------------

// The file with `count` more scans of the first component's AC coefficients, each without data,
// before its end marker. libjpeg passes over every block of the component for each of them.
QByteArray withEmptyScans(const QByteArray& jpeg, int count)
{
    const QByteArray emptyScan = QByteArray::fromHex("FFDA0008010100013F00");
    QByteArray out = jpeg.chopped(2);
    for (int i = 0; i < count; ++i)
        out += emptyScan;
    return out + QByteArray::fromHex("FFD9");
}

struct CostCase
{
    const char* name;
    std::function<QByteArray()> jpeg;
    bool draws;
};

void PrintTo(const CostCase& c, std::ostream* os)
{
    *os << c.name;
}

int scanCount(const QByteArray& jpeg)
{
    return int(jpeg.count(QByteArrayView("\xFF\xDA")));
}

QByteArray smallProgressive(int lumaH = 2, int lumaV = 2)
{
    return encodeJpeg(test::texturedPixels(64, 48), { .lumaH = lumaH, .lumaV = lumaV, .progressive = true });
}

QByteArray smallCmykProgressive()
{
    return encodeJpeg(test::cmykPixels(64, 48,
                          [](int x, int y) {
                              return std::array<std::uint8_t, 4> { std::uint8_t(x), std::uint8_t(y), 30, 40 };
                          }),
        { .lumaH = 1, .lumaV = 1, .progressive = true });
}

class DecodingCost : public ::testing::TestWithParam<CostCase>
{
};

// A few kilobytes that declare a picture at the pixel limit used to take most of a gigabyte and
// seconds each; a file of thousands of empty scans, minutes. Such files are draw failures before
// anything large is allocated, while a photograph cut short within the bound still draws.
TEST_P(DecodingCost, IsInProportionToTheFile)
{
    const QByteArray jpeg = GetParam().jpeg();
    const LoadedPicture picture = pictureOf(jpeg);
    const QSize size = FitInBox(picture.width, picture.height, 160, 120);
    std::optional<Raster> thumbnail;
    const std::size_t largest
        = largestAllocationDuring([&] { thumbnail = renderThumbnail(picture, size.width(), size.height()); });
    EXPECT_EQ(thumbnail.has_value(), GetParam().draws);
    if (!GetParam().draws) {
        EXPECT_LT(largest, std::size_t(64) << 20);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, DecodingCost,
    ::testing::Values(
        CostCase { "Progressive16384Squared",
            [] { return test::withClaimedSize(test::cutShortAfterScanStart(smallProgressive(), 0.5), 16384, 16384); },
            false },
        CostCase { "Progressive444At16384x8000",
            [] { return test::withClaimedSize(smallProgressive(1, 1), 16384, 8000); }, false },
        CostCase { "CmykProgressive16384x8000",
            [] { return test::withClaimedSize(smallCmykProgressive(), 16384, 8000); }, false },
        CostCase { "ThousandsOfEmptyScans", [] { return withEmptyScans(smallProgressive(), 3000); }, false },
        CostCase { "OneScanTooMany",
            [] {
                const QByteArray jpeg = smallProgressive();
                return withEmptyScans(jpeg, kMaxScans + 1 - scanCount(jpeg));
            },
            false },
        CostCase { "AsManyScansAsAllowed",
            [] {
                const QByteArray jpeg = smallProgressive();
                return withEmptyScans(jpeg, kMaxScans - scanCount(jpeg));
            },
            true },
        // 32 MB of coefficients are in proportion, but 40 passes over them without data are not.
        CostCase { "EmptyScansOverALargePicture",
            [] {
                const QByteArray grey
                    = encodeJpeg(test::greyPixels(64, 48, [](int x, int y) { return std::uint8_t(x * y); }),
                        { .progressive = true });
                return withEmptyScans(test::withClaimedSize(grey, 4096, 4096), 40);
            },
            false },
        // 24 megapixels in 4:2:0 keep 72 MB of coefficients: within the bound however short the
        // file, so a photograph cut short after its first scan still draws.
        CostCase { "Progressive24MegapixelsCutShort",
            [] { return test::withClaimedSize(test::cutShortAfterScanStart(smallProgressive(), 0.5), 6000, 4000); },
            true }),
    [](const auto& info) { return std::string(info.param.name); });

// A picture file is read a buffer at a time, never whole: 32 MB of application data in front of
// the picture cost no allocation of that size.
TEST(LoadPicture, ReadsTheFileAsAStream)
{
    const QByteArray picture = smallBaseline();
    QByteArray padded = picture.left(2);
    const QByteArray padding = QByteArray::fromHex("FFEFFFFF") + QByteArray(0xFFFF - 2, 'x');
    while (padded.size() < (32 << 20))
        padded += padding;
    padded += picture.mid(2);
    const test::SandBoxDir sandbox;
    sandbox.writeFile(QStringLiteral("padded.jpg"), padded);
    std::optional<Raster> thumbnail;
    const std::size_t largest = largestAllocationDuring([&] {
        const std::optional<LoadedPicture> loaded = loadPicture(sandbox.filePath(QStringLiteral("padded.jpg")));
        ASSERT_TRUE(loaded.has_value());
        thumbnail = renderThumbnail(*loaded, loaded->width, loaded->height);
    });
    ASSERT_TRUE(thumbnail.has_value());
    EXPECT_EQ(thumbnail->rgb, renderThumbnail(pictureOf(picture), thumbnail->width, thumbnail->height)->rgb);
    EXPECT_LT(largest, std::size_t(1) << 20);
}

// A picture so long and thin that it fits to less than a pixel still gets its one-pixel row.
TEST(RenderThumbnail, AThinPictureGetsAThumbnailOnePixelHigh)
{
    const LoadedPicture picture = pictureOf(encodeJpeg(test::texturedPixels(2000, 10)));
    const QSize size = FitInBox(picture.width, picture.height, 160, 120);
    ASSERT_EQ(size, QSize(160, 1));
    const std::optional<Raster> thumbnail = renderThumbnail(picture, size.width(), size.height());
    ASSERT_TRUE(thumbnail.has_value());
    EXPECT_EQ(thumbnail->height, 1);
}

// --- Skipping rows changes nothing ------------------------------------------------------------

struct SamplingCase
{
    const char* name;
    JpegSettings settings;
    bool grey = false;
    double cutAt = 1.0;
};

void PrintTo(const SamplingCase& sampling, std::ostream* os)
{
    *os << sampling.name;
}

const SamplingCase kSamplingCases[] = {
    { "s444", { .lumaH = 1, .lumaV = 1 } },
    { "s422", { .lumaH = 2, .lumaV = 1 } },
    { "s420", { .lumaH = 2, .lumaV = 2 } },
    { "s440", { .lumaH = 1, .lumaV = 2 } },
    { "s411", { .lumaH = 4, .lumaV = 1 } },
    // libjpeg-turbo 2.1's jpeg_skip_scanlines gives wrong rows here when a skip starts inside a row group.
    { "s410_skip_inside_row_group", { .lumaH = 4, .lumaV = 2 } },
    // Row groups of four rows: lining a skip up with a row group must not run past the row wanted.
    { "s1x4_lining_up_runs_past_the_row", { .lumaH = 1, .lumaV = 4 } },
    { "progressive420", { .lumaH = 2, .lumaV = 2, .progressive = true } },
    { "progressive444", { .lumaH = 1, .lumaV = 1, .progressive = true } },
    { "progressive440", { .lumaH = 1, .lumaV = 2, .progressive = true } },
    { "progressive410", { .lumaH = 4, .lumaV = 2, .progressive = true } },
    { "arithmetic420", { .lumaH = 2, .lumaV = 2, .arithmetic = true } },
    { "arithmetic_progressive422", { .lumaH = 2, .lumaV = 1, .progressive = true, .arithmetic = true } },
    { "restart_every_row420", { .lumaH = 2, .lumaV = 2, .restartRows = 1 } },
    { "restart_every_row440", { .lumaH = 1, .lumaV = 2, .restartRows = 1 } },
    { "truncated420", { .lumaH = 2, .lumaV = 2 }, false, 0.6 },
    { "truncated_progressive420", { .lumaH = 2, .lumaV = 2, .progressive = true }, false, 0.6 },
    { "greyscale", {}, true },
    { "greyscale_progressive", { .progressive = true }, true },
};

class SkippingRows : public ::testing::TestWithParam<SamplingCase>
{
};

TEST_P(SkippingRows, GivesTheSameThumbnailAsAFullDecode)
{
    // Odd sizes, so neither side is a whole number of MCUs, and thumbnail heights that make the
    // gaps between the rows read start at every phase of a row group.
    const int width = 203;
    const int height = 1301;
    const SamplingCase& sampling = GetParam();
    QByteArray jpeg;
    if (sampling.grey) {
        const test::Pixels colour = test::texturedPixels(width, height);
        jpeg = encodeJpeg(
            test::greyPixels(width, height, [&](int x, int y) { return colour.at(x, y)[0]; }), sampling.settings);
    } else {
        jpeg = encodeJpeg(test::texturedPixels(width, height), sampling.settings);
    }
    if (sampling.cutAt < 1.0)
        jpeg = test::cutShortAfterScanStart(jpeg, sampling.cutAt);
    const LoadedPicture picture = pictureOf(jpeg);
    ASSERT_EQ(picture.height, height);
    const Raster whole = test::decodeWholePicture(jpeg);
    ASSERT_EQ(whole.height, height);

    for (const int newHeight : { 1, 2, 7, 13, 29, 40, 41, 77, 120, 161, 650 }) {
        SCOPED_TRACE(newHeight);
        const int newWidth = 31;
        const std::optional<Raster> thumbnail = renderThumbnail(picture, newWidth, newHeight);
        ASSERT_TRUE(thumbnail.has_value());
        const Raster expected = test::sampledThumbnail(whole, newWidth, newHeight);
        ASSERT_EQ(thumbnail->rgb.size(), expected.rgb.size());
        for (int y = 0; y < newHeight; ++y)
            ASSERT_TRUE(std::equal(thumbnail->row(y), thumbnail->row(y) + newWidth * 3, expected.row(y)))
                << "row " << y << " (source row " << nearestSourceIndex(y, height, newHeight) << ") differs";
        const std::optional<Raster> everyRow
            = renderThumbnail(picture, newWidth, newHeight, RowReading::DecodeEveryRow);
        ASSERT_TRUE(everyRow.has_value());
        ASSERT_TRUE(everyRow->rgb == expected.rgb);
    }
}

INSTANTIATE_TEST_SUITE_P(Samplings, SkippingRows, ::testing::ValuesIn(kSamplingCases),
    [](const ::testing::TestParamInfo<SamplingCase>& info) { return std::string(info.param.name); });

// --- Transforming only the blocks that sampled pixels read ----------------------------------------

// The whole picture as libjpeg writes its rows (plain grey for greyscale files), one byte per
// channel, with or without the blocks limited to those the given rows and columns read.
struct DecodedSamples
{
    bool limited = false;
    std::size_t intervalsPassedOver = 0;
    bool endedEarly = false;
    int width = 0;
    int channels = 0;
    std::vector<std::uint8_t> bytes;
    std::uint8_t at(int x, int y, int channel) const
    {
        return bytes[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * std::size_t(channels)
            + std::size_t(channel)];
    }
};

DecodedSamples decodeSamples(
    const QByteArray& jpeg, const std::vector<qint32>* rows = nullptr, const std::vector<qint32>* columns = nullptr)
{
    DecodedSamples decoded;
    const DecompressorPtr decompressor = decompressorWithHeader(jpeg);
    if (!decompressor) {
        ADD_FAILURE() << "no header";
        return decoded;
    }
    jpeg_decompress_struct& info = decompressor->info;
    chooseOutput(info, GreyLevels::Caller);
    if (!startDecompress(decompressor.get())) {
        ADD_FAILURE() << "cannot start";
        return decoded;
    }
    SampledBlocks blocks;
    if (rows)
        decoded.limited = blocks.install(decompressor.get(), *rows, *columns);
    decoded.width = int(info.output_width);
    decoded.channels = info.output_components;
    const std::size_t rowBytes = std::size_t(decoded.width) * std::size_t(decoded.channels);
    decoded.bytes.resize(rowBytes * info.output_height);
    while (info.output_scanline < info.output_height) {
        if (!readScanline(decompressor.get(), decoded.bytes.data() + rowBytes * info.output_scanline)) {
            ADD_FAILURE() << "cannot read row " << info.output_scanline;
            break;
        }
    }
    decoded.intervalsPassedOver = blocks.intervalsPassedOver();
    decoded.endedEarly = decompressor->trap.endedEarly;
    return decoded;
}

// Every pixel at a chosen row and column is the full decode's, next to the edges of blocks and MCUs
// and at the picture's; a pixel a block or more away from them is not decoded at all.
// Returns the limited decode.
DecodedSamples expectChosenPixelsExact(const QByteArray& jpeg, int width, int height, bool farPixelDiffers = true)
{
    // Few enough that each reads a neighbouring block of its own through the upsampling: row 16
    // and column 64 the one above and to the left, row 47 and column 127 the one below and to
    // the right, in every sampling here; the last row and column, and a column of the first MCU.
    const std::vector<qint32> rows { 16, 47, 90, height - 1 };
    const std::vector<qint32> columns { 5, 64, 127, width - 1 };
    const DecodedSamples whole = decodeSamples(jpeg);
    DecodedSamples limited = decodeSamples(jpeg, &rows, &columns);
    EXPECT_TRUE(limited.limited);
    EXPECT_EQ(limited.endedEarly, whole.endedEarly);
    if (limited.bytes.size() != whole.bytes.size()) {
        ADD_FAILURE() << "the decodes differ in size";
        return limited;
    }
    for (const qint32 y : rows) {
        for (const qint32 x : columns) {
            for (int channel = 0; channel < whole.channels; ++channel) {
                if (limited.at(x, y, channel) != whole.at(x, y, channel)) {
                    ADD_FAILURE() << "at " << x << "," << y << " channel " << channel;
                    return limited;
                }
            }
        }
    }
    if (farPixelDiffers) {
        int differing = 0;
        for (int channel = 0; channel < whole.channels; ++channel)
            differing += limited.at(170, 120, channel) != whole.at(170, 120, channel);
        EXPECT_GT(differing, 0) << "a block far from the chosen pixels was transformed";
    }
    return limited;
}

class SampledBlocksOnly : public ::testing::TestWithParam<SamplingCase>
{
};

TEST_P(SampledBlocksOnly, GiveTheChosenPixelsExactly)
{
    const int width = 203;
    const int height = 157;
    const SamplingCase& sampling = GetParam();
    const test::Pixels colour = test::texturedPixels(width, height);
    QByteArray jpeg = sampling.grey
        ? encodeJpeg(test::greyPixels(width, height, [&](int x, int y) { return colour.at(x, y)[0]; }),
              sampling.settings)
        : encodeJpeg(colour, sampling.settings);
    // Cut short later than the other test does, so that the far pixel still has data: the rows a
    // file lacks come out as the same grey the blocks left out are filled with.
    if (sampling.cutAt < 1.0)
        jpeg = test::cutShortAfterScanStart(jpeg, 0.9);
    expectChosenPixelsExact(jpeg, width, height);
}

INSTANTIATE_TEST_SUITE_P(Samplings, SampledBlocksOnly, ::testing::ValuesIn(kSamplingCases),
    [](const ::testing::TestParamInfo<SamplingCase>& info) { return std::string(info.param.name); });

TEST(SampledBlocks, GiveTheChosenPixelsOfACmykPictureExactly)
{
    const auto inks = [](int x, int y) {
        return std::array<std::uint8_t, 4> { std::uint8_t(x * 5 + y), std::uint8_t(y * 3), std::uint8_t((x * y) >> 3),
            std::uint8_t(x ^ y) };
    };
    expectChosenPixelsExact(encodeJpeg(test::cmykPixels(203, 157, inks), { .lumaH = 1, .lumaV = 1 }), 203, 157);
}

// The offsets of the restart markers in a file's scan.
std::vector<qsizetype> restartMarkers(const QByteArray& jpeg)
{
    std::vector<qsizetype> found;
    const qsizetype scan = jpeg.indexOf("\xFF\xDA");
    for (qsizetype i = scan + 2; i + 1 < jpeg.size(); ++i) {
        const auto next = std::uint8_t(jpeg[i + 1]);
        if (std::uint8_t(jpeg[i]) == 0xFF && next >= 0xD0 && next <= 0xD7)
            found.push_back(i);
    }
    return found;
}

// A restart interval on every MCU row: with the rows chosen, rows 4, 6, 7 and 8 of the ten are read
// by no chosen pixel, and their data is passed over. However the file is damaged around them
// (markers renumbered, missing, or found inside an interval, bytes between them, the file cut
// short among them), the rows read come out as a full decode gives them, and the decode ends
// early exactly when the full one does. (libjpeg resynchronises on misnumbered markers by what it
// read of the intervals around them.)
TEST(SampledBlocks, PassOverRestartIntervalsAsAFullDecodeReadsThem)
{
    const int width = 203;
    const int height = 157;
    const QByteArray jpeg = encodeJpeg(test::texturedPixels(width, height), { .restartRows = 1 });
    const std::vector<qsizetype> markers = restartMarkers(jpeg);
    ASSERT_EQ(markers.size(), 9u);
    // markers[k] closes interval k (MCU row k).
    const auto renumbered = [&](std::size_t k, int code) {
        QByteArray damaged = jpeg;
        damaged[markers[k] + 1] = char(code);
        return damaged;
    };
    const auto middleOf = [&](std::size_t k) {
        qsizetype at = (markers[k - 1] + markers[k]) / 2;
        while (std::uint8_t(jpeg[at - 1]) == 0xFF || std::uint8_t(jpeg[at]) == 0xFF || std::uint8_t(jpeg[at + 1]) == 0xFF)
            ++at;
        return at;
    };
    struct Damage
    {
        const char* name;
        QByteArray file;
    };
    const Damage damages[] = {
        { "whole", jpeg },
        { "closing marker of a passed-over interval renumbered", renumbered(4, 0xD6) },
        { "opening marker of a passed-over interval renumbered", renumbered(3, 0xD5) },
        // libjpeg then takes the interval for a missing one, and the next for this one's data.
        { "opening marker of a passed-over interval numbered as its closing one", renumbered(3, 0xD4) },
        { "marker between two passed-over intervals renumbered", renumbered(6, 0xD2) },
        { "marker between two passed-over intervals missing", QByteArray(jpeg).remove(markers[6], 2) },
        { "marker between a passed-over interval and a read one missing", QByteArray(jpeg).remove(markers[4], 2) },
        { "marker closing the last passed-over interval missing", QByteArray(jpeg).remove(markers[8], 2) },
        { "stray restart marker inside a passed-over interval",
            QByteArray(jpeg).replace(middleOf(6), 2, QByteArray("\xFF\xD7", 2)) },
        { "stray end marker inside a passed-over interval",
            QByteArray(jpeg).replace(middleOf(7), 2, QByteArray("\xFF\xD9", 2)) },
        { "bytes and fill before a closing marker",
            QByteArray(jpeg).insert(markers[4], QByteArray("\x12\x34\xFF\xFF", 4)) },
        { "cut short inside a passed-over interval", jpeg.left(middleOf(7)) },
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        const DecodedSamples limited = expectChosenPixelsExact(damage.file, width, height, false);
        if (damage.file == jpeg) {
            EXPECT_EQ(limited.intervalsPassedOver, 4u);
        }
    }
}

// Intervals of 6 MCUs on rows of 13. A 2 x 2 thumbnail samples rows 39 and 117 and columns 50 and
// 152: the last row of MCUs read is row 7, and interval 17 starts in it after its last needed
// block and runs on into row 8, which is never read. Cut short in the rest of that interval, the
// file is drawn as whole, as a decode of every row draws it: no byte is read past what that reads.
TEST(SampledBlocks, ReadNoFurtherThanAFullDecode)
{
    const QByteArray jpeg = encodeJpeg(test::texturedPixels(203, 157), { .restartMcus = 6 });
    const std::vector<qsizetype> markers = restartMarkers(jpeg);
    ASSERT_EQ(markers.size(), 21u);
    const LoadedPicture picture = pictureOf(jpeg.left(markers[17] - 4));
    PictureFault skipping = PictureFault::Empty;
    PictureFault reading = PictureFault::Empty;
    const std::optional<Raster> sampled = renderThumbnail(picture, 2, 2, RowReading::SkipUnusedRows, {}, &skipping);
    const std::optional<Raster> everyRow = renderThumbnail(picture, 2, 2, RowReading::DecodeEveryRow, {}, &reading);
    ASSERT_TRUE(sampled.has_value() && everyRow.has_value());
    EXPECT_TRUE(sampled->rgb == everyRow->rgb);
    EXPECT_EQ(reading, PictureFault::None);
    EXPECT_EQ(skipping, reading);
}

TEST(SampledBlocks, StayOutOfAScaledDecode)
{
    const QByteArray jpeg = encodeJpeg(test::texturedPixels(64, 64));
    const DecompressorPtr decompressor = decompressorWithHeader(jpeg);
    ASSERT_TRUE(decompressor);
    chooseOutput(decompressor->info);
    decompressor->info.scale_denom = 2;
    ASSERT_TRUE(startDecompress(decompressor.get()));
    SampledBlocks blocks;
    const std::vector<qint32> chosen { 0 };
    EXPECT_FALSE(blocks.install(decompressor.get(), chosen, chosen));
}

} // namespace
} // namespace orvinet
