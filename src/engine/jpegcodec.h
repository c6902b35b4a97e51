#pragma once

#include <memory>
#include <optional>
#include <stop_token>

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include "engine/picturefile.h"
#include "engine/raster.h"

namespace orvinet {

// A picture with the size its JPEG header gives: bytes held in memory, or else a file kept open
// and read as a stream. The image data is not decoded until a thumbnail is rendered from it.
struct LoadedPicture
{
    QByteArray data;
    qint32 width = 0;
    qint32 height = 0;
    std::shared_ptr<PictureFile> file;
};

// Opens the file and parses its JPEG header, reading no more of the file than the header (a
// pipe, which can be read only once, is read whole).
// Nothing means a load failure: the file cannot be opened or read, is not a JPEG file, or its
// header is invalid. An empty file has no header to parse: it loads with width and height 0 and
// then fails to render.
std::optional<LoadedPicture> loadPicture(const QString& path);

// Decodes the picture (full size, accurate integer IDCT, fancy upsampling; greyscale through 236
// dithered grey levels; CMYK converted to RGB) and samples it into a newWidth by newHeight raster,
// each thumbnail pixel taking the nearest source pixel. Nothing means a draw failure: a fatal
// decoding error, no memory, a picture too large to handle (or too costly for the data its file
// holds), no data, or a size below 1. A stop asked for through `stop` ends the decoding early,
// with nothing.
std::optional<Raster> renderThumbnail(
    const LoadedPicture& picture, qint32 newWidth, qint32 newHeight, std::stop_token stop = {});

// The raster as a baseline JFIF file at quality 90, YCbCr with 2x2 chroma subsampling, always
// three components, no markers beyond JFIF. Raises Error when the encoder fails.
QByteArray encodeThumbnail(const Raster& raster);

// Writes the encoded raster to path, replacing an existing file whole or not at all. Raises Error
// when the file cannot be created or written, and refuses a path that is the picture
// sourcePicturePath itself, however the two paths are spelled.
void writeThumbnailFile(const Raster& raster, const QString& path, const QString& sourcePicturePath);

// The same for a thumbnail encoded before.
void writeThumbnailFile(const QByteArray& jpeg, const QString& path, const QString& sourcePicturePath);

} // namespace orvinet
