// Checks the thumbnails of photographs that embed a colour profile against LittleCMS itself:
// each picture is rendered as a run renders it (160 x 120 box, 2x thumbnail, orientation
// followed) with ConvertToSrgb off and on. The converted thumbnails must be LittleCMS's conversion
// of the unconverted ones pixel for pixel, and the files their encoding (exit status 1 for a
// picture where they are not). The file, decoded again, is then compared with that conversion
// (what the JPEG's own rounding leaves), beside the same for the file made without the conversion
// against its own pixels (the JPEG's rounding of any thumbnail), and the unconverted thumbnail
// against the conversion (what a thumbnail that drops the profile gets wrong). Differences are
// means over every channel of every pixel, in percent of 255.
//
//   colour_check PROFILE.icc PICTURE...     the pictures embed PROFILE.icc
//   colour_check --write-display-p3 FILE    writes a Display P3 profile (P3 primaries, D65, the
//                                           sRGB curve) made with LittleCMS

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <QByteArray>
#include <QFile>
#include <QString>

#include <lcms2.h>

#include "imaging/jpegcodec.h"
#include "imaging/picturerendering.h"

namespace {

using namespace orvinet;

bool writeDisplayP3(const char* path)
{
    const cmsCIExyY white { 0.3127, 0.3290, 1.0 };
    const cmsCIExyYTRIPLE primaries { { 0.680, 0.320, 1 }, { 0.265, 0.690, 1 }, { 0.150, 0.060, 1 } };
    const cmsFloat64Number srgbCurve[] = { 2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045 };
    cmsToneCurve* curve = cmsBuildParametricToneCurve(nullptr, 4, srgbCurve);
    cmsToneCurve* curves[3] = { curve, curve, curve };
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(curve);
    cmsMLU* description = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(description, "en", "US", "Display P3");
    cmsWriteTag(profile, cmsSigProfileDescriptionTag, description);
    cmsMLUfree(description);
    const bool saved = cmsSaveProfileToFile(profile, path);
    cmsCloseProfile(profile);
    return saved;
}

QByteArray fileBytes(const char* path)
{
    QFile file(QString::fromLocal8Bit(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::vector<std::uint8_t> lcmsToSrgb(const QByteArray& profile, const std::vector<std::uint8_t>& rgb)
{
    cmsHPROFILE source = cmsOpenProfileFromMem(profile.constData(), cmsUInt32Number(profile.size()));
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHTRANSFORM transform = cmsCreateTransform(source, TYPE_RGB_8, srgb, TYPE_RGB_8, INTENT_PERCEPTUAL, 0);
    std::vector<std::uint8_t> converted(rgb.size());
    if (transform) {
        cmsDoTransform(transform, rgb.data(), converted.data(), cmsUInt32Number(rgb.size() / 3));
        cmsDeleteTransform(transform);
    }
    cmsCloseProfile(srgb);
    if (source)
        cmsCloseProfile(source);
    return converted;
}

// The encoded thumbnail decoded again at its own size.
std::vector<std::uint8_t> decoded(const QByteArray& jpeg, const Raster& like)
{
    const LoadedPicture picture { jpeg, like.width, like.height, nullptr };
    const std::optional<Raster> raster = renderThumbnail(picture, like.width, like.height);
    return raster ? raster->rgb : std::vector<std::uint8_t>();
}

struct Difference
{
    double mean = 0; // percent of 255
    int largest = 0; // levels
};

Difference difference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b)
{
    Difference d;
    if (a.size() != b.size() || a.empty())
        return { 100, 255 };
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const int off = std::abs(int(a[i]) - int(b[i]));
        sum += off;
        d.largest = std::max(d.largest, off);
    }
    d.mean = 100.0 * sum / double(a.size()) / 255.0;
    return d;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && QByteArray(argv[1]) == "--write-display-p3")
        return writeDisplayP3(argv[2]) ? 0 : 1;
    if (argc < 3) {
        std::fprintf(stderr, "usage: colour_check PROFILE.icc PICTURE... | --write-display-p3 FILE\n");
        return 2;
    }
    const QByteArray profile = fileBytes(argv[1]);
    RenderOptions options;
    options.box = QSize(160, 120);
    options.autoRotate = true;
    options.doubleThumbnail = true;
    int failures = 0;
    std::printf(
        "%-42s %6s %14s %16s %14s\n", "picture", "exact", "file vs lcms %", "file vs pixels %", "unconverted %");
    for (int i = 2; i < argc; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        options.convertToSrgb = false;
        const RenderedPicture stored = renderPicture(path, options);
        options.convertToSrgb = true;
        const RenderedPicture converted = renderPicture(path, options);
        if (!stored.rendered() || !converted.rendered()) {
            std::printf("%-44s not rendered\n", argv[i]);
            ++failures;
            continue;
        }
        const std::vector<std::uint8_t> expected = lcmsToSrgb(profile, stored.thumbnail.rgb);
        const std::vector<std::uint8_t> expectedDouble = lcmsToSrgb(profile, stored.doubleThumbnail.rgb);
        Raster expectedRaster = stored.thumbnail;
        expectedRaster.rgb = expected;
        Raster expectedDoubleRaster = stored.doubleThumbnail;
        expectedDoubleRaster.rgb = expectedDouble;
        const bool exact = converted.thumbnail.rgb == expected && converted.doubleThumbnail.rgb == expectedDouble
            && converted.thumbnailJpeg == encodeThumbnail(expectedRaster)
            && converted.doubleThumbnailJpeg == encodeThumbnail(expectedDoubleRaster);
        failures += exact ? 0 : 1;
        const Difference file = difference(decoded(converted.thumbnailJpeg, converted.thumbnail), expected);
        const Difference plainFile = difference(decoded(stored.thumbnailJpeg, stored.thumbnail), stored.thumbnail.rgb);
        const Difference unconverted = difference(stored.thumbnail.rgb, expected);
        std::printf("%-42s %6s %14.2f %16.2f %14.2f\n", QString(path).section(u'/', -1).toLocal8Bit().constData(),
            exact ? "yes" : "NO", file.mean, plainFile.mean, unconverted.mean);
    }
    return failures == 0 ? 0 : 1;
}
