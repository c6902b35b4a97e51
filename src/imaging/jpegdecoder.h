#pragma once

#include <optional>
#include <stop_token>

#include <QtGlobal>

#include "imaging/jpegcodec.h"
#include "imaging/raster.h"

namespace orvinet {

// How the decoder reaches the source rows a thumbnail shows.
enum class RowReading {
    // Skip rows nobody looks at where libjpeg gives the very same rows as a full decode.
    SkipUnusedRows,
    // Decode every row in order: the reference the skipping is checked against.
    DecodeEveryRow,
};

std::optional<Raster> renderThumbnail(const LoadedPicture& picture, qint32 newWidth, qint32 newHeight,
    RowReading reading, std::stop_token stop = {}, PictureFault* fault = nullptr);

} // namespace orvinet
