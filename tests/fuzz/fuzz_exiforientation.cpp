// The EXIF block of an APP1 segment, read for its Orientation tag with libexif. Whatever the
// bytes, the reader ends and gives one of the eight orientations.
#include <cstdint>
#include <cstdlib>

#include <QByteArrayView>

#include "imaging/exiforientation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace orvinet;
    // A segment holds at most 65533 bytes after its length field.
    if (size > 65533)
        return 0;
    const Orientation orientation = exifOrientation(QByteArrayView(data, qsizetype(size)));
    if (quint8(orientation) < 1 || quint8(orientation) > 8)
        std::abort();
    return 0;
}
