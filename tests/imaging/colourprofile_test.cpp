/*
 * Checks how an ICC profile carried in a JPEG's APP2 segments is joined, judged and applied when
 * thumbnails and screen-size copies are rendered. The tests follow the data: segment payloads
 * become one profile, the profile yields a shared conversion or none, and the conversion changes
 * the pixels that go into the files. Most rendering tests draw one picture twice, with conversion
 * off and on, and run the first result through LittleCMS to get what the second must be. Where no
 * conversion applies, the reference is the file drawn from the picture without a profile. Pictures
 * go through one file name in a sandbox folder, so each new one replaces the last.
 */
#include <algorithm>
#include <array>
#include <cstdio>
#include <future>
#include <ostream>
#include <set>
#include <vector>

#include <jpeglib.h>

#include <gtest/gtest.h>

#include "iccprofiles.h"
#include "imaging/colourprofile.h"
#include "imaging/jpegcodec.h"
#include "imaging/picturerendering.h"
#include "imaging/srgbconversion.h"
#include "jpegfixtures.h"
#include "sandboxdir.h"

namespace orvinet {
namespace {

using test::iccPayload;
using test::iccPayloads;
using test::RgbSpace;

// --- The profile from its segments ----------------------------------------------------------

struct AssemblyCase
{
    const char* name;
    // The payloads stand in the order in which the file would give them, which need not be the
    // order of their sequence numbers.
    std::vector<QByteArray> payloads;
    EmbeddedProfile::State state;
    QByteArray bytes; // when whole
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type; without it a failing case is shown as raw bytes.
void PrintTo(const AssemblyCase& c, std::ostream* os)
{
    *os << c.name;
}

class ProfileAssembly : public ::testing::TestWithParam<AssemblyCase>
{
};

TEST_P(ProfileAssembly, JoinsThePartsInTheirOrderOrFindsTheSetBroken)
{
    const AssemblyCase& c = GetParam();
    // The views point into the payloads of the parameter, which GoogleTest keeps alive for the
    // whole test.
    std::vector<QByteArrayView> views(c.payloads.cbegin(), c.payloads.cend());
    const EmbeddedProfile profile = embeddedProfile(views);
    EXPECT_EQ(profile.state, c.state);
    // A set that is absent or broken must hand over no bytes at all, not the parts joined so far.
    EXPECT_EQ(profile.bytes, c.state == EmbeddedProfile::State::Whole ? c.bytes : QByteArray());
}

// The length is given because the text holds NUL bytes: read as a C string it would end after
// three of its eight bytes.
const QByteArray kMpf("MPF\0II*\0", 8);

// Sequence numbers count from 1 and each part repeats the total, so parts 3, 1, 2 of 3 holding
// "ef", "ab", "cd" must give "abcdef" with a foreign segment skipped between them. A gap, a
// repeat, a differing total or a number outside 1 to the total breaks the whole set. In the last
// case the 12 bytes of signature are followed by a sequence number but no total: it is already an
// ICC segment, so the answer is broken and not none. The names become test names, which must be
// unique and hold letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Segments, ProfileAssembly,
    ::testing::Values(AssemblyCase { "none", {}, EmbeddedProfile::State::None, {} },
        AssemblyCase { "only_other_app2", { kMpf, QByteArray("FPXR\0\0", 6) }, EmbeddedProfile::State::None, {} },
        AssemblyCase { "one_part", { iccPayload(1, 1, "abcdef") }, EmbeddedProfile::State::Whole, "abcdef" },
        AssemblyCase { "three_parts_in_order",
            { iccPayload(1, 3, "ab"), iccPayload(2, 3, "cd"), iccPayload(3, 3, "ef") }, EmbeddedProfile::State::Whole,
            "abcdef" },
        AssemblyCase { "three_parts_out_of_order_among_others",
            { iccPayload(3, 3, "ef"), kMpf, iccPayload(1, 3, "ab"), iccPayload(2, 3, "cd") },
            EmbeddedProfile::State::Whole, "abcdef" },
        AssemblyCase { "an_empty_part_counts", { iccPayload(1, 2, "abc"), iccPayload(2, 2, "") },
            EmbeddedProfile::State::Whole, "abc" },
        AssemblyCase {
            "a_part_missing", { iccPayload(1, 3, "ab"), iccPayload(3, 3, "ef") }, EmbeddedProfile::State::Broken, {} },
        AssemblyCase { "a_part_twice", { iccPayload(1, 2, "ab"), iccPayload(1, 2, "ab"), iccPayload(2, 2, "cd") },
            EmbeddedProfile::State::Broken, {} },
        AssemblyCase {
            "counts_disagree", { iccPayload(1, 2, "ab"), iccPayload(2, 3, "cd") }, EmbeddedProfile::State::Broken, {} },
        AssemblyCase { "sequence_zero", { iccPayload(0, 1, "ab") }, EmbeddedProfile::State::Broken, {} },
        AssemblyCase { "sequence_beyond_count", { iccPayload(2, 1, "ab") }, EmbeddedProfile::State::Broken, {} },
        AssemblyCase { "count_zero", { iccPayload(1, 0, "ab") }, EmbeddedProfile::State::Broken, {} },
        AssemblyCase { "numbers_cut_off", { QByteArray("ICC_PROFILE\0\1", 13) }, EmbeddedProfile::State::Broken, {} }),
    [](const ::testing::TestParamInfo<AssemblyCase>& info) { return std::string(info.param.name); });

// --- Which profiles are sRGB ------------------------------------------------------------------

TEST(SrgbProfiles, AreKnownByWhatTheyDoToColoursNotByHowTheyAreWritten)
{
    EXPECT_TRUE(describesSrgb(test::rgbProfile(RgbSpace::Srgb)));
    EXPECT_TRUE(describesSrgb(test::rgbProfile(RgbSpace::SrgbTabulated)));
    for (const RgbSpace space : { RgbSpace::AdobeRgb, RgbSpace::ProPhotoRgb, RgbSpace::WideGamutRgb,
             RgbSpace::DisplayP3, RgbSpace::Rec709Gamma22 })
        EXPECT_FALSE(describesSrgb(test::rgbProfile(space))) << int(space);
    EXPECT_FALSE(describesSrgb(test::greyProfile()));
    // Bytes that are no profile, and no bytes at all, must be answered with false like any other
    // profile that is not sRGB.
    EXPECT_FALSE(describesSrgb(QByteArray(600, 'x')));
    EXPECT_FALSE(describesSrgb(QByteArray()));
}

// One profile, one transform, whoever asks and from whatever copy of the bytes; none for what is
// kept as stored.
TEST(SrgbProfiles, EachProfileBuildsOneConversionSharedByEveryPicture)
{
    const QByteArray adobe = test::rgbProfile(RgbSpace::AdobeRgb);
    const SrgbConversion first = srgbConversionFor(adobe, ProfiledPixels::Rgb);
    ASSERT_NE(first, nullptr);
    // Building from pointer and size makes a deep copy, so the bytes are equal but lie elsewhere;
    // the same conversion can come back only if it is looked up by content.
    const QByteArray copy(adobe.constData(), adobe.size());
    EXPECT_EQ(srgbConversionFor(copy, ProfiledPixels::Rgb), first);
    EXPECT_NE(srgbConversionFor(test::rgbProfile(RgbSpace::DisplayP3), ProfiledPixels::Rgb), first);
    EXPECT_EQ(srgbConversionFor(test::rgbProfile(RgbSpace::Srgb), ProfiledPixels::Rgb), nullptr);
    // The profile's colour space has to match the kind of pixels: an RGB profile gives nothing for
    // inks, and a CMYK or grey profile nothing for RGB pixels.
    EXPECT_EQ(srgbConversionFor(adobe, ProfiledPixels::Cmyk), nullptr);
    EXPECT_EQ(srgbConversionFor(test::cmykProfile(), ProfiledPixels::Rgb), nullptr);
    EXPECT_NE(srgbConversionFor(test::cmykProfile(), ProfiledPixels::Cmyk), nullptr);
    EXPECT_EQ(srgbConversionFor(test::greyProfile(), ProfiledPixels::Rgb), nullptr);
}

// --- Thumbnails -------------------------------------------------------------------------------

RenderOptions renderOptions(bool convert)
{
    RenderOptions options;
    // A picture of 640 by 400 fits this box at 160 by 100, and its double thumbnail at 320 by 200.
    // Encoding is left at its default, since the callers compare the JPEG bytes as well as the
    // rasters.
    options.box = QSize(160, 120);
    options.autoRotate = true;
    options.doubleThumbnail = true;
    options.convertToSrgb = convert;
    return options;
}

RenderedPicture rendered(const test::SandBoxDir& dir, const QByteArray& jpeg, bool convert)
{
    // Each call writes over the same file. The last picture written stays in the folder, which the
    // test with threads relies on.
    dir.writeFile(QStringLiteral("p.jpg"), jpeg);
    RenderedPicture picture = renderPicture(dir.filePath(QStringLiteral("p.jpg")), renderOptions(convert));
    // The check is not a fatal one because GoogleTest's ASSERT macros return without a value,
    // which a function with a result cannot do.
    EXPECT_TRUE(picture.rendered());
    return picture;
}

Raster withPixels(const Raster& raster, std::vector<std::uint8_t> rgb)
{
    // The copy keeps the width and height, so the new pixels must be as many bytes as the old
    // ones.
    Raster converted = raster;
    converted.rgb = std::move(rgb);
    return converted;
}

struct WideSpaceCase
{
    RgbSpace space;
    const char* name;
    qsizetype partSize; // how the profile is split over segments
};

void PrintTo(const WideSpaceCase& c, std::ostream* os)
{
    *os << c.name;
}

class WideSpaceThumbnails : public ::testing::TestWithParam<WideSpaceCase>
{
};

// The thumbnails are LittleCMS's conversion of the very pixels the thumbnails have without it,
// and the files are those pixels encoded: the JPEG's own rounding is all that remains.
TEST_P(WideSpaceThumbnails, AreLittleCmsConversionsOfTheSampledPixels)
{
    const WideSpaceCase& c = GetParam();
    const QByteArray profile = test::rgbProfile(c.space);
    const QByteArray plain = test::encodeJpeg(test::texturedPixels(640, 400));
    // Adding segments leaves the compressed image data as it was, so the tagged and the plain file
    // decode to the same pixels and differences can come only from the profile.
    const QByteArray tagged = test::withApp2(plain, iccPayloads(profile, c.partSize));
    const test::SandBoxDir dir;
    const RenderedPicture stored = rendered(dir, tagged, false);
    const RenderedPicture converted = rendered(dir, tagged, true);

    // The expected pixels are made from the finished thumbnail, so this holds only while
    // conversion comes after the choice of source pixels. Converting before any blending of pixels
    // would round differently.
    const Raster expected = withPixels(stored.thumbnail, test::lcmsToSrgb(profile, stored.thumbnail.rgb));
    const Raster expectedDouble
        = withPixels(stored.doubleThumbnail, test::lcmsToSrgb(profile, stored.doubleThumbnail.rgb));
    // Without this, a profile that left the colours alone would let the comparisons below pass
    // even if nothing had been converted.
    EXPECT_NE(expected.rgb, stored.thumbnail.rgb) << "the profile should move colours";
    EXPECT_EQ(converted.thumbnail.rgb, expected.rgb);
    EXPECT_EQ(converted.doubleThumbnail.rgb, expectedDouble.rgb);
    EXPECT_EQ(converted.thumbnailJpeg, encodeThumbnail(expected));
    EXPECT_EQ(converted.doubleThumbnailJpeg, encodeThumbnail(expectedDouble));
    EXPECT_TRUE(converted.thumbnail.inks.empty());
    // Off, the profile changes nothing: the bytes of the same picture without one.
    EXPECT_EQ(stored.thumbnailJpeg, rendered(dir, plain, false).thumbnailJpeg);
}

// A part of 60000 bytes with its 14 bytes of signature and numbers fits the 65533 bytes a JPEG
// segment can carry. The total is a single byte, so parts of 100 bytes can hold a profile of at
// most 25500 bytes; a larger one needs larger parts.
INSTANTIATE_TEST_SUITE_P(Profiles, WideSpaceThumbnails,
    ::testing::Values(WideSpaceCase { RgbSpace::AdobeRgb, "AdobeRgb", 60000 },
        WideSpaceCase { RgbSpace::ProPhotoRgb, "ProPhotoRgb", 60000 },
        WideSpaceCase { RgbSpace::WideGamutRgb, "WideGamutRgb", 60000 },
        WideSpaceCase { RgbSpace::DisplayP3, "DisplayP3", 60000 },
        WideSpaceCase { RgbSpace::DisplayP3, "DisplayP3_in_parts_of_100_bytes", 100 }),
    [](const ::testing::TestParamInfo<WideSpaceCase>& info) { return std::string(info.param.name); });

// Every file a picture gives goes through the same conversion, however it is made: thumbnails
// filtered by the resampler, and the screen-size copy of either kind of thumbnail.
TEST(ResampledFiles, AreLittleCmsConversionsOfTheirPixelsToo)
{
    const QByteArray profile = test::rgbProfile(RgbSpace::AdobeRgb);
    const QByteArray tagged
        = test::withApp2(test::encodeJpeg(test::texturedPixels(640, 400)), iccPayloads(profile, 60000));
    const test::SandBoxDir dir;
    dir.writeFile(QStringLiteral("p.jpg"), tagged);
    for (const bool smooth : { false, true }) {
        SCOPED_TRACE(smooth ? "smooth thumbnails" : "picked thumbnails");
        const auto render = [&](bool convert) {
            RenderOptions options = renderOptions(convert);
            options.smoothThumbnails = smooth;
            options.displaySize = 300;
            options.encode = false; // the copy's raster is kept only when it is not encoded
            RenderedPicture picture = renderPicture(dir.filePath(QStringLiteral("p.jpg")), options);
            EXPECT_TRUE(picture.rendered());
            return picture;
        };
        const RenderedPicture stored = render(false);
        const RenderedPicture converted = render(true);
        // The long side becomes 300 and the short one 300 * 400 / 640 = 187.5, cut to 187. The
        // check is fatal so that the copies are not compared when none was made.
        ASSERT_EQ(stored.screenCopySize, QSize(300, 187));
        EXPECT_EQ(converted.thumbnail.rgb, test::lcmsToSrgb(profile, stored.thumbnail.rgb));
        EXPECT_EQ(converted.doubleThumbnail.rgb, test::lcmsToSrgb(profile, stored.doubleThumbnail.rgb));
        EXPECT_NE(converted.screenCopy.rgb, stored.screenCopy.rgb) << "the profile should move colours";
        EXPECT_EQ(converted.screenCopy.rgb, test::lcmsToSrgb(profile, stored.screenCopy.rgb));
    }
}

// The record tells apart every way a thumbnail or a copy is made, so that a kept file is never
// one made another way.
TEST(RendererVersions, DifferForEveryWayAFileIsMade)
{
    std::set<int> versions;
    for (const bool smooth : { false, true }) {
        for (const bool convert : { false, true }) {
            RenderOptions options;
            options.smoothThumbnails = smooth;
            options.convertToSrgb = convert;
            versions.insert(rendererVersionOf(options));
            versions.insert(screenCopyRendererVersionOf(options));
        }
    }
    // Eight numbers go in, two for each of the four pairs of options, and six different ones must
    // remain. Some are therefore shared, and an option that adds another way of making a file
    // changes this count.
    EXPECT_EQ(versions.size(), 6u);
    RenderOptions before; // thumbnails as earlier versions made them keep their version
    EXPECT_EQ(rendererVersionOf(before), kRendererVersion);
}

struct KeptCase
{
    const char* name;
    bool grey; // a greyscale file
    // A plain function pointer, so the lambdas below can capture nothing. The profiles are built
    // when the test calls it, not when the cases are listed.
    std::vector<QByteArray> (*payloads)();
};

void PrintTo(const KeptCase& c, std::ostream* os)
{
    *os << c.name;
}

class KeptColours : public ::testing::TestWithParam<KeptCase>
{
};

// Byte for byte the thumbnails the picture has without a profile and without the conversion.
TEST_P(KeptColours, GiveTheBytesOfThePictureWithoutAProfile)
{
    const KeptCase& c = GetParam();
    const QByteArray plain = c.grey
        ? test::encodeJpeg(test::greyPixels(640, 400, [](int x, int y) { return std::uint8_t((x * 3 + y) % 256); }))
        : test::encodeJpeg(test::texturedPixels(640, 400));
    const test::SandBoxDir dir;
    // The reference has neither segments nor conversion, while the other render has the conversion
    // on: what keeps the colours must be the profile itself, not the option.
    const RenderedPicture today = rendered(dir, plain, false);
    const RenderedPicture converted = rendered(dir, test::withApp2(plain, c.payloads()), true);
    EXPECT_EQ(converted.thumbnailJpeg, today.thumbnailJpeg);
    EXPECT_EQ(converted.doubleThumbnailJpeg, today.doubleThumbnailJpeg);
}

// The cases stop at different steps. No segments or a missing part give no profile to use; 700
// bytes of 'x' join into a whole that is no profile; an sRGB profile needs no conversion; a grey
// or CMYK profile does not match the pixels of a colour file. A greyscale file keeps its greys
// whichever profile it carries.
INSTANTIATE_TEST_SUITE_P(Pictures, KeptColours,
    ::testing::Values(KeptCase { "untagged", false, [] { return std::vector<QByteArray>(); } },
        KeptCase { "srgb", false, [] { return iccPayloads(test::rgbProfile(RgbSpace::Srgb)); } },
        KeptCase { "srgb_tabulated_in_parts", false,
            [] { return iccPayloads(test::rgbProfile(RgbSpace::SrgbTabulated), 500); } },
        KeptCase { "a_part_missing", false,
            [] {
                std::vector<QByteArray> parts = iccPayloads(test::rgbProfile(RgbSpace::AdobeRgb), 100);
                // The second part goes, so the numbers run 1, 3 and on under the old total. It
                // always exists, since the header of an ICC profile alone takes 128 bytes.
                parts.erase(parts.begin() + 1);
                return parts;
            } },
        KeptCase { "not_a_profile", false, [] { return iccPayloads(QByteArray(700, 'x')); } },
        KeptCase { "grey_profile_in_a_colour_file", false, [] { return iccPayloads(test::greyProfile()); } },
        KeptCase { "cmyk_profile_in_a_colour_file", false, [] { return iccPayloads(test::cmykProfile()); } },
        KeptCase { "greyscale_file_with_a_grey_profile", true, [] { return iccPayloads(test::greyProfile()); } },
        KeptCase { "greyscale_file_with_an_rgb_profile", true,
            [] { return iccPayloads(test::rgbProfile(RgbSpace::AdobeRgb)); } }),
    [](const ::testing::TestParamInfo<KeptCase>& info) { return std::string(info.param.name); });

// The inks of the file's first pixel as Adobe writes them, read with libjpeg itself.
std::array<std::uint8_t, 4> firstInks(const QByteArray& jpeg)
{
    jpeg_decompress_struct info {};
    jpeg_error_mgr errors {};
    // The standard handler ends the process on a fatal error, so this helper is for well-formed
    // files such as the fixtures make.
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    // libjpeg reads straight from these bytes without copying them, so the array must outlive the
    // decoding.
    jpeg_mem_src(
        &info, reinterpret_cast<const unsigned char*>(jpeg.constData()), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&info, TRUE);
    // Reading the header sets a default output space, so the choice has to come after it and
    // before decompression starts.
    info.out_color_space = JCS_CMYK;
    jpeg_start_decompress(&info);
    std::vector<JSAMPLE> row(std::size_t(info.output_width) * 4);
    JSAMPROW rows[] = { row.data() };
    jpeg_read_scanlines(&info, rows, 1);
    // Adobe's files store inks inverted, 255 for none and 0 for full. A file without the marker is
    // turned to that form: for a byte, XOR with 255 is 255 minus the value, so 20 becomes 235.
    const std::uint8_t flip = info.saw_Adobe_marker ? 0 : 255;
    std::array<std::uint8_t, 4> inks {};
    for (int i = 0; i < 4; ++i)
        inks[std::size_t(i)] = std::uint8_t(row[std::size_t(i)] ^ flip);
    // Only one row was read, and jpeg_finish_decompress would raise an error over the rows that
    // are left.
    jpeg_abort_decompress(&info);
    jpeg_destroy_decompress(&info);
    return inks;
}

// A CMYK picture goes through its own profile from its inks, not from the plain conversion the
// thumbnail has without one.
TEST(CmykThumbnails, AreLittleCmsConversionsOfTheSampledInks)
{
    const QByteArray profile = test::cmykProfile();
    // Each picture is of one flat colour, so every thumbnail pixel has the same expected value
    // wherever it was sampled from.
    const std::array<std::uint8_t, 4> colours[] = { { 20, 180, 90, 10 }, { 200, 30, 0, 60 }, { 0, 0, 0, 0 } };
    for (const bool adobe : { true, false }) {
        for (const std::array<std::uint8_t, 4>& ink : colours) {
            test::JpegSettings settings;
            settings.adobeCmyk = adobe;
            const QByteArray plain
                = test::encodeJpeg(test::cmykPixels(320, 200, [&](int, int) { return ink; }), settings);
            // JPEG compression can shift the values, so the expectation starts from the inks the
            // file really decodes to and not from those that were put in.
            const std::array<std::uint8_t, 4> decoded = firstInks(plain);
            const std::vector<std::uint8_t> expected
                = test::lcmsToSrgb(profile, std::vector<std::uint8_t>(decoded.begin(), decoded.end()), true);
            const test::SandBoxDir dir;
            const RenderedPicture stored = rendered(dir, plain, false);
            const RenderedPicture converted = rendered(dir, test::withApp2(plain, iccPayloads(profile)), true);
            ASSERT_EQ(converted.thumbnail.rgb.size(), stored.thumbnail.rgb.size());
            // The expected colour is a single RGB triple, compared with the thumbnail three bytes
            // at a time.
            for (std::size_t i = 0; i < converted.thumbnail.rgb.size(); i += 3) {
                ASSERT_TRUE(std::equal(expected.begin(), expected.end(), converted.thumbnail.rgb.begin() + long(i)))
                    << "pixel " << i / 3 << (adobe ? " (Adobe)" : " (plain CMYK)");
            }
            EXPECT_EQ(converted.thumbnailJpeg, encodeThumbnail(converted.thumbnail));
            if (ink != std::array<std::uint8_t, 4> {}) { // paper is white either way
                EXPECT_NE(converted.thumbnail.rgb, stored.thumbnail.rgb);
            }
            // An RGB profile in a CMYK file is no profile for its inks.
            const RenderedPicture mismatched
                = rendered(dir, test::withApp2(plain, iccPayloads(test::rgbProfile(RgbSpace::AdobeRgb))), true);
            // The thumbnail falls back to the plain conversion, as if the file had no profile.
            EXPECT_EQ(mismatched.thumbnailJpeg, stored.thumbnailJpeg);
        }
    }
}

// Without black ink the plain conversion gives each pixel's inks back (255 - ink), so the
// thumbnail drawn without the profile says which inks every converted pixel must come from: a
// picture turned by its EXIF orientation, in both thumbnails, shows any pixel taken from the
// wrong place.
TEST(CmykThumbnails, TakeTheInksOfTheVeryPixelsTheyShow)
{
    const QByteArray profile = test::cmykProfile();
    const test::Pixels colours = test::texturedPixels(300, 200);
    // The texture's red, green and blue serve as cyan, magenta and yellow, so neighbouring pixels
    // differ and one taken from the wrong place shows.
    const test::Pixels inks = test::cmykPixels(300, 200, [&](int x, int y) {
        const std::uint8_t* rgb = colours.at(x, y);
        return std::array<std::uint8_t, 4> { rgb[0], rgb[1], rgb[2], 0 };
    });
    for (const bool adobe : { true, false }) {
        test::JpegSettings settings;
        settings.adobeCmyk = adobe;
        const QByteArray plain = test::withApp1(test::encodeJpeg(inks, settings), test::orientationExif(6));
        const test::SandBoxDir dir;
        const RenderedPicture stored = rendered(dir, plain, false);
        const RenderedPicture converted = rendered(dir, test::withApp2(plain, iccPayloads(profile)), true);
        // Turned, the picture is 200 by 300 and fits the box of 160 by 120 at a width of 200 * 120
        // / 300 = 80. Left unturned it would be 160 wide.
        ASSERT_EQ(converted.thumbnail.width, 80) << "turned a quarter";
        const auto expected = [&](const Raster& unconverted) {
            std::vector<std::uint8_t> adobeInks;
            // An ink of 20 is drawn as 235 without the profile, and 235 is also how Adobe's form
            // writes that ink, so the three bytes are taken as they are. The fourth is 255 because
            // there is no black ink.
            for (std::size_t i = 0; i < unconverted.rgb.size(); i += 3)
                adobeInks.insert(adobeInks.end(),
                    { unconverted.rgb[i], unconverted.rgb[i + 1], unconverted.rgb[i + 2], std::uint8_t(255) });
            return test::lcmsToSrgb(profile, adobeInks, true);
        };
        EXPECT_EQ(converted.thumbnail.rgb, expected(stored.thumbnail)) << (adobe ? "Adobe" : "plain CMYK");
        EXPECT_EQ(converted.doubleThumbnail.rgb, expected(stored.doubleThumbnail)) << (adobe ? "Adobe" : "plain CMYK");
    }
}

// Workers rendering pictures of one camera at once share its conversion and all get its colours.
TEST(SrgbConversions, AreSharedByThreadsRenderingAtOnce)
{
    const QByteArray profile = test::rgbProfile(RgbSpace::WideGamutRgb);
    const QByteArray tagged = test::withApp2(test::encodeJpeg(test::texturedPixels(640, 400)), iccPayloads(profile));
    const test::SandBoxDir dir;
    // This writes the file the workers read. Conversion is off here, so within this test the
    // workers are the first to ask the renderer for it.
    const RenderedPicture stored = rendered(dir, tagged, false);
    const std::vector<std::uint8_t> expected = test::lcmsToSrgb(profile, stored.thumbnail.rgb);
    std::vector<std::future<std::vector<std::uint8_t>>> workers;
    for (int i = 0; i < 8; ++i) {
        // The launch policy gives each worker its own thread; under the default one they might run
        // one after another inside get(). The references stay valid because a future from
        // std::async waits for its thread when destroyed, and the futures are declared after the
        // folder they use.
        workers.push_back(std::async(std::launch::async, [&] {
            std::vector<std::uint8_t> last;
            for (int n = 0; n < 4; ++n)
                last = renderPicture(dir.filePath(QStringLiteral("p.jpg")), renderOptions(true)).thumbnail.rgb;
            return last;
        }));
    }
    // An exception thrown in a worker comes out of get(), and comparing here keeps the checks on
    // the main thread. Each worker is judged by the last of its four renders.
    for (auto& worker : workers)
        EXPECT_EQ(worker.get(), expected);
}

} // namespace
} // namespace orvinet
