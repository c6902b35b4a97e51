#pragma once

#include <optional>

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

namespace orvinet {

// What a picture says of itself besides its pixels: when it was taken, with what, and what its
// author called it. Each text is clean (no control characters, no blanks at either end, at most
// kMaxDetailLength characters) and empty when the picture does not say.
struct PictureDetails
{
    // EXIF DateTimeOriginal as EXIF writes it, "YYYY:MM:DD HH:MM:SS"; empty when missing or not
    // a real date and time (cameras without a set clock write blanks or zeros).
    QString dateTaken;
    // EXIF Make and Model, "Make Model"; the model alone when it already starts with the make
    // ("Canon" and "Canon EOS R5" give "Canon EOS R5"), as many makers repeat it there.
    QString camera;
    // The first that holds more than a placeholder of: XMP dc:title, XMP dc:description, the IPTC
    // caption (Iptc.Application2.Caption), EXIF ImageDescription. The title an author gives
    // comes before the longer description; EXIF's field comes last because cameras fill it with
    // their own name and older software with text in an unknown encoding.
    QString title;

    bool operator==(const PictureDetails&) const = default;
};

// The longest detail text kept; longer ones are cut there. A hostile or broken file may hold
// megabytes where a caption is expected.
inline constexpr qsizetype kMaxDetailLength = 2000;

// The details a picture's metadata blocks give: `exif` from its TIFF header on (an APP1 segment's
// bytes after "Exif\0\0"), `xmp` an XMP packet, `iptc` IPTC IIM records. Any block may be empty;
// a broken block gives what can be read of the others.
PictureDetails detailsOfBlocks(QByteArrayView exif, QByteArrayView xmp, QByteArrayView iptc);

// The details of the picture at path, read from its header only: a JPEG file's segments before
// its image data, a HEIF file's container and metadata items. Nothing is decoded. A file that
// cannot be read, or whose header is broken, gives empty details.
PictureDetails readPictureDetails(const QString& path);

// The same for a file's bytes: a HEIF file's when `heif`, else a JPEG file's (of which, too, only
// what comes before the image data is read).
PictureDetails pictureDetailsOfBytes(const QByteArray& bytes, bool heif);

// A text from a picture's metadata as it is kept: cut at its first NUL, read as UTF-8 when it
// is valid UTF-8 and as Latin-1 otherwise (EXIF says ASCII; cameras and older software write
// either), control characters (line ends and tabs too) made blanks, trimmed, cut to
// kMaxDetailLength.
QString detailText(QByteArrayView bytes);

// Whether a description is one that cameras write in place of none ("OLYMPUS DIGITAL CAMERA",
// blanks): such a text is no title.
bool isPlaceholderDescription(const QString& text);

// The date taken as a date and time; nothing for an empty or malformed text.
std::optional<QDateTime> dateTakenOf(const QString& dateTaken);

} // namespace orvinet
