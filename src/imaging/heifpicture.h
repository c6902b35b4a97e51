#pragma once

#include <memory>
#include <optional>
#include <span>
#include <stop_token>
#include <vector>

#include <QByteArray>
#include <QSize>
#include <QString>

#include "imaging/picturefault.h"
#include "imaging/raster.h"

namespace orvinet {

// Whether a file name is a HEIF picture's: ".heic", ".heif" or ".hif", in any letter case, as
// phones and cameras name them.
bool hasHeifSuffix(const QString& fileName);

// The largest picture a HEIF file may hold, in pixels: a phone's 48 MP with room to spare. Its
// primary image and any embedded thumbnail above it fail before anything is decoded.
inline constexpr qint64 kMaxHeifPixels = 100'000'000;

// Whether a thumbnail of `thumbnail` pixels is sampled from an embedded thumbnail image of
// `embedded` pixels rather than from the primary image of `primary` pixels, all upright: the
// embedded image has the primary's shape (each side within one pixel of the primary's scaled to
// the other, as rounding leaves it) and is at least twice the thumbnail on both sides, so the nearest-pixel sampling has
// as many pixels to pick from as a thumbnail needs to look sharp.
bool embeddedThumbnailServes(QSize primary, QSize embedded, QSize thumbnail);

// A HEIF file's primary image, its container read (libheif, under the program's limits) and
// nothing decoded yet. The picture is the primary image with the container's rotation, mirroring
// and cropping applied, as the phone meant it to be seen; the Orientation of the EXIF block it
// may carry only records the same turn again and is not followed.
class HeifPicture
{
public:
    // The file at path; nothing, with `fault` saying why, when it cannot be opened or read, is
    // empty, is no HEIF file, its container is damaged or over the limits, or its primary image is
    // larger than kMaxHeifPixels.
    static std::unique_ptr<HeifPicture> open(const QString& path, PictureFault& fault);
    // The same for a file's bytes, which must outlive the picture.
    static std::unique_ptr<HeifPicture> fromBytes(const QByteArray& bytes, PictureFault& fault);
    ~HeifPicture();
    HeifPicture(const HeifPicture&) = delete;
    HeifPicture& operator=(const HeifPicture&) = delete;

    // The primary image's size as it is shown.
    QSize uprightSize() const;
    // The ICC profile the file gives its colours: its own, or one made from its nclx colour
    // description (nclxProfile). Empty when the colours are kept as decoded.
    QByteArray colourProfile() const;
    // The upright size of the embedded thumbnail image that may stand in for the primary image
    // (the first one whose quarter turns agree with the primary's); nothing without one.
    std::optional<QSize> embeddedThumbnailSize() const;
    // The primary image's first metadata item of the item type ("Exif", "mime") and, when given,
    // the content type ("application/rdf+xml" for XMP), as stored: an EXIF item starts with the
    // 4-byte offset of its TIFF header. Empty without one, or for one over `limit` bytes.
    QByteArray metadata(const char* itemType, const char* contentType, qsizetype limit) const;

    // Thumbnails of the given sizes (upright, each at least 1 by 1), each sampled by the centre
    // rule from the embedded thumbnail where embeddedThumbnailServes says so, else from the
    // primary image; each image is decoded at most once. More than 8 bits a sample are reduced
    // to 8; alpha is laid over white. The colours are as decoded (see colourProfile). Nothing,
    // with `fault` saying why, when an image cannot be decoded, there is no memory, or a stop
    // came first. With a copy size that is not empty, one more raster follows them: the primary
    // image reduced to that size by the Resampler (a browser's copy of the picture must be
    // filtered, not sampled), from the same decode.
    std::optional<std::vector<Raster>> renderThumbnails(std::span<const QSize> sizes, const std::stop_token& stop,
        PictureFault& fault, QSize copySize = QSize()) const;

private:
    struct Parts;
    explicit HeifPicture(std::unique_ptr<Parts> parts);
    static std::unique_ptr<HeifPicture> read(std::unique_ptr<Parts> parts, PictureFault& fault);

    std::unique_ptr<Parts> m_parts;
};

} // namespace orvinet
