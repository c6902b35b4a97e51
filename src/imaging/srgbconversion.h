#pragma once

#include <memory>

#include <QByteArray>

#include "imaging/raster.h"

namespace orvinet {

// What a picture's sampled pixels are before they become sRGB: the RGB of a colour JPEG file, or
// the inks of a CMYK one (Raster::inks).
enum class ProfiledPixels { Rgb, Cmyk };

// The conversion of a picture's colours from the space its embedded profile describes into sRGB
// (LittleCMS, perceptual intent). Built once for each profile and shared by every thread that
// renders, so a folder from one camera builds one transform.
class SrgbTransform;
using SrgbConversion = std::shared_ptr<const SrgbTransform>;

// The conversion for a profile; null when the colours are kept as stored: an empty profile, one
// LittleCMS cannot read, one for another kind of pixels (a greyscale or Lab profile, an RGB one
// in a CMYK file), and an RGB profile that describes sRGB. Safe on any thread.
SrgbConversion srgbConversionFor(const QByteArray& iccProfile, ProfiledPixels pixels);

// Whether an RGB profile describes sRGB itself: converting every level 0, 17, ... 255 of each
// channel (4096 colours) from it into sRGB, relative colorimetric, moves none by more than one
// level. So sRGB profiles of every maker and version count, whatever their description, their
// curve tables or their rendering tables, and an almost-sRGB one costs nothing visible.
bool describesSrgb(const QByteArray& iccProfile);

// Converts one raster of a picture in place: its RGB, or for a CMYK picture the inks sampled with
// it. A null conversion, or CMYK without inks, leaves the RGB as it is. The inks are dropped.
void convertToSrgb(Raster& raster, const SrgbConversion& conversion);

} // namespace orvinet
