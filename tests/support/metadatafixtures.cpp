/*
 * Builds metadata blocks in memory, byte by byte, and splices them into a JPEG file, so a test
 * decides exactly what a reader finds. cameraExif works out the layout first, then has
 * putDirectory fill the directories through putLittle, with the place for the next long value
 * carried along in a shared offset. The XMP and IPTC payloads are simply appended front to back.
 * withSegment wraps a finished payload in a marker and a length.
 */
#include "metadatafixtures.h"

#include <vector>

namespace orvinet::test {

namespace {

// Lowest byte first: 0x010E in 2 bytes becomes 0E 01. The array grows with zeros as needed, so a
// field may be written beyond the current end and the gap filled in later.
void putLittle(QByteArray& bytes, qsizetype at, quint32 value, int size)
{
    if (bytes.size() < at + size)
        bytes.resize(at + size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[at + i] = char((value >> (8 * i)) & 0xFF);
}

struct AsciiEntry
{
    quint16 tag;
    QByteArray value;
};

// Writes a directory at `at` whose values that do not fit an entry go to `data`; returns where the
// directory's "next" field is.
qsizetype putDirectory(QByteArray& tiff, qsizetype at, const std::vector<AsciiEntry>& ascii, qsizetype& data,
    quint32 exifPointer = 0)
{
    // A pointer of 0 can stand for "no pointer entry", since offset 0 is the TIFF header and never
    // a directory.
    const int count = int(ascii.size()) + (exifPointer ? 1 : 0);
    putLittle(tiff, at, quint32(count), 2);
    qsizetype entry = at + 2;
    for (const AsciiEntry& e : ascii) {
        // The NUL counts towards the size: "Ab" makes 3 bytes and stays in the entry, "Abcd" makes
        // 5 and goes to the data area.
        const QByteArray value = e.value + '\0';
        putLittle(tiff, entry, e.tag, 2);
        putLittle(tiff, entry + 2, 2, 2); // ASCII
        putLittle(tiff, entry + 4, quint32(value.size()), 4);
        if (value.size() <= 4) {
            putLittle(tiff, entry + 8, 0, 4);
            for (qsizetype i = 0; i < value.size(); ++i)
                tiff[entry + 8 + i] = value[i];
        } else {
            putLittle(tiff, entry + 8, quint32(data), 4);
            if (tiff.size() < data + value.size())
                tiff.resize(data + value.size(), '\0');
            for (qsizetype i = 0; i < value.size(); ++i)
                tiff[data + i] = value[i];
            // Keeps value offsets even, as TIFF asks: a 5-byte value moves the offset on by 6.
            data += value.size() + (value.size() % 2);
        }
        entry += 12;
    }
    if (exifPointer) {
        putLittle(tiff, entry, 0x8769, 2);
        putLittle(tiff, entry + 2, 4, 2); // LONG
        putLittle(tiff, entry + 4, 1, 4);
        putLittle(tiff, entry + 8, exifPointer, 4);
        entry += 12;
    }
    putLittle(tiff, entry, 0, 4);
    return entry;
}

QString escapedXml(const QString& text)
{
    QString out = text;
    // The ampersand must go first, or the "&" of an "&lt;" just written would be escaped again.
    out.replace(QStringLiteral("&"), QStringLiteral("&amp;"))
        .replace(QStringLiteral("<"), QStringLiteral("&lt;"))
        .replace(QStringLiteral(">"), QStringLiteral("&gt;"))
        .replace(QStringLiteral("\""), QStringLiteral("&quot;"));
    return out;
}

} // namespace

QByteArray cameraExif(const CameraFields& fields)
{
    std::vector<AsciiEntry> first;
    // TIFF wants entries in ascending tag order, so the order of these checks matters; the EXIF
    // pointer, with the highest tag, comes last.
    if (!fields.description.isEmpty())
        first.push_back({ 0x010E, fields.description });
    if (!fields.make.isEmpty())
        first.push_back({ 0x010F, fields.make });
    if (!fields.model.isEmpty())
        first.push_back({ 0x0110, fields.model });
    const bool withDate = !fields.dateTimeOriginal.isEmpty();
    // Count, entries and next offset. With all three texts and a date that is 2 + 12 * 4 + 4 = 54
    // bytes, so the EXIF directory starts at 62 and the long values at 80.
    const qsizetype firstSize = 2 + 12 * qsizetype(first.size() + (withDate ? 1 : 0)) + 4;
    const qsizetype exifAt = 8 + firstSize;
    const qsizetype exifSize = withDate ? 2 + 12 + 4 : 0;
    qsizetype data = exifAt + exifSize;
    QByteArray tiff("II*\0", 4);
    putLittle(tiff, 4, 8, 4);
    putDirectory(tiff, 8, first, data, withDate ? quint32(exifAt) : 0);
    // The offset was moved on by the first directory, so the date lands behind its values.
    if (withDate)
        putDirectory(tiff, exifAt, { { 0x9003, fields.dateTimeOriginal } }, data);
    return QByteArray("Exif\0\0", 6) + tiff;
}

QByteArray xmpPacket(const QString& title, const QString& description)
{
    const auto alternative = [](const char* property, const QString& text) {
        if (text.isEmpty())
            return QString();
        // One arg() call with both values fills the places in a single pass, so a "%1" inside the
        // text stays as it is.
        return QStringLiteral("<dc:%1><rdf:Alt><rdf:li xml:lang=\"x-default\">%2</rdf:li></rdf:Alt></dc:%1>")
            .arg(QLatin1StringView(property), escapedXml(text));
    };
    const QString packet = QStringLiteral("<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>"
                                          "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
                                          "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
                                          "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">")
        + alternative("title", title) + alternative("description", description)
        + QStringLiteral("</rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end=\"w\"?>");
    return packet.toUtf8();
}

QByteArray xmpPayload(const QString& title, const QString& description)
{
    // The length of 29 takes in the literal's closing NUL, which separates the namespace from the
    // packet.
    return QByteArray("http://ns.adobe.com/xap/1.0/", 29) + xmpPacket(title, description);
}

QByteArray iptcPayload(const QByteArray& caption)
{
    QByteArray iptc;
    iptc.append(char(0x1C)).append(char(2)).append(char(120));
    // The size is big-endian, unlike the TIFF fields: 300 bytes give 01 2C.
    iptc.append(char(caption.size() >> 8)).append(char(caption.size() & 0xFF)).append(caption);
    QByteArray block("Photoshop 3.0", 14);
    block.append("8BIM");
    block.append(char(0x04)).append(char(0x04)); // the IPTC resource
    block.append(char(0)).append(char(0)); // an empty name, padded to an even length
    const quint32 size = quint32(iptc.size());
    block.append(char(size >> 24)).append(char((size >> 16) & 0xFF)).append(char((size >> 8) & 0xFF)).append(char(size & 0xFF));
    block.append(iptc);
    // The padding byte is not part of the size written above: a 2-byte caption makes a 7-byte
    // record, stored as size 7 and followed by one zero.
    if (iptc.size() % 2)
        block.append('\0');
    return block;
}

QByteArray withSegment(const QByteArray& jpeg, int marker, const QByteArray& payload)
{
    // The length field counts its own two bytes but not the marker, so a payload can have at most
    // 65533 bytes. Of two segments added in turn, the later one comes first in the file.
    const qsizetype length = payload.size() + 2;
    QByteArray segment;
    segment.append(char(0xFF)).append(char(marker)).append(char(length >> 8)).append(char(length & 0xFF));
    segment.append(payload);
    return jpeg.left(2) + segment + jpeg.mid(2);
}

} // namespace orvinet::test
