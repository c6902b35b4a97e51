#pragma once

#include <memory>
#include <optional>
#include <span>
#include <vector>
#include <stop_token>
#include <utility>

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QtGlobal>

#include "base/replacingfile.h"
#include "imaging/orientation.h"
#include "imaging/picturefault.h"
#include "imaging/picturefile.h"
#include "imaging/raster.h"

namespace orvinet {

// A picture with the size its JPEG header gives, as stored, and how it is turned to stand
// upright: bytes held in memory, or else a file kept open and read as a stream. The image data is
// not decoded until a thumbnail is rendered from it.
struct LoadedPicture
{
    QByteArray data;
    qint32 width = 0;
    qint32 height = 0;
    std::shared_ptr<PictureFile> file;
    Orientation orientation = Orientation::AsStored;
    // The ICC profile the file embeds (see EmbeddedProfile), when it was asked for and the file is
    // in colour or in CMYK; empty otherwise, and when the profile is broken. A greyscale picture
    // keeps its grey levels: the thumbnail shows them dithered as a palette display does.
    QByteArray colourProfile {};
    bool cmyk = false; // the file is CMYK or YCCK

    // The size of the picture as it is shown: the stored size, its sides swapped when it is
    // turned a quarter.
    QSize uprightSize() const { return orvinet::uprightSize(width, height, orientation); }
};

enum class OrientationReading {
    Ignore, // the picture is drawn as stored
    FromExif, // the picture is drawn as its EXIF Orientation tag says it stands
};

enum class ColourProfileReading {
    Ignore, // the colours are drawn as stored
    Keep, // the embedded profile is kept, for the conversion to sRGB
};

// Opens the file and parses its JPEG header and, when asked, the orientation its EXIF block
// records and the colour profile it embeds, reading no more of the file than the header (a pipe,
// which can be read only once, is read whole).
// Nothing means a load failure: the file cannot be opened or read, is not a JPEG file, or its
// header is invalid; `fault`, when given, says which. An empty file has no header to parse: it
// loads with width and height 0 and then fails to render. A missing or broken EXIF block never
// fails a picture.
std::optional<LoadedPicture> loadPicture(const QString& path,
    OrientationReading orientation = OrientationReading::Ignore,
    ColourProfileReading profile = ColourProfileReading::Ignore, PictureFault* fault = nullptr);

// Decodes the picture (full size, accurate integer IDCT, fancy upsampling; greyscale through 236
// dithered grey levels; CMYK converted to RGB) and samples the upright picture into a newWidth by
// newHeight raster, each thumbnail pixel taking the nearest pixel; a CMYK picture with a colour
// profile also keeps the inks of those pixels in Raster::inks. Nothing means a draw failure: a
// fatal decoding error, no memory, a picture too large to handle (or too costly for the data its
// file holds), no data, or a size below 1. A stop asked for through `stop` ends the decoding
// early, with nothing. `fault`, when given, says why it failed, or for a thumbnail the damage it
// was drawn through (CutShort: the data ended before the last row shown), None for a whole file.
std::optional<Raster> renderThumbnail(const LoadedPicture& picture, qint32 newWidth, qint32 newHeight,
    std::stop_token stop = {}, PictureFault* fault = nullptr);

// Two thumbnails of the picture from one decode, each sampled by the same rule as
// renderThumbnail gives it alone: the second one is byte for byte renderThumbnail at its size.
std::optional<std::pair<Raster, Raster>> renderThumbnailPair(const LoadedPicture& picture, QSize size, QSize secondSize,
    std::stop_token stop = {}, PictureFault* fault = nullptr);

// Scaled copies of the picture from one decode, each fitted to its (upright) size by the
// Resampler: decoded at the smallest of libjpeg's scales M/8 that is at least the largest size,
// then filtered down, and turned upright when its orientation says so. Greyscale is filtered as
// it is stored (not dithered), CMYK after its conversion to RGB. Nothing means a draw failure, as
// for renderThumbnail; `fault`, when given, says why, or the damage it was drawn through.
std::optional<std::vector<Raster>> renderResampled(const LoadedPicture& picture, std::span<const QSize> sizes,
    std::stop_token stop = {}, PictureFault* fault = nullptr);

// Raised whenever a picture, a box and an orientation setting that were rendered before would
// now give other thumbnail bytes, so that thumbnails kept from earlier runs are made again. The
// files made another way (with the conversion to sRGB, by the Resampler, the screen-size copies)
// have versions of their own, from the same sequence: a version that is raised takes the next
// number none of them has had, so that no file made one way is ever taken for one made another
// way. A picture that embeds a colour profile gives other bytes with the conversion, so turning
// it on or off makes its files again.
inline constexpr int kRendererVersion = 1; // thumbnails picked pixel by pixel, colours as stored
inline constexpr int kSrgbRendererVersion = 2; // picked, colours turned into sRGB
inline constexpr int kSmoothRendererVersion = 3; // made by the Resampler, colours as stored
inline constexpr int kSmoothSrgbRendererVersion = 4; // made by the Resampler, colours turned into sRGB
inline constexpr int kScreenCopyRendererVersion = 5; // screen-size copies, colours as stored
inline constexpr int kSrgbScreenCopyRendererVersion = 6; // screen-size copies, colours turned into sRGB
// Made by the Resampler from the decode that the 2x thumbnail needs, finer than the thumbnail's own.
inline constexpr int kSmoothPairRendererVersion = 7; // colours as stored
inline constexpr int kSmoothPairSrgbRendererVersion = 8; // colours turned into sRGB
// Made by the Resampler from the decode that the screen-size copy (and the 2x thumbnail) needs.
inline constexpr int kSmoothWithCopyRendererVersion = 9; // colours as stored
inline constexpr int kSmoothWithCopySrgbRendererVersion = 10; // colours turned into sRGB

// The raster as a baseline JFIF file at quality 90, YCbCr with 2x2 chroma subsampling, always
// three components, no markers beyond JFIF. Raises Error when the encoder fails.
QByteArray encodeThumbnail(const Raster& raster);

// The raster as the screen-size copy of a picture page: a baseline JFIF file at quality 85,
// YCbCr with 2x2 chroma subsampling, the standard Huffman tables, no markers beyond JFIF (so
// nothing of the camera's EXIF, GPS, XMP or maker data). Baseline rather than progressive: a
// progressive encoding of a copy costs more than a tenth of a whole catalog run for 7% fewer
// bytes, and a copy is a screen's worth of picture that loads at once. Raises Error when the
// encoder fails.
QByteArray encodeScreenCopy(const Raster& raster);

// Writes the encoded raster to path, replacing an existing file whole or not at all. Raises Error
// when the file cannot be created or written, and refuses a path that is the picture
// sourcePicturePath itself, however the two paths are spelled. beforeRename is told the file's
// stamp before it takes its place.
void writeThumbnailFile(
    const Raster& raster, const QString& path, const QString& sourcePicturePath, const BeforeRename& beforeRename = {});

// The same for a thumbnail encoded before.
void writeThumbnailFile(const QByteArray& jpeg, const QString& path, const QString& sourcePicturePath,
    const BeforeRename& beforeRename = {});

} // namespace orvinet
