#include "engine/thumbnailrecord.h"

#include <cctype>
#include <limits>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include "base/replacingfile.h"
#include "base/paths.h"
#include "engine/recordfiles.h"

namespace orvinet {

namespace {

// The first line names the format; a record of any other format is not read. Records of the
// first format, whose lines have no details, are still read.
constexpr QByteArrayView kFirstLine = "Orvinet thumbnail record 2";
constexpr QByteArrayView kFirstFormatLine = "Orvinet thumbnail record 1";
constexpr int kFieldCount = 15;
// With the picture's details: the date taken, the camera and the title.
constexpr int kFieldCountWithDetails = 18;
// Far beyond any folder's record (a few hundred bytes a thumbnail); a larger file is not one.
constexpr qint64 kLargestRecord = qint64(64) << 20;

// Names are kept as UTF-8 with '%', control characters and DEL as %XX, so a name holding a tab
// or a line break stays in its field.
QByteArray encodedName(const QString& name)
{
    QByteArray out;
    for (const char c : name.toUtf8()) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || byte == '%')
            out.append('%').append(QByteArray::number(byte, 16).rightJustified(2, '0').toUpper());
        else
            out.append(c);
    }
    return out;
}

// The bytes of an escaped field; nothing when a '%' is not followed by two hexadecimal digits.
std::optional<QByteArray> unescapedField(QByteArrayView field)
{
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '%'
            && (i + 2 >= field.size() || !std::isxdigit(static_cast<unsigned char>(field[i + 1]))
                || !std::isxdigit(static_cast<unsigned char>(field[i + 2]))))
            return std::nullopt;
    }
    return QByteArray::fromPercentEncoding(field.toByteArray());
}

// A plain file name of the folder, or nothing: a record never leads outside its folder.
std::optional<QString> decodedName(QByteArrayView field)
{
    const std::optional<QByteArray> unescaped = unescapedField(field);
    if (!unescaped)
        return std::nullopt;
    const QByteArray& bytes = *unescaped;
    const QString name = QString::fromUtf8(bytes);
    if (name.isEmpty() || name == u"." || name == u".." || name.contains(u'/') || name.contains(QChar(0))
        || name.toUtf8() != bytes)
        return std::nullopt;
#ifdef Q_OS_WIN
    // A separator there; elsewhere an ordinary character of a picture's name, which must come back.
    if (name.contains(u'\\'))
        return std::nullopt;
#endif
    return name;
}

// A detail's text: UTF-8 escaped as names are, possibly empty; nothing when the escapes, the
// UTF-8 or the length are not what the program writes.
std::optional<QString> decodedText(QByteArrayView field)
{
    const std::optional<QByteArray> bytes = unescapedField(field);
    if (!bytes)
        return std::nullopt;
    const QString text = QString::fromUtf8(*bytes);
    if (text.toUtf8() != *bytes || text.size() > kMaxDetailLength)
        return std::nullopt;
    return text;
}

std::optional<PictureDetails> parsedDetails(QByteArrayView date, QByteArrayView camera, QByteArrayView title)
{
    const auto dateText = decodedText(date);
    const auto cameraText = decodedText(camera);
    const auto titleText = decodedText(title);
    if (!dateText || !cameraText || !titleText || (!dateText->isEmpty() && !dateTakenOf(*dateText)))
        return std::nullopt;
    return PictureDetails { *dateText, *cameraText, *titleText };
}

std::optional<qint64> number(QByteArrayView field, qint64 least, qint64 most)
{
    // Plain decimal digits with an optional minus sign, nothing else.
    if (field.isEmpty() || field.size() > 20)
        return std::nullopt;
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (!(std::isdigit(static_cast<unsigned char>(field[i])) || (i == 0 && field[i] == '-' && field.size() > 1)))
            return std::nullopt;
    }
    bool ok = false;
    const qint64 value = field.toLongLong(&ok);
    if (!ok || value < least || value > most)
        return std::nullopt;
    return value;
}

constexpr qint64 kInt32Max = 0x7FFFFFFF;
constexpr qint64 kInt64Min = std::numeric_limits<qint64>::min();
constexpr qint64 kInt64Max = std::numeric_limits<qint64>::max();

