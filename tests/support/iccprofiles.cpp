/*
 * Builds ICC profiles in memory with LittleCMS and converts pixels through a profile to give tests
 * a reference result. The RGB profiles other than LittleCMS's own sRGB are made from a white
 * point, three primaries and one tone curve; the CMYK one is put together tag by tag around a
 * sampled table. Every profile ends in the same helper, which serialises and closes it. Tone
 * curves and profiles are handed over to the helper that takes them, so a caller must not free or
 * reuse them.
 */
#include "iccprofiles.h"

#include <cmath>
#include <memory>

#include <gtest/gtest.h>
#include <lcms2.h>

namespace orvinet::test {

namespace {

// Takes over the profile and closes it whether or not saving worked. A null profile or a failed
// save gives an empty array and fails the test.
QByteArray saved(cmsHPROFILE profile)
{
    cmsUInt32Number size = 0;
    QByteArray bytes;
    // The first call, without a buffer, only reports the size needed; the second one writes.
    if (profile && cmsSaveProfileToMem(profile, nullptr, &size)) {
        bytes.resize(qsizetype(size));
        cmsSaveProfileToMem(profile, bytes.data(), &size);
        // LittleCMS stamps the header with the time it was saved (bytes 24 to 35): a fixed one,
        // so that a profile made twice in a test gives the same bytes across a second's turn.
        if (bytes.size() >= 36)
            bytes.replace(24, 12, QByteArray(12, '\0'));
    }
    if (profile)
        cmsCloseProfile(profile);
    EXPECT_FALSE(bytes.isEmpty()) << "LittleCMS made no profile";
    return bytes;
}

// LittleCMS's parametric type 4 is (aX + b)^g from d upwards and cX below it, with the parameters
// in the order g, a, b, c, d. An input of 0.5 gives about 0.214, and 0.04 gives 0.04 / 12.92,
// about 0.0031. The caller owns the curve.
cmsToneCurve* srgbCurve()
{
    const cmsFloat64Number parameters[] = { 2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045 };
    return cmsBuildParametricToneCurve(nullptr, 4, parameters);
}

// Takes over the curve. All three channels share it, so it is freed once, after the profile has
// been made from it.
QByteArray matrixProfile(cmsCIExyY white, cmsCIExyYTRIPLE primaries, cmsToneCurve* curve)
{
    cmsToneCurve* curves[3] = { curve, curve, curve };
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(curve);
    return saved(profile);
}

constexpr cmsCIExyY kD65 { 0.3127, 0.3290, 1.0 };
constexpr cmsCIExyY kD50 { 0.3457, 0.3585, 1.0 };
constexpr cmsCIExyYTRIPLE kSrgbPrimaries { { 0.64, 0.33, 1 }, { 0.30, 0.60, 1 }, { 0.15, 0.06, 1 } };

// Inks (0 none) to Lab: each ink darkens towards its own colour, black towards black.
cmsInt32Number inksToLab(const cmsUInt16Number in[], cmsUInt16Number out[], void*)
{
    // The 16-bit inputs are scaled to 0 to 1, with 1 as full ink.
    const double c = in[0] / 65535.0, m = in[1] / 65535.0, y = in[2] / 65535.0, k = in[3] / 65535.0;
    cmsCIELab lab;
    // No ink gives L 100, and full cyan alone gives L 75, a -35, b -45. The three colours together
    // still leave L at 22, so L never goes negative. Full black takes L, a and b to 0 whatever the
    // other inks are.
    lab.L = 100.0 * (1 - k) * (1 - 0.25 * c - 0.45 * m - 0.08 * y);
    lab.a = 70.0 * m - 35.0 * c - 5.0 * y;
    lab.b = 80.0 * y - 45.0 * c - 20.0 * m;
    lab.a *= 1 - k;
    lab.b *= 1 - k;
    cmsFloat2LabEncoded(out, &lab);
    // A non-zero result tells the sampler to go on to the next node.
    return TRUE;
}

} // namespace

QByteArray rgbProfile(RgbSpace space)
{
    switch (space) {
    case RgbSpace::Srgb:
        return saved(cmsCreate_sRGBProfile());
    case RgbSpace::SrgbTabulated: {
        cmsToneCurve* parametric = srgbCurve();
        std::vector<cmsUInt16Number> table(1024);
        // Spreads 1024 inputs evenly over the 16-bit range with both ends exact: entry 0 is at 0,
        // entry 512 at 32800 and entry 1023 at 65535.
        for (std::size_t i = 0; i < table.size(); ++i)
            table[i] = cmsEvalToneCurve16(parametric, cmsUInt16Number(std::lround(i * 65535.0 / 1023)));
        cmsFreeToneCurve(parametric);
        return matrixProfile(kD65, kSrgbPrimaries, cmsBuildTabulatedToneCurve16(nullptr, 1024, table.data()));
    }
    case RgbSpace::AdobeRgb:
        return matrixProfile(
            kD65, { { 0.64, 0.33, 1 }, { 0.21, 0.71, 1 }, { 0.15, 0.06, 1 } }, cmsBuildGamma(nullptr, 563.0 / 256.0));
    case RgbSpace::ProPhotoRgb:
        return matrixProfile(
            kD50, { { 0.7347, 0.2653, 1 }, { 0.1596, 0.8404, 1 }, { 0.0366, 0.0001, 1 } }, cmsBuildGamma(nullptr, 1.8));
    case RgbSpace::WideGamutRgb:
        return matrixProfile(
            kD50, { { 0.7347, 0.2653, 1 }, { 0.1152, 0.8264, 1 }, { 0.1566, 0.0177, 1 } }, cmsBuildGamma(nullptr, 2.2));
    case RgbSpace::DisplayP3:
        return matrixProfile(kD65, { { 0.680, 0.320, 1 }, { 0.265, 0.690, 1 }, { 0.150, 0.060, 1 } }, srgbCurve());
    case RgbSpace::Rec709Gamma22:
        return matrixProfile(kD65, kSrgbPrimaries, cmsBuildGamma(nullptr, 2.2));
    }
    // Reached only by a value that is none of the enumerators.
    return {};
}

QByteArray greyProfile()
{
    cmsToneCurve* curve = cmsBuildGamma(nullptr, 2.2);
    cmsHPROFILE profile = cmsCreateGrayProfile(cmsD50_xyY(), curve);
    cmsFreeToneCurve(curve);
    return saved(profile);
}

QByteArray cmykProfile()
{
    // A placeholder starts without tags, so the version, class, colour spaces and each tag have to
    // be set here.
    cmsHPROFILE profile = cmsCreateProfilePlaceholder(nullptr);
    cmsSetProfileVersion(profile, 4.3);
    cmsSetDeviceClass(profile, cmsSigInputClass);
    cmsSetColorSpace(profile, cmsSigCmykData);
    cmsSetPCS(profile, cmsSigLabData);
    cmsPipeline* pipeline = cmsPipelineAlloc(nullptr, 4, 3);
    // Nine steps for each of four inks make 9^4 = 6561 nodes of three values. Inks between the
    // nodes are interpolated, so a converted colour can differ a little from the formula in
    // inksToLab.
    cmsStage* table = cmsStageAllocCLut16bit(nullptr, 9, 4, 3, nullptr);
    cmsStageSampleCLut16bit(table, inksToLab, nullptr, 0);
    // Written as lutAtoBType, which wants curves on both sides of its table: identities here.
    cmsPipelineInsertStage(pipeline, cmsAT_END, cmsStageAllocToneCurves(nullptr, 4, nullptr));
    // The pipeline owns its stages once they are inserted, so freeing it below also frees the
    // table.
    cmsPipelineInsertStage(pipeline, cmsAT_END, table);
    cmsPipelineInsertStage(pipeline, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, nullptr));
    cmsWriteTag(profile, cmsSigAToB0Tag, pipeline);
    cmsPipelineFree(pipeline);
    cmsWriteTag(profile, cmsSigMediaWhitePointTag, cmsD50_XYZ());
    return saved(profile);
}

