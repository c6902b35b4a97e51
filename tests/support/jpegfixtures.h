#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include "imaging/raster.h"

namespace orvinet::test {

// Uncompressed pixels in rows top to bottom: 1 byte a pixel (grey), 3 (RGB) or 4 (CMYK).
struct Pixels
{
    int width = 0;
    int height = 0;
    int components = 3;
    std::vector<std::uint8_t> bytes;

    const std::uint8_t* at(int x, int y) const { return bytes.data() + (std::size_t(y) * width + x) * components; }
};

struct Rgb
{
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

Pixels rgbPixels(int width, int height, const std::function<Rgb(int x, int y)>& colourAt);
Pixels greyPixels(int width, int height, const std::function<std::uint8_t(int x, int y)>& levelAt);
// CMYK as plain ink amounts (0 none, 255 full); the encoder inverts them when it writes an
// Adobe marker, as Adobe's programs do.
Pixels cmykPixels(int width, int height, const std::function<std::array<std::uint8_t, 4>(int x, int y)>& inkAt);

// A colourful pattern with detail in every row and column (gradients plus a hashed texture), so a
// wrong row or column shows as a different byte.
Pixels texturedPixels(int width, int height);

struct JpegSettings
{
    int quality = 95;
    // Sampling factors of the first component; the others are 1x1. 2x2 is 4:2:0, 1x2 is 4:4:0,
    // 4x1 is 4:1:1, 4x2 is 4:1:0.
    int lumaH = 2;
    int lumaV = 2;
    bool progressive = false;
    bool arithmetic = false;
    // Restart markers every so many MCU rows; 0 for none.
    int restartRows = 0;
    // Or every so many MCUs, when restartRows is 0.
    int restartMcus = 0;
    // For CMYK: write the Adobe marker and store the inks inverted, as Photoshop does.
    bool adobeCmyk = true;
};

// Encodes with libjpeg: grey pixels as a greyscale file, RGB as YCbCr, CMYK as CMYK.
QByteArray encodeJpeg(const Pixels& pixels, const JpegSettings& settings = {});

// The file cut at `fraction` of what follows the header of its first scan, without an EOI marker.
QByteArray cutShortAfterScanStart(const QByteArray& jpeg, double fraction);
// The file with the width and height of its frame header replaced.
QByteArray withClaimedSize(const QByteArray& jpeg, int width, int height);

// The file with an APP1 segment holding `payload` put right after its SOI marker, where cameras
// write their EXIF block.
QByteArray withApp1(const QByteArray& jpeg, const QByteArray& payload);

// The file with APP2 segments holding `payloads`, in that order, right after its SOI marker.
QByteArray withApp2(const QByteArray& jpeg, const std::vector<QByteArray>& payloads);

// An ICC profile as the APP2 payloads that embed it: "ICC_PROFILE\0", the sequence number and the
// count, then `partSize` bytes of the profile each (the last one the rest).
std::vector<QByteArray> iccPayloads(const QByteArray& profile, qsizetype partSize = 60000);
// One such payload with the numbers given, for sets that are broken.
QByteArray iccPayload(int sequence, int count, const QByteArray& part);

// An EXIF block ("Exif" header and a TIFF structure) built entry by entry, to show how a reader
// copes with what cameras and broken tools write.
enum class TiffByteOrder { Intel, Motorola };
struct TiffEntry
{
    quint16 tag = 0;
    quint16 type = 3; // 3 SHORT, 4 LONG
    quint32 count = 1;
    quint32 value = 0; // held in the entry itself: a SHORT in its first two bytes
};
struct TiffDirectory
{
    quint32 offset = 8; // from the start of the TIFF structure
    std::vector<TiffEntry> entries;
    quint32 next = 0; // offset of the next directory, 0 for none
    quint16 claimedCount = 0; // the entry count written, when not the number of entries
};
QByteArray exifBlock(TiffByteOrder order, quint32 firstDirectory, const std::vector<TiffDirectory>& directories);

// The usual camera block: one directory holding the Orientation tag with `value`.
QByteArray orientationExif(int value, TiffByteOrder order = TiffByteOrder::Intel);

inline constexpr quint16 kOrientationTag = 0x0112;
inline constexpr quint16 kExifDirectoryTag = 0x8769;

// Every row of the file decoded with the settings thumbnails are made with (RGB output, greyscale
// through 236 Floyd-Steinberg dithered levels) into one full-size raster. Fails the test and gives
// an empty raster on a fatal libjpeg error.
Raster decodeWholePicture(const QByteArray& jpeg);

// The thumbnail of a whole decoded picture by the nearest-pixel rule, the plain way.
Raster sampledThumbnail(const Raster& whole, int newWidth, int newHeight);

// What a JPEG file says about itself, parsed by libjpeg plus a walk over its markers.
struct JpegFacts
{
    bool valid = false;
    int width = 0;
    int height = 0;
    int components = 0;
    int colorSpace = 0; // J_COLOR_SPACE
    bool sawJfif = false;
    bool progressive = false;
    bool arithmetic = false;
    int restartInterval = 0;
    std::vector<std::pair<int, int>> sampling; // (h, v) of each component
    std::vector<std::vector<unsigned>> quantTables; // in natural order, by table number
    QList<int> markers; // marker codes from SOI to SOS, in file order
};
JpegFacts inspectJpeg(const QByteArray& jpeg);

// The quantisation tables libjpeg writes at `quality` with baseline tables forced.
std::vector<std::vector<unsigned>> libjpegQuantTables(int quality);

} // namespace orvinet::test