// A line of the record or the journal; with `withDetails` false, one of the first format.
std::optional<RecordedThumbnail> parsedLine(QByteArrayView line, bool withDetails = true)
{
    const QList<QByteArrayView> fields = [&] {
        QList<QByteArrayView> parts;
        qsizetype start = 0;
        for (qsizetype i = 0; i <= line.size(); ++i) {
            if (i == line.size() || line[i] == '\t') {
                parts.append(line.sliced(start, i - start));
                start = i + 1;
            }
        }
        return parts;
    }();
    if (fields.size() != kFieldCount && !(withDetails && fields.size() == kFieldCountWithDetails))
        return std::nullopt;

    RecordedThumbnail entry;
    if (fields[0] == ".")
        entry.origin.pictureFolder = PictureFolder::Same;
    else if (fields[0] == "..")
        entry.origin.pictureFolder = PictureFolder::Parent;
    else
        return std::nullopt;
    const auto pictureName = decodedName(fields[1]);
    const auto pictureSize = number(fields[2], 0, kInt64Max);
    const auto pictureModified = number(fields[3], kInt64Min, kInt64Max);
    const auto boxWidth = number(fields[4], 1, kInt32Max);
    const auto boxHeight = number(fields[5], 1, kInt32Max);
    const auto autoRotate = number(fields[6], 0, 1);
    const auto rendererVersion = number(fields[7], 1, kInt32Max);
    const auto thumbnailName = decodedName(fields[8]);
    const auto thumbnailSize = number(fields[9], 0, kInt64Max);
    const auto thumbnailModified = number(fields[10], kInt64Min, kInt64Max);
    const auto uprightWidth = number(fields[11], 1, kInt32Max);
    const auto uprightHeight = number(fields[12], 1, kInt32Max);
    const auto thumbWidth = number(fields[13], 1, kInt32Max);
    const auto thumbHeight = number(fields[14], 1, kInt32Max);
    if (!pictureName || !pictureSize || !pictureModified || !boxWidth || !boxHeight || !autoRotate || !rendererVersion
        || !thumbnailName || !thumbnailSize || !thumbnailModified || !uprightWidth || !uprightHeight || !thumbWidth
        || !thumbHeight)
        return std::nullopt;
    entry.origin.pictureName = *pictureName;
    entry.origin.picture = { *pictureSize, *pictureModified };
    entry.origin.box = QSize(int(*boxWidth), int(*boxHeight));
    entry.origin.autoRotate = *autoRotate == 1;
    entry.rendererVersion = int(*rendererVersion);
    entry.origin.thumbnailName = *thumbnailName;
    entry.thumbnail = { *thumbnailSize, *thumbnailModified };
    entry.uprightSize = QSize(int(*uprightWidth), int(*uprightHeight));
    entry.thumbnailSize = QSize(int(*thumbWidth), int(*thumbHeight));
    if (fields.size() == kFieldCountWithDetails) {
        entry.details = parsedDetails(fields[15], fields[16], fields[17]);
        if (!entry.details)
            return std::nullopt;
    }
    return entry;
}

} // namespace

QString ThumbnailRecord::fileName()
{
    return QStringLiteral(".orvinet-thumbnails");
}

QString ThumbnailRecord::journalName()
{
    return QStringLiteral(".orvinet-thumbnails.journal");
}

ThumbnailRecord ThumbnailRecord::read(const QString& folder, QStringList* ignored)
{
    // Read while no run compacts the two files into one, which would show a record without the
    // journal's entries, or a journal whose entries are gone from both.
    FolderLock lock(folder);
    lock.lockShared();
    return readLocked(folder, ignored);
}

ThumbnailRecord ThumbnailRecord::readLocked(const QString& folder, QStringList* ignored)
{
    const auto readFile = [&](const QString& name, qint64 largest) {
        const QString path = joinPath(folder, name);
        RegularFileReading reading = readRegularFile(path, largest);
        if (reading.status == RegularFileReading::Status::NotRegular && ignored)
            ignored->append(path);
        return reading;
    };
    const RegularFileReading record = readFile(fileName(), kLargestRecord);
    ThumbnailRecord read;
    if (record.status == RegularFileReading::Status::Read)
        read = parse(record.bytes);
    const RegularFileReading journal = readFile(journalName(), kLargestJournal);
    if (journal.status == RegularFileReading::Status::Read)
        read.addJournal(journal.bytes);
    return read;
}

ThumbnailRecord ThumbnailRecord::parse(QByteArrayView text)
{
    // Every line, the last included, ends in a line feed: a record cut off anywhere is refused,
    // rather than read with a shortened last number. (It is only ever replaced whole; its
    // journal is the file that may end in a piece of a line.)
    if (!text.endsWith('\n'))
        return {};
    ThumbnailRecord record;
    qsizetype start = 0;
    bool first = true;
    bool withDetails = true;
    while (start < text.size()) {
        const qsizetype end = text.indexOf('\n', start);
        const QByteArrayView line = text.sliced(start, end - start);
        start = end + 1;
        if (first) {
            withDetails = line == kFirstLine;
            if (!withDetails && line != kFirstFormatLine)
                return {};
            first = false;
            continue;
        }
        const auto entry = parsedLine(line, withDetails);
        if (!entry || record.find(entry->origin.thumbnailName))
            return {};
        record.put(*entry);
    }
    return record;
}

