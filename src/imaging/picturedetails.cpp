#include "imaging/picturedetails.h"

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>
#include <string>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

#include "imaging/heifpicture.h"
#include "imaging/jpegsegments.h"
#include "imaging/picturefault.h"

// exiv2 0.27 hands its images and streams over in std::auto_ptr, which C++17 deprecated.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>

namespace orvinet {

namespace {

// The largest metadata block handed to exiv2 on its own (a HEIF file's items): a JPEG file's EXIF
// block is at most a segment of 64 KB, and XMP packets of real pictures a few hundred KB at most.
constexpr qsizetype kMaxMetadataBlock = qsizetype(4) << 20;

// The largest JPEG header read for the details: far more than the segments before the image data
// of any camera's file (each at most 64 KB), so that a hostile file costs no more than this.
constexpr qsizetype kMaxJpegHeader = qsizetype(16) << 20;

// exiv2 0.27 is not safe to call from several threads at once (its XMP toolkit keeps state
// between calls), so every call into it holds this lock; the files are read before, outside it,
// by as many threads as read pictures. Parsing a header takes a few hundredths of a millisecond.
std::mutex& exiv2Lock()
{
    static std::mutex lock;
    return lock;
}

// Called with the lock held: exiv2's XMP toolkit is set up once before it parses a packet, and its
// warnings about broken files, which would go to standard error, are no business of the user's.
void prepareExiv2()
{
    static bool prepared = false;
    if (prepared)
        return;
    Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
    Exiv2::XmpParser::initialize();
    prepared = true;
}

// Whatever exiv2 raises on malformed or hostile data ends in empty details.
template<typename Parse>
PictureDetails withExiv2(Parse parse)
{
    const std::lock_guard guard(exiv2Lock());
    try {
        prepareExiv2();
        return parse();
    } catch (...) {
        return {};
    }
}

// A JPEG file's bytes up to its image data: the start of image, every segment before the first
// start of scan, and an end of image in place of the rest. Nothing for a file that is no JPEG
// file; a header cut short ends where the file does.
QByteArray jpegHeader(QIODevice& file)
{
    QByteArray header("\xFF\xD8", 2);
    const JpegHeaderWalk walk = walkJpegHeader(file, [&](int code, qint64 size) {
        if (code == 0xDA)
            return false;
        header += char(0xFF);
        header += char(code);
        if (size < 0)
            return true;
        if (header.size() + size > kMaxJpegHeader)
            return false;
        const QByteArray segment = file.read(size);
        header += char((size + 2) >> 8);
        header += char((size + 2) & 0xFF);
        header += segment;
        return segment.size() == size;
    });
    if (walk == JpegHeaderWalk::NotJpeg)
        return {};
    return header.append("\xFF\xD9", 2);
}

// The bytes of an EXIF or IPTC value that holds text; nothing for a number or a rational.
QByteArray rawText(const Exiv2::Value& value)
{
    const Exiv2::TypeId type = value.typeId();
    if (type != Exiv2::asciiString && type != Exiv2::undefined && type != Exiv2::unsignedByte
        && type != Exiv2::string)
        return {};
    const long size = value.size();
    if (size <= 0)
        return {};
    QByteArray bytes(qsizetype(size), '\0');
    value.copy(reinterpret_cast<Exiv2::byte*>(bytes.data()), Exiv2::invalidByteOrder);
    return bytes;
}

QString exifText(const Exiv2::ExifData& exif, const char* key)
{
    const auto found = exif.findKey(Exiv2::ExifKey(key));
    return found == exif.end() ? QString() : detailText(rawText(found->value()));
}

QString iptcText(const Exiv2::IptcData& iptc, const char* key)
{
    const auto found = iptc.findKey(Exiv2::IptcKey(key));
    return found == iptc.end() ? QString() : detailText(rawText(found->value()));
}

// An XMP property's text: for a language alternative its default language ("x-default"), else
// the first language it has.
QString xmpText(const Exiv2::XmpData& xmp, const char* key)
{
    const auto found = xmp.findKey(Exiv2::XmpKey(key));
    if (found == xmp.end())
        return {};
    const Exiv2::Value& value = found->value();
    std::string text;
    if (const auto* alternatives = dynamic_cast<const Exiv2::LangAltValue*>(&value)) {
        const auto preferred = alternatives->value_.find("x-default");
        if (preferred != alternatives->value_.end())
            text = preferred->second;
        else if (!alternatives->value_.empty())
            text = alternatives->value_.begin()->second;
    } else if (value.typeId() == Exiv2::xmpText) {
        text = value.toString();
    }
    return detailText(QByteArrayView(text.data(), qsizetype(text.size())));
}

// A trimmed text cut to kMaxDetailLength, never inside a character beyond the first plane.
QString withinLimit(QString text)
{
    if (text.size() <= kMaxDetailLength)
        return text;
    qsizetype cut = kMaxDetailLength;
    if (text.at(cut - 1).isHighSurrogate())
        --cut;
    text.truncate(cut);
    return text.trimmed();
}

QString cameraOf(const Exiv2::ExifData& exif)
{
    const QString make = exifText(exif, "Exif.Image.Make");
    const QString model = exifText(exif, "Exif.Image.Model");
    if (make.isEmpty() || model.startsWith(make, Qt::CaseInsensitive))
        return model;
    if (model.isEmpty())
        return make;
    return withinLimit(make + u' ' + model);
}

PictureDetails detailsOf(const Exiv2::ExifData& exif, const Exiv2::XmpData& xmp, const Exiv2::IptcData& iptc)
{
    PictureDetails details;
    const QString date = exifText(exif, "Exif.Photo.DateTimeOriginal");
    if (dateTakenOf(date))
        details.dateTaken = date;
    details.camera = cameraOf(exif);
    const std::array<QString, 4> titles { xmpText(xmp, "Xmp.dc.title"), xmpText(xmp, "Xmp.dc.description"),
        iptcText(iptc, "Iptc.Application2.Caption"), exifText(exif, "Exif.Image.ImageDescription") };
    for (const QString& title : titles) {
        if (!isPlaceholderDescription(title)) {
            details.title = title;
            break;
        }
    }
    return details;
}

// Each block is read on its own, so that a broken one leaves the others' details.
template<typename Decode>
void decodeQuietly(Decode decode)
{
    try {
        decode();
    } catch (...) {
        // exiv2 raises on malformed data, and may raise anything on hostile data: what was read
        // before stays, the rest is unknown.
    }
}

// A JPEG file's bytes, or its header, read by exiv2's JPEG reader alone, whatever they hold: it
// reads the segments up to the image data and stops there.
PictureDetails detailsOfJpeg(const QByteArray& bytes)
{
    return withExiv2([&] {
        Exiv2::JpegImage image(Exiv2::BasicIo::AutoPtr(new Exiv2::MemIo(
                                   reinterpret_cast<const Exiv2::byte*>(bytes.constData()), long(bytes.size()))),
            false);
        try {
            image.readMetadata();
        } catch (...) {
            // The header ended or broke off somewhere: what was read of it still counts.
        }
        return detailsOf(image.exifData(), image.xmpData(), image.iptcData());
    });
}

// A HEIF file's EXIF item holds the offset of its TIFF header before the block.
PictureDetails detailsOfHeif(const HeifPicture& picture)
{
    QByteArray exif = picture.metadata("Exif", nullptr, kMaxMetadataBlock);
    if (exif.size() >= 4) {
        const quint32 offset = (quint32(quint8(exif[0])) << 24) | (quint32(quint8(exif[1])) << 16)
            | (quint32(quint8(exif[2])) << 8) | quint32(quint8(exif[3]));
        exif = offset <= quint32(exif.size() - 4) ? exif.mid(4 + qsizetype(offset)) : QByteArray();
    } else {
        exif.clear();
    }
    const QByteArray xmp = picture.metadata("mime", "application/rdf+xml", kMaxMetadataBlock);
    return detailsOfBlocks(exif, xmp, {});
}

} // namespace

QString detailText(QByteArrayView bytes)
{
    const qsizetype end = bytes.indexOf('\0');
    if (end >= 0)
        bytes = bytes.first(end);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    for (QChar& c : text) {
        if (c.category() == QChar::Other_Control)
            c = u' ';
    }
    return withinLimit(text.trimmed());
}

bool isPlaceholderDescription(const QString& text)
{
    // What cameras write when nobody gave a description; compared after trimming, ignoring case.
    static const std::array<QStringView, 6> kPlaceholders { u"OLYMPUS DIGITAL CAMERA", u"SONY DSC",
        u"DIGITAL CAMERA", u"MINOLTA DIGITAL CAMERA", u"KONICA MINOLTA DIGITAL CAMERA",
        u"KODAK Digital Still Camera" };
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return true;
    return std::any_of(kPlaceholders.begin(), kPlaceholders.end(),
        [&trimmed](QStringView placeholder) { return trimmed.compare(placeholder, Qt::CaseInsensitive) == 0; });
}

std::optional<QDateTime> dateTakenOf(const QString& dateTaken)
{
    static const QRegularExpression kForm(QStringLiteral("^\\d{4}:\\d{2}:\\d{2} \\d{2}:\\d{2}:\\d{2}$"));
    if (!kForm.match(dateTaken).hasMatch())
        return std::nullopt;
    // The camera's clock, whatever zone it was set to: read as it stands, never shifted.
    const QDate date = QDate::fromString(dateTaken.first(10), QStringLiteral("yyyy:MM:dd"));
    const QTime time = QTime::fromString(dateTaken.sliced(11), QStringLiteral("HH:mm:ss"));
    if (!date.isValid() || !time.isValid() || date.year() < 1)
        return std::nullopt;
    return QDateTime(date, time, Qt::UTC);
}

PictureDetails detailsOfBlocks(QByteArrayView exif, QByteArrayView xmp, QByteArrayView iptc)
{
    return withExiv2([&] {
        Exiv2::ExifData exifData;
        Exiv2::XmpData xmpData;
        Exiv2::IptcData iptcData;
        if (!exif.isEmpty() && exif.size() <= kMaxMetadataBlock)
            decodeQuietly([&] {
                Exiv2::ExifParser::decode(
                    exifData, reinterpret_cast<const Exiv2::byte*>(exif.data()), std::uint32_t(exif.size()));
            });
        if (!xmp.isEmpty() && xmp.size() <= kMaxMetadataBlock)
            decodeQuietly(
                [&] { Exiv2::XmpParser::decode(xmpData, std::string(xmp.data(), std::size_t(xmp.size()))); });
        if (!iptc.isEmpty() && iptc.size() <= kMaxMetadataBlock)
            decodeQuietly([&] {
                Exiv2::IptcParser::decode(
                    iptcData, reinterpret_cast<const Exiv2::byte*>(iptc.data()), std::uint32_t(iptc.size()));
            });
        return detailsOf(exifData, xmpData, iptcData);
    });
}

PictureDetails readPictureDetails(const QString& path)
{
    try {
        if (hasHeifSuffix(path)) {
            PictureFault fault = PictureFault::None;
            const std::unique_ptr<HeifPicture> picture = HeifPicture::open(path, fault);
            return picture ? detailsOfHeif(*picture) : PictureDetails();
        }
        // A pipe or a device would be waited on, or read without end: only files have a header.
        if (!QFileInfo(path).isFile())
            return {};
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QByteArray header = jpegHeader(file);
        return header.isEmpty() ? PictureDetails() : detailsOfJpeg(header);
    } catch (...) {
        // No memory for a header: no details.
        return {};
    }
}

PictureDetails pictureDetailsOfBytes(const QByteArray& bytes, bool heif)
{
    try {
        if (heif) {
            PictureFault fault = PictureFault::None;
            const std::unique_ptr<HeifPicture> picture = HeifPicture::fromBytes(bytes, fault);
            return picture ? detailsOfHeif(*picture) : PictureDetails();
        }
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        const QByteArray header = jpegHeader(buffer);
        return header.isEmpty() ? PictureDetails() : detailsOfJpeg(header);
    } catch (...) {
        return {};
    }
}

} // namespace orvinet

#pragma GCC diagnostic pop
