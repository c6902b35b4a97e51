#include "imaging/exiforientation.h"

#include <memory>

#include <libexif/exif-data.h>
#include <libexif/exif-utils.h>

namespace orvinet {

namespace {

struct UnrefExifData
{
    void operator()(ExifData* data) const { exif_data_unref(data); }
};

constexpr char kExifHeader[] = { 'E', 'x', 'i', 'f', '\0', '\0' };

} // namespace

Orientation exifOrientation(QByteArrayView app1)
{
    // libexif searches data that does not start with the EXIF header for one, as in a whole
    // file; only a segment that is an EXIF block is handed over.
    if (app1.size() < qsizetype(sizeof kExifHeader)
        || !app1.startsWith(QByteArrayView(kExifHeader, sizeof kExifHeader)))
        return Orientation::AsStored;

    const std::unique_ptr<ExifData, UnrefExifData> exif(exif_data_new());
    if (!exif)
        return Orientation::AsStored;
    // Read what the file holds: following the standard would make libexif add the tags it finds
    // missing, with values of its own.
    exif_data_unset_option(exif.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    // A segment is at most 65533 bytes, so the size fits libexif's unsigned int.
    exif_data_load_data(exif.get(), reinterpret_cast<const unsigned char*>(app1.data()), unsigned(app1.size()));

    const ExifEntry* entry = exif_content_get_entry(exif->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
    if (!entry || entry->format != EXIF_FORMAT_SHORT || entry->components < 1 || !entry->data || entry->size < 2)
        return Orientation::AsStored;
    return orientationFromTag(exif_get_short(entry->data, exif_data_get_byte_order(exif.get())));
}

} // namespace orvinet
