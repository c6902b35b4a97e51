#pragma once

#include <cstdint>
#include <vector>

#include <QByteArray>
#include <QString>

#include "jpegfixtures.h"

namespace orvinet::test {

// A HEIF file made in the test with libheif's own encoder (x265), as a phone writes one.
struct HeifSettings
{
    int width = 64;
    int height = 48;
    // The EXIF numbering (1 to 8); libheif writes it as the container's irot and imir boxes.
    int orientation = 1;
    QByteArray iccProfile; // written as the file's colour profile when not empty
    int nclxPrimaries = 0; // with nclxTransfer, an nclx description instead; 0 for none
    int nclxTransfer = 0;
    int bitDepth = 8; // 8, or 10 (the pattern's levels times four)
    bool alpha = false; // an alpha plane: a ramp from transparent on the left to opaque
    int exifOrientation = 0; // an EXIF block with this Orientation (as a phone writes beside irot); 0 for none
    int thumbnailBox = 0; // an embedded thumbnail fitted into a square this long; 0 for none
    QByteArray exif; // an EXIF block ("Exif" header and TIFF structure) instead of the orientation's
    QByteArray xmp; // an XMP packet, when not empty
    int quality = 90;
};

// The pattern's pixels (texturedPixels) as stored, encoded; raises nothing, fails the test on an
// encoder error and then returns an empty array.
QByteArray heifFile(const HeifSettings& settings);

// What libheif itself decodes, 8 bits a sample, interleaved RGB or RGBA: the primary image with
// its transformations, the primary as stored (ignoring them), or its first embedded thumbnail.
enum class HeifImage { Primary, PrimaryAsStored, Thumbnail };
struct DecodedHeif
{
    int width = 0;
    int height = 0;
    int channels = 3; // 4 with alpha
    std::vector<std::uint8_t> pixels; // rows top to bottom, no padding
};
DecodedHeif decodeHeif(const QString& path, HeifImage image);
// The primary image as libheif decodes it at more than 8 bits (interleaved, 16 bits a sample).
std::vector<std::uint16_t> decodeHeifDeep(const QString& path, int& width, int& height);

} // namespace orvinet::test
