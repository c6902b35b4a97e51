#include "imaging/heifprofile.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>

#include <lcms2.h>

namespace orvinet {

namespace {

struct Primaries
{
    int code;
    double rx, ry, gx, gy, bx, by, wx, wy;
};

// H.273's colour primaries, with their white points.
constexpr Primaries kPrimaries[] = {
    { 1, 0.640, 0.330, 0.300, 0.600, 0.150, 0.060, 0.3127, 0.3290 }, // BT.709, sRGB
    { 4, 0.670, 0.330, 0.210, 0.710, 0.140, 0.080, 0.310, 0.316 }, // BT.470 System M
    { 5, 0.640, 0.330, 0.290, 0.600, 0.150, 0.060, 0.3127, 0.3290 }, // BT.470 System B, G
    { 6, 0.630, 0.340, 0.310, 0.595, 0.155, 0.070, 0.3127, 0.3290 }, // BT.601 525 lines
    { 7, 0.630, 0.340, 0.310, 0.595, 0.155, 0.070, 0.3127, 0.3290 }, // SMPTE 240M
    { 8, 0.681, 0.319, 0.243, 0.692, 0.145, 0.049, 0.310, 0.316 }, // generic film
    { 9, 0.708, 0.292, 0.170, 0.797, 0.131, 0.046, 0.3127, 0.3290 }, // BT.2020, BT.2100
    { 11, 0.680, 0.320, 0.265, 0.690, 0.150, 0.060, 0.314, 0.351 }, // DCI-P3, its own white
    { 12, 0.680, 0.320, 0.265, 0.690, 0.150, 0.060, 0.3127, 0.3290 }, // Display P3
    { 22, 0.630, 0.340, 0.295, 0.605, 0.155, 0.077, 0.3127, 0.3290 }, // EBU Tech 3213
};

// A transfer as LittleCMS's parametric curve of type 4: Y = (aX + b)^g from X = d on, cX below.
struct Curve
{
    double g, a, b, c, d;
};

// The curve that turns a transfer's coded values back into light; nothing for a transfer that
// has none a display shows.
std::optional<Curve> curveOf(int transfer)
{
    switch (transfer) {
    case 1: // BT.709
    case 6: // BT.601
    case 11: // IEC 61966-2-4, the same curve for the colours a thumbnail holds
    case 14: // BT.2020 10 bits
    case 15: // BT.2020 12 bits
        return Curve { 1 / 0.45, 1 / 1.099, 0.099 / 1.099, 1 / 4.5, 0.081 };
    case 4:
        return Curve { 2.2, 1, 0, 0, 0 };
    case 5:
        return Curve { 2.8, 1, 0, 0, 0 };
    case 7: // SMPTE 240M
        return Curve { 1 / 0.45, 1 / 1.1115, 0.1115 / 1.1115, 1 / 4.0, 0.0913 };
    case 8:
        return Curve { 1, 1, 0, 0, 0 };
    case 2: // unspecified: shown as sRGB
    case 13: // sRGB
        return Curve { 2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045 };
    default:
        return std::nullopt;
    }
}

struct ProfileCloser
{
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};

struct CurveFree
{
    void operator()(cmsToneCurve* curve) const { cmsFreeToneCurve(curve); }
};

} // namespace

QByteArray nclxProfile(const NclxColours& colours)
{
    if (colours.primaries == 2 && colours.transfer == 2)
        return {};
    const int primariesCode = colours.primaries == 2 ? 1 : colours.primaries;
    const auto primaries = std::find_if(std::begin(kPrimaries), std::end(kPrimaries),
        [primariesCode](const Primaries& p) { return p.code == primariesCode; });
    const std::optional<Curve> curve = curveOf(colours.transfer);
    if (primaries == std::end(kPrimaries) || !curve)
        return {};

    const cmsFloat64Number parameters[] = { curve->g, curve->a, curve->b, curve->c, curve->d };
    const std::unique_ptr<cmsToneCurve, CurveFree> tone(cmsBuildParametricToneCurve(nullptr, 4, parameters));
    if (!tone)
        return {};
    const cmsCIExyY white { primaries->wx, primaries->wy, 1.0 };
    const cmsCIExyYTRIPLE triple { { primaries->rx, primaries->ry, 1.0 }, { primaries->gx, primaries->gy, 1.0 },
        { primaries->bx, primaries->by, 1.0 } };
    cmsToneCurve* const curves[3] = { tone.get(), tone.get(), tone.get() };
    const std::unique_ptr<void, ProfileCloser> profile(cmsCreateRGBProfileTHR(nullptr, &white, &triple, curves));
    if (!profile)
        return {};
    cmsUInt32Number size = 0;
    if (!cmsSaveProfileToMem(profile.get(), nullptr, &size) || size < 128)
        return {};
    QByteArray bytes(qsizetype(size), '\0');
    if (!cmsSaveProfileToMem(profile.get(), bytes.data(), &size))
        return {};
    // The header's creation time would make every picture's profile another one, and each a
    // transform of its own: the same description always gives the same bytes.
    std::fill(bytes.begin() + 24, bytes.begin() + 36, '\0');
    return bytes;
}

} // namespace orvinet
