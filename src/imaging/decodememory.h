#pragma once

#include <QString>
#include <QtGlobal>

namespace orvinet {

// The memory a decode of the picture at path holds at once, as far as its header tells, read
// without decoding: a JPEG file coded in more than one scan (progressive, or its components in
// scans of their own) keeps every coefficient of the picture until its last scan, two bytes
// each; one coded in a single scan only a few rows. 0 for a file whose header says neither (a
// HEIF file, a broken or foreign one) and for anything but a regular file (a pipe is never read
// here): its decode is not held back by what it would take.
qint64 decodeWorkingBytes(const QString& path);

} // namespace orvinet
