#pragma once

#include <optional>
#include <stop_token>

#include <QtGlobal>

#include "engine/jpegcodec.h"
#include "engine/raster.h"

namespace orvinet {

// How the decoder reaches the source rows a thumbnail shows.
enum class RowReading {
    // Skip rows nobody looks at where libjpeg gives the very same rows as a full decode.
    SkipUnusedRows,
    // Decode every row in order: the reference the skipping is checked against.
    DecodeEveryRow,
};

std::optional<Raster> renderThumbnail(
    const LoadedPicture& picture, qint32 newWidth, qint32 newHeight, RowReading reading, std::stop_token stop = {});

// The largest picture, in pixels, that is rendered (16384 x 16384). Its full-size raster alone
// would be 800 MB; larger headers come from damaged or hostile files, and decoding them (even as
// grey, from no data) would take minutes, so they are draw failures.
inline constexpr qint64 kMaxPicturePixels = qint64(1) << 28;

// What libjpeg may allocate for one picture: a progressive or multi-scan file keeps all its
// coefficients (2 bytes a sample). Beyond it libjpeg fails, which is a draw failure.
inline constexpr long kMaxDecoderMemory = 1L << 30;

} // namespace orvinet
