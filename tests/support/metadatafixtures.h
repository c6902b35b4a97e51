#pragma once

#include <QByteArray>
#include <QString>

namespace orvinet::test {

// The text fields of a camera's EXIF block, as raw bytes (ASCII, Latin-1 or UTF-8, as cameras and
// tools write them); an empty field is left out of the block.
struct CameraFields
{
    QByteArray make;
    QByteArray model;
    QByteArray description; // ImageDescription
    QByteArray dateTimeOriginal; // "YYYY:MM:DD HH:MM:SS"
};

// An EXIF block ("Exif" header, then a little-endian TIFF structure) built by hand: IFD0 with
// ImageDescription, Make and Model and a pointer to the EXIF directory holding DateTimeOriginal,
// each an ASCII value ending in NUL.
QByteArray cameraExif(const CameraFields& fields);

// An XMP packet with dc:title and dc:description as default-language alternatives; an empty text
// is left out.
QByteArray xmpPacket(const QString& title, const QString& description);
// The packet as an APP1 payload: the XMP namespace and a NUL before it.
QByteArray xmpPayload(const QString& title, const QString& description);
// An APP13 payload: a Photoshop resource block with IPTC record 2's Caption (2:120).
QByteArray iptcPayload(const QByteArray& caption);

// The file with a segment of the marker (0xE0 + n for APPn) holding `payload` right after its SOI.
QByteArray withSegment(const QByteArray& jpeg, int marker, const QByteArray& payload);

} // namespace orvinet::test