qsizetype ThumbnailRecord::addJournal(QByteArrayView text)
{
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            return start;
        if (const auto entry = parsedLine(text.sliced(start, end - start)))
            add(*entry);
        start = end + 1;
    }
}

namespace {

QByteArray recordLine(const RecordedThumbnail& t)
{
    QList<QByteArray> fields {
        t.origin.pictureFolder == PictureFolder::Same ? "." : "..",
        encodedName(t.origin.pictureName),
        QByteArray::number(t.origin.picture.size),
        QByteArray::number(t.origin.picture.modified),
        QByteArray::number(t.origin.box.width()),
        QByteArray::number(t.origin.box.height()),
        t.origin.autoRotate ? "1" : "0",
        QByteArray::number(t.rendererVersion),
        encodedName(t.origin.thumbnailName),
        QByteArray::number(t.thumbnail.size),
        QByteArray::number(t.thumbnail.modified),
        QByteArray::number(t.uprightSize.width()),
        QByteArray::number(t.uprightSize.height()),
        QByteArray::number(t.thumbnailSize.width()),
        QByteArray::number(t.thumbnailSize.height()),
    };
    // Details that were never read stay unknown: the line keeps its fifteen fields.
    if (t.details) {
        fields.append(encodedName(t.details->dateTaken));
        fields.append(encodedName(t.details->camera));
        fields.append(encodedName(t.details->title));
    }
    return fields.join('\t');
}

} // namespace

QByteArray ThumbnailRecord::journalLine(const RecordedThumbnail& thumbnail)
{
    // The line feed in front ends whatever piece of a line a run cut short left before it.
    return '\n' + recordLine(thumbnail) + '\n';
}

QByteArray ThumbnailRecord::text() const
{
    QByteArray out = kFirstLine.toByteArray();
    out.append('\n');
    for (const RecordedThumbnail& t : m_thumbnails)
        out.append(recordLine(t)).append('\n');
    return out;
}

void ThumbnailRecord::write(const QString& folder) const
{
    replaceFileWith(joinPath(folder, fileName()), text());
}

const RecordedThumbnail* ThumbnailRecord::find(const QString& thumbnailName) const
{
    const auto it = m_index.constFind(thumbnailName);
    return it == m_index.cend() ? nullptr : &m_thumbnails[it->back()];
}

const RecordedThumbnail* ThumbnailRecord::find(const QString& thumbnailName, const std::optional<FileStamp>& file) const
{
    const auto it = m_index.constFind(thumbnailName);
    if (!file || it == m_index.cend())
        return nullptr;
    for (auto i = it->crbegin(); i != it->crend(); ++i) {
        if (m_thumbnails[*i].thumbnail == *file)
            return &m_thumbnails[*i];
    }
    return nullptr;
}

void ThumbnailRecord::put(const RecordedThumbnail& thumbnail)
{
    const auto it = m_index.constFind(thumbnail.origin.thumbnailName);
    if (it == m_index.cend()) {
        add(thumbnail);
        return;
    }
    const std::size_t kept = it->front();
    m_thumbnails[kept] = thumbnail;
    if (it->size() > 1) {
        std::size_t i = 0;
        std::erase_if(m_thumbnails, [&](const RecordedThumbnail& t) {
            const std::size_t at = i++;
            return at != kept && t.origin.thumbnailName == thumbnail.origin.thumbnailName;
        });
        reindex();
    }
}

void ThumbnailRecord::add(const RecordedThumbnail& thumbnail)
{
    std::vector<std::size_t>& entries = m_index[thumbnail.origin.thumbnailName];
    for (const std::size_t i : entries) {
        if (m_thumbnails[i] == thumbnail)
            return;
    }
    entries.push_back(m_thumbnails.size());
    m_thumbnails.push_back(thumbnail);
}

void ThumbnailRecord::remove(const QString& thumbnailName)
{
    if (m_index.contains(thumbnailName))
        removeIf([&](const RecordedThumbnail& t) { return t.origin.thumbnailName == thumbnailName; });
}

void ThumbnailRecord::removeIf(const std::function<bool(const RecordedThumbnail&)>& doomed)
{
    if (std::erase_if(m_thumbnails, doomed) == 0)
        return;
    reindex();
}

void ThumbnailRecord::reindex()
{
    m_index.clear();
    for (std::size_t i = 0; i < m_thumbnails.size(); ++i)
        m_index[m_thumbnails[i].origin.thumbnailName].push_back(i);
}

} // namespace orvinet
