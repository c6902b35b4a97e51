#include "albumblock.h"

#include <algorithm>
#include <initializer_list>


namespace orvinet {

namespace {

// A page larger than this holds no catalog page of ours that anyone would browse: it is not read.
constexpr qint64 kLargestPage = qint64(256) << 20;

// What each style writes after the heading block: a classic page's navigation or table, a modern
// page's navigation. Markup as the program writes it, led by an ASCII line start, which no CP932
// trail byte can fake.
bool followsHeadingBlock(const QByteArray& page, qsizetype at)
{
    for (const char* piece : { "<P><FONT SIZE=\"+1\"><B>Page ", "<TABLE>", "<TABLE ", "<nav class=\"pages\"" }) {
        if (QByteArrayView(page).sliced(at).startsWith(piece))
            return true;
    }
    return false;
}

// A line of the heading block after the heading: the date line or the comment.
bool isHeadingBlockLine(const QByteArray& page, qsizetype at)
{
    const QByteArrayView rest = QByteArrayView(page).sliced(at);
    return rest.startsWith("<P>") || rest.startsWith("<p class=\"updated\">") || rest.startsWith("<p class=\"comment\">");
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
    // The catalog's heading is the one followed by its date line and its comment (a classic page
    // always has the comment line, a modern one only for a comment), then by the block or by what
    // the catalog writes next: a heading or a table in the user's header does not pass for it.
    const struct
    {
        const char* end;
        int fewestLines;
    } headings[] = { { "</H1>\r\n", 1 }, { "</h1>\r\n", 0 } };
    for (const auto& heading : headings) {
        for (qsizetype found = page.indexOf(heading.end); found >= 0; found = page.indexOf(heading.end, found + 1)) {
            qsizetype at = found + qsizetype(qstrlen(heading.end));
            for (int lines = 0; lines <= 2 && at < page.size(); ++lines) {
                if (lines >= heading.fewestLines && QByteArrayView(page).sliced(at).startsWith(albumBlockStartLine())) {
                    const qsizetype end = page.indexOf(albumBlockEndLine(), at);
                    if (end < 0)
                        return std::nullopt;
                    return AlbumBlockPlace { at, end + albumBlockEndLine().size() };
                }
                if (lines >= heading.fewestLines && followsHeadingBlock(page, at))
                    return AlbumBlockPlace { at, at };
                const qsizetype lineEnd = page.indexOf("\r\n", at);
                if (lineEnd < 0 || !isHeadingBlockLine(page, at))
                    break;
                at = lineEnd + 2;
            }
        }
    }
    return std::nullopt;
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
