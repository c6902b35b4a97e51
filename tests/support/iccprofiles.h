#pragma once

#include <cstdint>
#include <vector>

#include <QByteArray>

namespace orvinet::test {

// Profiles made in the test with LittleCMS, so the tests need no profile files installed.
enum class RgbSpace {
    Srgb, // LittleCMS's own sRGB (parametric curves)
    SrgbTabulated, // sRGB's primaries and curve, the curve as a 1024-entry table, as older makers write it
    AdobeRgb, // Adobe RGB (1998): wide green, gamma 563/256, D65
    ProPhotoRgb, // ROMM RGB: gamma 1.8, D50
    WideGamutRgb, // Adobe Wide Gamut RGB: gamma 2.2, D50
    DisplayP3, // DCI-P3 primaries with the sRGB curve, D65
    Rec709Gamma22, // sRGB's primaries with a plain 2.2 curve: close to sRGB, not sRGB
};
QByteArray rgbProfile(RgbSpace space);
// A greyscale profile (gamma 2.2) and a small CMYK input profile (a CLUT from the inks to Lab).
QByteArray greyProfile();
QByteArray cmykProfile();

// What LittleCMS itself makes of the pixels: `pixels` (RGB, or CMYK as Adobe writes it, 255 no
// ink) from the profile into its sRGB, perceptual intent.
std::vector<std::uint8_t> lcmsToSrgb(
    const QByteArray& profile, const std::vector<std::uint8_t>& pixels, bool cmyk = false);

} // namespace orvinet::test
