#pragma once

#include <optional>
#include <stop_token>

#include <QtGlobal>

#include "imaging/jpegcodec.h"
#include "imaging/raster.h"

struct jpeg_decompress_struct;

namespace orvinet {

// How the decoder reaches the source rows a thumbnail shows.
enum class RowReading {
    // Skip rows nobody looks at where libjpeg gives the very same rows as a full decode.
    SkipUnusedRows,
    // Decode every row in order: the reference the skipping is checked against.
    DecodeEveryRow,
};

// The profile that the APP2 segments a header read saved (SavedSegments::App2) embed, for a colour
// or CMYK file; empty for a greyscale file, a broken set of parts, or none.
QByteArray savedColourProfile(const jpeg_decompress_struct& info);

std::optional<Raster> renderThumbnail(const LoadedPicture& picture, qint32 newWidth, qint32 newHeight,
    RowReading reading, std::stop_token stop = {}, PictureFault* fault = nullptr);

} // namespace orvinet
