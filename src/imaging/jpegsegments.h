#pragma once

#include <functional>

#include <QIODevice>
#include <QtGlobal>

namespace orvinet {

// How a walk over a JPEG file's segments ended.
enum class JpegHeaderWalk {
    NotJpeg, // no start of image
    Ended, // stopped by the visitor, at an end of image, or at bytes that are no segment
    ReachedScan, // the first start of scan was visited
};

// Walks the segments of the JPEG file in `device` (read from its start, which must be seekable)
// up to and including its first start of scan, where the image data begins: nothing of the
// image data is read. `visit` is told each marker's code and the size of what follows its length
// field (-1 for a marker that has no length), with the device at the start of that; what it
// leaves unread is skipped. It returns false to end the walk there.
JpegHeaderWalk walkJpegHeader(QIODevice& device, const std::function<bool(int code, qint64 size)>& visit);

} // namespace orvinet
