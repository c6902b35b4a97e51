#include "engine/thumbnailrecord.h"

#include <limits>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include "base/replacingfile.h"
#include "base/paths.h"
#include "engine/recordfields.h"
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

// A detail's text: UTF-8 escaped as names are, possibly empty; nothing when the escapes, the
// UTF-8 or the length are not what the program writes.
std::optional<QString> decodedText(QByteArrayView field)
{
    const std::optional<QByteArray> bytes = unescapedRecordField(field);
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

// As the upper bound for sizes in pixels and the renderer version, this lets parsedLine narrow
// them to int without loss.
constexpr qint64 kInt32Max = 0x7FFFFFFF;
constexpr qint64 kInt64Min = std::numeric_limits<qint64>::min();
constexpr qint64 kInt64Max = std::numeric_limits<qint64>::max();

// A line of the record or the journal; with `withDetails` false, one of the first format.
std::optional<RecordedThumbnail> parsedLine(QByteArrayView line, bool withDetails = true)
{
    const QList<QByteArrayView> fields = recordFields(line);
    if (fields.size() != kFieldCount && !(withDetails && fields.size() == kFieldCountWithDetails))
        return std::nullopt;

    RecordedThumbnail entry;
    if (fields[0] == ".")
        entry.origin.pictureFolder = PictureFolder::Same;
    else if (fields[0] == "..")
        entry.origin.pictureFolder = PictureFolder::Parent;
    else
        return std::nullopt;
    const auto pictureName = decodedRecordName(fields[1]);
    const auto pictureSize = recordNumber(fields[2], 0, kInt64Max);
    const auto pictureModified = recordNumber(fields[3], kInt64Min, kInt64Max);
    const auto boxWidth = recordNumber(fields[4], 1, kInt32Max);
    const auto boxHeight = recordNumber(fields[5], 1, kInt32Max);
    const auto autoRotate = recordNumber(fields[6], 0, 1);
    const auto rendererVersion = recordNumber(fields[7], 1, kInt32Max);
    const auto thumbnailName = decodedRecordName(fields[8]);
    const auto thumbnailSize = recordNumber(fields[9], 0, kInt64Max);
    const auto thumbnailModified = recordNumber(fields[10], kInt64Min, kInt64Max);
    const auto uprightWidth = recordNumber(fields[11], 1, kInt32Max);
    const auto uprightHeight = recordNumber(fields[12], 1, kInt32Max);
    const auto thumbWidth = recordNumber(fields[13], 1, kInt32Max);
    const auto thumbHeight = recordNumber(fields[14], 1, kInt32Max);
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

// Takes no lock itself: the caller must hold the folder's lock, as read does, for the record and
// the journal to belong together.
ThumbnailRecord ThumbnailRecord::readLocked(const QString& folder, QStringList* ignored)
{
    const auto readFile = [&](const QString& name, qint64 largest) {
        const QString path = joinPath(folder, name);
        RegularFileReading reading = readRegularFile(path, largest);
        if (reading.status == RegularFileReading::Status::NotRegular && ignored)
            ignored->append(path);
        return reading;
    };
    // The record goes before the journal because add appends: journalled entries come to stand
    // behind the recorded ones, and searches from the back meet them first. A record that is
    // missing or refused leaves the set empty, and the journal is still added.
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

// Returns the offset just behind the last line feed, from which a later read can go on. For the
// text "\nA\n\nB" that is 4: the unfinished piece "B" is not parsed and stays to be read again
// once its line is complete.
qsizetype ThumbnailRecord::addJournal(QByteArrayView text)
{
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            return start;
        // The empty lines that journalLine puts in front of entries, and pieces of lines cut
        // short, fail to parse and are passed over, so the entries behind them still count.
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
        encodedRecordName(t.origin.pictureName),
        QByteArray::number(t.origin.picture.size),
        QByteArray::number(t.origin.picture.modified),
        QByteArray::number(t.origin.box.width()),
        QByteArray::number(t.origin.box.height()),
        t.origin.autoRotate ? "1" : "0",
        QByteArray::number(t.rendererVersion),
        encodedRecordName(t.origin.thumbnailName),
        QByteArray::number(t.thumbnail.size),
        QByteArray::number(t.thumbnail.modified),
        QByteArray::number(t.uprightSize.width()),
        QByteArray::number(t.uprightSize.height()),
        QByteArray::number(t.thumbnailSize.width()),
        QByteArray::number(t.thumbnailSize.height()),
    };
    // Details that were never read stay unknown: the line keeps its fifteen fields.
    if (t.details) {
        fields.append(encodedRecordName(t.details->dateTaken));
        fields.append(encodedRecordName(t.details->camera));
        fields.append(encodedRecordName(t.details->title));
    }
    return fields.join('\t');
}

} // namespace

QByteArray ThumbnailRecord::journalLine(const RecordedThumbnail& thumbnail)
{
    // The line feed in front ends whatever piece of a line a run cut short left before it.
    return '\n' + recordLine(thumbnail) + '\n';
}

// Writes entries as they stand, without merging. Each name must be down to one entry before the
// text is stored as a record, because parse refuses repeated names.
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
    // The last position is the entry added latest. The pointer leads into m_thumbnails and holds
    // only until entries are next added or removed.
    return it == m_index.cend() ? nullptr : &m_thumbnails[it->back()];
}

const RecordedThumbnail* ThumbnailRecord::find(const QString& thumbnailName, const std::optional<FileStamp>& file) const
{
    const auto it = m_index.constFind(thumbnailName);
    if (!file || it == m_index.cend())
        return nullptr;
    // Goes from the newest entry back, so of two with the same stamp the later one is returned.
    // Without a stamp nothing matches.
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
    // The new entry takes the place of the oldest one of its name, and the others go. With entries
    // at 2, 5 and 7, position 2 is overwritten and 5 and 7 are erased.
    const std::size_t kept = it->front();
    m_thumbnails[kept] = thumbnail;
    if (it->size() > 1) {
        std::size_t i = 0;
        std::erase_if(m_thumbnails, [&](const RecordedThumbnail& t) {
            // Counts the original positions as the entries are visited; i stands outside the
            // lambda so that copies of the predicate share one count.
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
        // An equal entry is not added again, so a journal line that the record already holds
        // changes nothing.
        if (m_thumbnails[i] == thumbnail)
            return;
    }
    // The size before the append is the position the new entry is about to get.
    entries.push_back(m_thumbnails.size());
    m_thumbnails.push_back(thumbnail);
}

void ThumbnailRecord::remove(const QString& thumbnailName)
{
    // The index spares a walk through all entries for a name that is not there.
    if (m_index.contains(thumbnailName))
        removeIf([&](const RecordedThumbnail& t) { return t.origin.thumbnailName == thumbnailName; });
}

void ThumbnailRecord::removeIf(const std::function<bool(const RecordedThumbnail&)>& doomed)
{
    if (std::erase_if(m_thumbnails, doomed) == 0)
        return;
    // Erasing shifts the entries behind the gap, which leaves the stored positions wrong until
    // they are rebuilt.
    reindex();
}

void ThumbnailRecord::reindex()
{
    m_index.clear();
    // Going upwards keeps each name's positions oldest first, the order that both searches rely
    // on.
    for (std::size_t i = 0; i < m_thumbnails.size(); ++i)
        m_index[m_thumbnails[i].origin.thumbnailName].push_back(i);
}

} // namespace orvinet