std::vector<std::uint8_t> lcmsToSrgb(const QByteArray& profile, const std::vector<std::uint8_t>& pixels, bool cmyk)
{
    cmsHPROFILE source = cmsOpenProfileFromMem(profile.constData(), cmsUInt32Number(profile.size()));
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    // The reversed CMYK type reads 255 as no ink and 0 as full ink.
    cmsHTRANSFORM transform
        = cmsCreateTransform(source, cmyk ? TYPE_CMYK_8_REV : TYPE_RGB_8, srgb, TYPE_RGB_8, INTENT_PERCEPTUAL, 0);
    EXPECT_NE(transform, nullptr) << "LittleCMS cannot convert from the profile";
    // Counts whole pixels; spare bytes at the end are ignored.
    const std::size_t count = pixels.size() / (cmyk ? 4 : 3);
    std::vector<std::uint8_t> converted(count * 3);
    // Without a transform the result keeps its full size but is all zeros, and the check above has
    // already failed the test.
    if (transform) {
        cmsDoTransform(transform, pixels.data(), converted.data(), cmsUInt32Number(count));
        cmsDeleteTransform(transform);
    }
    cmsCloseProfile(srgb);
    if (source)
        cmsCloseProfile(source);
    return converted;
}

} // namespace orvinet::test
