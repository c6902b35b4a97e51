// A picture's details read with exiv2 from a file's bytes (as a JPEG file, and as a HEIF file when
// it looks like one) and from the same bytes taken as an EXIF block, an XMP packet and IPTC
// records. Whatever the bytes, the reader ends, and every text it gives is what the captions and
// the record may take: no control character, no blank at either end, at most kMaxDetailLength
// characters, and a date that is a real one.
#include <cstdint>

#include <QByteArray>

#include "imaging/picturedetails.h"
// Last: its macro would clash with names in the headers above.
#include "fuzzcheck.h"

namespace {

void checkText(const QString& text)
{
    check(text.size() <= orvinet::kMaxDetailLength);
    check(text == text.trimmed());
    for (const QChar c : text)
        check(c.category() != QChar::Other_Control);
}

void checkDetails(const orvinet::PictureDetails& details)
{
    checkText(details.dateTaken);
    checkText(details.camera);
    checkText(details.title);
    check(details.dateTaken.isEmpty() || orvinet::dateTakenOf(details.dateTaken).has_value());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace orvinet;
    // Headers beyond a megabyte say nothing more to the reader, and slow the search down.
    if (size > (std::size_t(1) << 20))
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    checkDetails(pictureDetailsOfBytes(bytes, false));
    if (bytes.mid(4, 4) == "ftyp")
        checkDetails(pictureDetailsOfBytes(bytes, true));
    checkDetails(detailsOfBlocks(bytes, {}, {}));
    checkDetails(detailsOfBlocks({}, bytes, {}));
    checkDetails(detailsOfBlocks({}, {}, bytes));
    return 0;
}
