#pragma once

#include <functional>

#include <QByteArray>
#include <QSize>
#include <QtGlobal>

namespace orvinet {

// Reads `size` bytes of a file from `offset`; fewer (or none) where the file ends or cannot be
// read.
using FileBytes = std::function<QByteArray(qint64 offset, qint64 size)>;

// The largest canvas a HEIF file's derived images ask for: the output size of each grid ('grid')
// and overlay ('iovl') item, as its own description in the file says. libheif allocates that
// canvas before it decodes a tile, trusting the description rather than the size the item's
// 'ispe' box states (which is what it reports), so a few bytes could make it allocate gigabytes:
// the canvas is checked against the program's limits first. An empty size when the file has no
// such item, or when its boxes cannot be followed (libheif then judges them itself).
QSize largestHeifCanvas(const FileBytes& read, qint64 fileSize);

} // namespace orvinet
