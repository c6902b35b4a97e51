/*
 * Keeps a folder's catalog record as a small text file: a fixed first line, then one line for each
 * entry, with a kind and tab-separated fields. Reading goes from read() through parse() to
 * readLine(), and yields either a whole record or nothing. Writing goes from write() to text(),
 * whose lines have to keep the field counts that readLine() expects. In between, callers look up,
 * add and remove entries by name, and isOwn() compares a recorded stamp with the file now on disk.
 */
#include "engine/catalogrecord.h"

#include <algorithm>
#include <limits>

#include <QSet>

#include "base/paths.h"
#include "base/replacingfile.h"
#include "engine/recordfields.h"
#include "engine/recordfiles.h"

namespace orvinet {

namespace {

// Compared whole and exactly: after a change here, records written before it are no longer read.
constexpr QByteArrayView kFirstLine = "Orvinet catalog record 1";
// A few dozen bytes a page: far beyond any folder's record, a larger file is not one.
constexpr qint64 kLargestRecord = qint64(64) << 20;
constexpr qint64 kInt32Max = 0x7FFFFFFF;
constexpr qint64 kInt64Min = std::numeric_limits<qint64>::min();
constexpr qint64 kInt64Max = std::numeric_limits<qint64>::max();

// Reads one line into the record; false when it is not one the record can hold. Lines of a kind
// this version does not know are passed over, so that a later one may add kinds of its own.
// The names read so far, so that a large record is read in one pass.
struct NamesRead
{
    QSet<QString> files;
    QSet<QString> picturePages;
};

// A known kind is handled only with its exact field count; otherwise it falls through to the last
// test. A false result makes parse() drop the whole record, so values half set on the way do not
// matter.
bool readLine(CatalogRecord& record, QByteArrayView line, NamesRead& read)
{
    const QList<QByteArrayView> fields = recordFields(line);
    const QByteArrayView kind = fields.front();
    if (kind == "style" && fields.size() == 2) {
        const auto style = recordNumber(fields[1], 0, 1);
        record.pageStyle = style ? int(*style) : 0;
        return bool(style);
    }
    if (kind == "first" && fields.size() == 2) {
        const auto name = decodedRecordName(fields[1]);
        record.firstPage = name.value_or(QString());
        return bool(name);
    }
    if (kind == "pictures" && fields.size() == 2) {
        const auto count = recordNumber(fields[1], 0, kInt32Max);
        record.pictureCount = count ? qint32(*count) : 0;
        return bool(count);
    }
    if (kind == "cover" && fields.size() == 6) {
        // A lone "." stands for the folder itself and becomes an empty coverFolder; an empty last
        // field means there is no double. text() writes both forms.
        const auto folder = fields[1] == "." ? std::optional<QString>(QString()) : decodedRecordName(fields[1]);
        const auto name = decodedRecordName(fields[2]);
        const auto width = recordNumber(fields[3], 1, kInt32Max);
        const auto height = recordNumber(fields[4], 1, kInt32Max);
        const auto doubleName = fields[5].isEmpty() ? std::optional<QString>(QString()) : decodedRecordName(fields[5]);
        // Everything is decoded before anything is stored, as one bad field refuses the line.
        // Width and height start at 1, so a cover without a real size cannot be read back.
        if (!folder || !name || !width || !height || !doubleName)
            return false;
        record.coverFolder = *folder;
        record.coverName = *name;
        record.coverSize = QSize(int(*width), int(*height));
        record.coverDoubleName = *doubleName;
        return true;
    }
    if (kind == "file" && fields.size() == 4) {
        const auto name = decodedRecordName(fields[1]);
        const auto size = recordNumber(fields[2], 0, kInt64Max);
        // A size cannot be negative, but a time may be, hence the full signed range.
        const auto modified = recordNumber(fields[3], kInt64Min, kInt64Max);
        // A name listed twice refuses the record: find() stops at the first match, so a second
        // stamp would never be seen.
        if (!name || !size || !modified || read.files.contains(*name))
            return false;
        read.files.insert(*name);
        record.files.push_back({ *name, { *size, *modified } });
        return true;
    }
    if (kind == "picture-page" && fields.size() == 3) {
        const auto page = decodedRecordName(fields[1]);
        const auto picture = decodedRecordName(fields[2]);
        if (!page || !picture || read.picturePages.contains(*page))
            return false;
        read.picturePages.insert(*page);
        record.picturePages.push_back({ *page, *picture });
        return true;
    }
    // Reached by unknown kinds and by known ones with a wrong field count. A "file" line with
    // three fields gives false; a line of an unknown kind gives true and is skipped. Skipped lines
    // are not kept, so writing the record again loses them.
    return kind != "style" && kind != "first" && kind != "pictures" && kind != "cover" && kind != "file"
        && kind != "picture-page";
}

} // namespace

QString CatalogRecord::fileName()
{
    return QStringLiteral(".orvinet-catalog");
}

// A file that is absent, too large or malformed gives the same empty result. Only a path that is
// not a regular file is also added to `ignored`, which may be null.
std::optional<CatalogRecord> CatalogRecord::read(const QString& folder, QStringList* ignored)
{
    const QString path = joinPath(folder, fileName());
    const RegularFileReading reading = readRegularFile(path, kLargestRecord);
    if (reading.status == RegularFileReading::Status::NotRegular && ignored)
        ignored->append(path);
    if (reading.status != RegularFileReading::Status::Read)
        return std::nullopt;
    return parse(reading.bytes);
}

std::optional<CatalogRecord> CatalogRecord::parse(QByteArrayView text)
{
    // Replaced whole, so every line ends in a line feed: one cut off anywhere is not read.
    if (!text.endsWith('\n'))
        return std::nullopt;
    CatalogRecord record;
    NamesRead read;
    qsizetype start = 0;
    bool first = true;
    while (start < text.size()) {
        // The last byte is a line feed, so one is found on every round and `end` is never -1. For
        // "A\nB\n" start goes 0, 2, 4 and the loop ends at the size, 4.
        const qsizetype end = text.indexOf('\n', start);
        const QByteArrayView line = text.sliced(start, end - start);
        start = end + 1;
        if (first) {
            if (line != kFirstLine)
                return std::nullopt;
            first = false;
            continue;
        }
        if (!readLine(record, line, read))
            return std::nullopt;
    }
    if (first)
        return std::nullopt;
    return record;
}

// Empty optional parts are left out and come back as the record's defaults. The style has to be 0
// or 1 and the picture count not negative, or parse() will refuse what is written here.
QByteArray CatalogRecord::text() const
{
    QByteArray out = kFirstLine.toByteArray() + '\n';
    out += "style\t" + QByteArray::number(pageStyle) + '\n';
    if (!firstPage.isEmpty())
        out += "first\t" + encodedRecordName(firstPage) + '\n';
    out += "pictures\t" + QByteArray::number(pictureCount) + '\n';
    if (!coverName.isEmpty()) {
        // The tab before the double's name is written even when there is none; without it the line
        // would have five fields instead of six and the record would be refused.
        out += "cover\t" + (coverFolder.isEmpty() ? QByteArray(".") : encodedRecordName(coverFolder)) + '\t'
            + encodedRecordName(coverName) + '\t' + QByteArray::number(coverSize.width()) + '\t'
            + QByteArray::number(coverSize.height()) + '\t'
            + (coverDoubleName.isEmpty() ? QByteArray() : encodedRecordName(coverDoubleName)) + '\n';
    }
    for (const RecordedFile& file : files) {
        out += "file\t" + encodedRecordName(file.name) + '\t' + QByteArray::number(file.stamp.size) + '\t'
            + QByteArray::number(file.stamp.modified) + '\n';
    }
    for (const RecordedPicturePage& page : picturePages)
        out += "picture-page\t" + encodedRecordName(page.page) + '\t' + encodedRecordName(page.picture) + '\n';
    return out;
}

void CatalogRecord::write(const QString& folder) const
{
    replaceFileWith(joinPath(folder, fileName()), text());
}

// The pointer leads into `files`, so use it before put() or remove() changes that list. Null means
// the name is not recorded.
const RecordedFile* CatalogRecord::find(const QString& name) const
{
    const auto it = std::find_if(files.cbegin(), files.cend(), [&](const RecordedFile& f) { return f.name == name; });
    return it == files.cend() ? nullptr : &*it;
}

// Replaces in place, keeping a name to one entry; parse() refuses a record with two. Files pushed
// directly into the list bypass this.
void CatalogRecord::put(const RecordedFile& file)
{
    const auto it = std::find_if(files.begin(), files.end(), [&](const RecordedFile& f) { return f.name == file.name; });
    if (it == files.end())
        files.push_back(file);
    else
        *it = file;
}

// A picture page has an entry in both lists, and both have to go, or pictureOf() would still
// answer for a removed page. An unknown name changes nothing.
void CatalogRecord::remove(const QString& name)
{
    std::erase_if(files, [&](const RecordedFile& f) { return f.name == name; });
    std::erase_if(picturePages, [&](const RecordedPicturePage& p) { return p.page == name; });
}

// Takes the page's name, not the picture's. As with find(), the pointer lasts only until the list
// changes.
const QString* CatalogRecord::pictureOf(const QString& name) const
{
    const auto it = std::find_if(
        picturePages.cbegin(), picturePages.cend(), [&](const RecordedPicturePage& p) { return p.page == name; });
    return it == picturePages.cend() ? nullptr : &it->picture;
}

// One entry for each page, as parse() demands; a page recorded before gets the new picture.
void CatalogRecord::putPicturePage(const QString& page, const QString& picture)
{
    const auto it = std::find_if(
        picturePages.begin(), picturePages.end(), [&](const RecordedPicturePage& p) { return p.page == page; });
    if (it == picturePages.end())
        picturePages.push_back({ page, picture });
    else
        it->picture = picture;
}

// The name alone is not enough: a file replaced or edited since it was recorded has another stamp
// and does not count as own. The answer is also false when no stamp can be had for the file.
bool CatalogRecord::isOwn(const QString& folder, const QString& name) const
{
    const RecordedFile* file = find(name);
    if (!file)
        return false;
    const auto now = FileStamp::of(joinPath(folder, name));
    return now && *now == file->stamp;
}

} // namespace orvinet
