/*
 * Steps from marker to marker by the length each segment states, leaving the payloads to the
 * visitor.
 */
#include "imaging/jpegsegments.h"

namespace orvinet {

namespace {

// The quint8 cast keeps a 0xFF byte at 255, distinct from the -1 for a failed read.
int readByte(QIODevice& device)
{
    char c = 0;
    return device.getChar(&c) ? int(quint8(c)) : -1;
}

} // namespace

JpegHeaderWalk walkJpegHeader(QIODevice& device, const std::function<bool(int code, qint64 size)>& visit)
{
    if (readByte(device) != 0xFF || readByte(device) != 0xD8)
        return JpegHeaderWalk::NotJpeg;
    for (;;) {
        if (readByte(device) != 0xFF)
            return JpegHeaderWalk::Ended;
        int code = readByte(device);
        // Fill bytes before a marker.
        while (code == 0xFF)
            code = readByte(device);
        if (code < 0 || code == 0xD9)
            return JpegHeaderWalk::Ended;
        // Markers without a length.
        if (code == 0x01 || (code >= 0xD0 && code <= 0xD8)) {
            if (!visit(code, -1))
                return JpegHeaderWalk::Ended;
            continue;
        }
        const int high = readByte(device);
        const int low = readByte(device);
        if (high < 0 || low < 0 || (high << 8 | low) < 2)
            return JpegHeaderWalk::Ended;
        // The stated length counts its own two bytes: 00 10 gives 16, so 14 bytes follow.
        const qint64 size = (high << 8 | low) - 2;
        // Taken before the visit, so the seek below does not depend on how much the visitor read.
        const qint64 start = device.pos();
        // A visitor that returns false at the start of scan gets Ended, not ReachedScan.
        if (!visit(code, size))
            return JpegHeaderWalk::Ended;
        if (code == 0xDA)
            return JpegHeaderWalk::ReachedScan;
        if (!device.seek(start + size))
            return JpegHeaderWalk::Ended;
    }
}

} // namespace orvinet
