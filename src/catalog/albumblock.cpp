#include "albumblock.h"

#include <algorithm>
#include <initializer_list>


namespace orvinet {

namespace {

// A page larger than this holds no catalog page of ours that anyone would browse: it is not read.
constexpr qint64 kLargestPage = qint64(256) << 20;

// The first of the pieces that each style writes after the heading block: a classic page's
// navigation or table, a modern page's navigation. Markup as the program writes it and an ASCII
// line start, which no CP932 trail byte can fake.
qsizetype firstFollowingPiece(const QByteArray& page, qsizetype from)
{
    qsizetype first = -1;
    for (const char* piece : { "\r\n<P><FONT SIZE=\"+1\"><B>Page ", "\r\n<TABLE>", "\r\n<TABLE ",
             "\r\n<nav class=\"pages\"" }) {
        const qsizetype at = page.indexOf(piece, from);
        if (at >= 0 && (first < 0 || at < first))
            first = at;
    }
    return first < 0 ? -1 : first + 2;
}

} // namespace

QByteArray albumBlockStartLine()
{
    return QByteArrayLiteral("<!-- orvinet albums -->\r\n");
}

QByteArray albumBlockEndLine()
{
    return QByteArrayLiteral("<!-- /orvinet albums -->\r\n");
}

std::optional<AlbumBlockPlace> findAlbumBlockPlace(const QByteArray& page)
{
    // The user's header and title come before the heading's end; what they hold is not looked at.
    qsizetype heading = page.indexOf("</H1>\r\n");
    if (heading < 0)
        heading = page.indexOf("</h1>\r\n");
    if (heading < 0)
        return std::nullopt;
    heading += 5;
    const qsizetype following = firstFollowingPiece(page, heading);
    const qsizetype start = page.indexOf(albumBlockStartLine(), heading + 2);
    if (start >= 0 && (following < 0 || start < following)) {
        const qsizetype end = page.indexOf(albumBlockEndLine(), start);
        if (end < 0)
            return std::nullopt;
        return AlbumBlockPlace { start, end + albumBlockEndLine().size() };
    }
    if (following < 0)
        return std::nullopt;
    return AlbumBlockPlace { following, following };
}

QByteArray withAlbumBlock(const QByteArray& page, const AlbumBlockPlace& place, const QByteArray& block)
{
    return page.left(place.start) + block + page.mid(place.end);
}

RegularFileReading readFirstPage(const QString& path)
{
    return readRegularFile(path, kLargestPage);
}

QByteArray albumBlockOfPage(const QString& path, PageEncoding encoding)
{
    const RegularFileReading reading = readFirstPage(path);
    if (reading.status != RegularFileReading::Status::Read)
        return {};
    const QByteArray& page = reading.bytes;
    // A page of the other style holds a block in the other markup and encoding.
    if (page.startsWith("<!DOCTYPE html>") != (encoding == PageEncoding::Utf8))
        return {};
    const auto place = findAlbumBlockPlace(page);
    if (!place)
        return {};
    return page.mid(place->start, place->end - place->start);
}

} // namespace orvinet
