#include "engine/runrecord.h"

#include <QFile>
#include <QHash>
#include <QSet>

#include "imaging/doublethumbnail.h"
#include "imaging/heifpicture.h"
#include "imaging/jpegcodec.h"
#include "imaging/screencopy.h"
#include "base/error.h"
#include "base/paths.h"
#include "base/placedfile.h"

namespace orvinet {

RunRecord::RunRecord(const QString& sourceFolder, const QString& thumbnailFolder, bool autoRotate, bool onlyChanged,
    bool doubleThumbnails, int thumbnailVersion, int displaySize, int screenCopyVersion, int heifCopySize)
    : m_sourceFolder(sourceFolder)
    , m_thumbnailFolder(thumbnailFolder)
    , m_pictureFolder(sameFolder(sourceFolder, thumbnailFolder) ? PictureFolder::Same : PictureFolder::Parent)
    , m_autoRotate(autoRotate)
    , m_onlyChanged(onlyChanged)
    , m_doubleThumbnails(doubleThumbnails)
    , m_thumbnailVersion(thumbnailVersion)
    , m_displaySize(displaySize)
    , m_screenCopyVersion(screenCopyVersion)
    , m_heifCopySize(heifCopySize)
    , m_sameFolder(m_pictureFolder == PictureFolder::Same)
    , m_lock(thumbnailFolder)
    , m_journal(joinPath(thumbnailFolder, ThumbnailRecord::journalName()))
{
    m_lock.lockShared();
    m_record = ThumbnailRecord::readLocked(thumbnailFolder, &m_ignored);
    if (!m_sameFolder)
        m_sourceRecord = ThumbnailRecord::read(sourceFolder, &m_ignored);
    for (const RecordedThumbnail& t : m_record.thumbnails()) {
        if (t.details && t.origin.pictureFolder == m_pictureFolder)
            m_recordedDetails.insert(t.origin.pictureName, { t.origin.picture, *t.details });
    }
}

std::optional<PictureDetails> RunRecord::recordedDetails(const QString& fileName, const FileStamp& picture) const
{
    const auto it = m_recordedDetails.constFind(fileName);
    if (it == m_recordedDetails.cend() || it->first != picture)
        return std::nullopt;
    return it->second;
}

RunRecord::~RunRecord() = default;

bool RunRecord::isOwnThumbnail(const QString& fileName) const
{
    return isOwnThumbnailIn(m_sameFolder ? m_record : m_sourceRecord, m_sourceFolder, fileName);
}

bool RunRecord::isChangedThumbnail(const QString& fileName) const
{
    return orvinet::isOwnThumbnail(m_sameFolder ? m_record : m_sourceRecord, fileName) && !isOwnThumbnail(fileName);
}

const RecordedThumbnail* RunRecord::currentThumbnail(
    const QString& fileName, const QString& thumbnailName, const std::optional<QSize>& box) const
{
    if (!m_onlyChanged || !box || !m_record.find(thumbnailName))
        return nullptr;
    const std::optional<FileStamp> picture = FileStamp::of(joinPath(m_sourceFolder, fileName));
    if (!picture)
        return nullptr;
    const ThumbnailOrigin origin { m_pictureFolder, fileName, *picture, *box, m_autoRotate, thumbnailName };
    const RecordedThumbnail* current
        = orvinet::currentThumbnail(m_record, origin, FileStamp::of(thumbnailPath(thumbnailName)), m_thumbnailVersion);
    // The files that go with the thumbnail must be current too.
    const auto companionCurrent = [&](const QString& name, QSize inBox, int version) {
        const ThumbnailOrigin companion { m_pictureFolder, fileName, *picture, inBox, m_autoRotate, name };
        return orvinet::currentThumbnail(m_record, companion, FileStamp::of(thumbnailPath(name)), version) != nullptr;
    };
    if (current && m_doubleThumbnails
        && !companionCurrent(doubleThumbnailName(thumbnailName), doubleBox(*box), m_thumbnailVersion))
        return nullptr;
    const int copySize = hasHeifSuffix(fileName) ? m_heifCopySize : m_displaySize;
    if (current && copySize > 0
        && !companionCurrent(screenCopyName(thumbnailName), screenCopyBox(copySize), m_screenCopyVersion))
        return nullptr;
    return current;
}

ThumbnailTarget RunRecord::target(const QString& thumbnailName, QSize expected, ThumbnailKind kind)
{
    const QString path = thumbnailPath(thumbnailName);
    // Another run over the folder may replace the file while it is looked at: its stamp and its
    // pixel size must be those of one file, or the other run's thumbnail would be judged by the
    // size of the one it replaced and kept as the user's. So the stamp is taken again after the
    // size, and the file looked at anew when it changed meanwhile.
    constexpr int kAttempts = 8;
    for (int attempt = 1;; ++attempt) {
        const std::optional<FileStamp> existing = FileStamp::of(path);
        // Another run may have put its thumbnail there since this one read the record.
        if (existing && !m_record.find(thumbnailName, existing)) {
            const std::lock_guard guard(m_journalMutex);
            readJournal();
        }
        // Asked for once, and only when there is a file.
        bool measured = false;
        const auto sizeOfExisting = [&]() -> std::optional<QSize> {
            measured = true;
            const std::optional<LoadedPicture> file = loadPicture(path);
            if (!file || file->width < 1 || file->height < 1)
                return std::nullopt;
            return QSize(file->width, file->height);
        };
        const ThumbnailTarget found
            = thumbnailTarget(m_record, thumbnailName, existing, sizeOfExisting, expected, kind);
        if (!measured || FileStamp::of(path) == existing)
            return found;
        // Still changing after several looks: what stands there is kept, the safe side.
        if (attempt == kAttempts)
            return ThumbnailTarget::UsersPicture;
    }
}

void RunRecord::readJournal()
{
    const QString path = joinPath(m_thumbnailFolder, ThumbnailRecord::journalName());
    RegularFileReading journal = readRegularFile(path, kLargestJournal, m_journalRead);
    if (journal.status == RegularFileReading::Status::Read && journal.inode != m_journalInode && m_journalRead > 0) {
        m_journalRead = 0;
        journal = readRegularFile(path, kLargestJournal);
    }
    if (journal.status != RegularFileReading::Status::Read)
        return;
    m_journalInode = journal.inode;
    m_journalRead += m_record.addJournal(journal.bytes);
}

void RunRecord::placing(const QString& fileName, const FileStamp& picture, QSize box, const QString& thumbnailName,
    QSize uprightSize, QSize thumbnailSize, const FileStamp& thumbnail, ThumbnailKind kind,
    const std::optional<PictureDetails>& details)
{
    RecordedThumbnail entry;
    entry.origin = { m_pictureFolder, fileName, picture, box, m_autoRotate, thumbnailName };
    entry.rendererVersion = kind == ThumbnailKind::ScreenCopy ? m_screenCopyVersion : m_thumbnailVersion;
    entry.thumbnail = thumbnail;
    entry.uprightSize = uprightSize;
    entry.thumbnailSize = thumbnailSize;
    entry.details = details;
    const std::lock_guard guard(m_journalMutex);
    m_journal.append(ThumbnailRecord::journalLine(entry));
    m_record.add(entry);
}

void RunRecord::learnedDetails(const RecordedThumbnail& current, const PictureDetails& details)
{
    // Not journalled: a run that never writes its record loses only the time of reading them.
    RecordedThumbnail entry = current;
    entry.details = details;
    const std::lock_guard guard(m_journalMutex);
    m_record.add(entry);
}

void RunRecord::written(const QString& fileName, const FileStamp& picture, QSize box, const QString& thumbnailName,
    QSize uprightSize, QSize thumbnailSize)
{
    if (const std::optional<FileStamp> thumbnail = FileStamp::of(thumbnailPath(thumbnailName)))
        placing(fileName, picture, box, thumbnailName, uprightSize, thumbnailSize, *thumbnail);
}

std::vector<RunRecord::GoneThumbnail> RunRecord::removeGoneThumbnails()
{
    const std::lock_guard guard(m_journalMutex);
    std::vector<GoneThumbnail> gone;
    if (!m_lock.tryLockExclusive()) {
        m_lock.lockShared();
        return gone;
    }
    struct Share
    {
        FolderLock& lock;
        ~Share() { lock.lockShared(); }
    } share { m_lock };

    ThumbnailRecord all = ThumbnailRecord::readLocked(m_thumbnailFolder);
    for (const RecordedThumbnail& t : m_record.thumbnails())
        all.add(t);
    QHash<QString, bool> goneByName; // a picture's thumbnails are looked at one after another
    const auto pictureGone = [&](const RecordedThumbnail& t) {
        if (t.origin.pictureFolder != m_pictureFolder)
            return false;
        const auto known = goneByName.constFind(t.origin.pictureName);
        if (known != goneByName.cend())
            return *known;
        const bool gone = nothingAt(joinPath(m_sourceFolder, t.origin.pictureName));
        goneByName.insert(t.origin.pictureName, gone);
        return gone;
    };
    // Names of which every entry is of a picture that is gone, in the order of the record.
    QStringList names;
    QSet<QString> listed;
    QSet<QString> alive;
    for (const RecordedThumbnail& t : all.thumbnails()) {
        const QString& name = t.origin.thumbnailName;
        if (!pictureGone(t)) {
            alive.insert(name);
        } else if (!listed.contains(name)) {
            listed.insert(name);
            names.append(name);
        }
    }
    for (const QString& name : std::as_const(names)) {
        const QString path = thumbnailPath(name);
        // The entry of the file as it stands decides whose it is: the name may have been taken
        // since by a picture that is there.
        const RecordedThumbnail* match = all.find(name, FileStamp::of(path));
        if (match ? !pictureGone(*match) : alive.contains(name))
            continue;
        const PlacedFileRemoval removal = match ? removePlacedFile(m_thumbnailFolder, name, match->thumbnail)
                                                : (nothingAt(path) ? PlacedFileRemoval::Missing : PlacedFileRemoval::Changed);
        if (removal != PlacedFileRemoval::Missing)
            gone.push_back({ path, removal == PlacedFileRemoval::Removed });
    }
    return gone;
}

void RunRecord::save()
{
    const std::lock_guard guard(m_journalMutex);
    m_journal.close();
    // The journal may go only while no other run holds the folder's lock: none is then placing
    // thumbnails, nor reading the record. Otherwise the record is written with the lock shared,
    // the journal kept whole for whichever run comes last.
    const bool alone = m_lock.tryLockExclusive();
    if (!alone)
        m_lock.lockShared();
    struct Unlock
    {
        FolderLock& lock;
        ~Unlock() { lock.unlock(); }
    } unlock { m_lock };

    // The files as they are now, with what other runs have added since this one read them.
    ThumbnailRecord all = ThumbnailRecord::readLocked(m_thumbnailFolder);
    for (const RecordedThumbnail& t : m_record.thumbnails())
        all.add(t);
    // For each name, the entry that matches its file; a thumbnail deleted or changed since it was
    // recorded is not claimed any more.
    ThumbnailRecord compacted;
    QSet<QString> seen;
    for (const RecordedThumbnail& t : all.thumbnails()) {
        const QString& name = t.origin.thumbnailName;
        if (seen.contains(name))
            continue;
        seen.insert(name);
        if (const RecordedThumbnail* match = all.find(name, FileStamp::of(thumbnailPath(name))))
            compacted.put(*match);
    }
    // A run that changed nothing leaves the record as it was.
    const QString journalPath = joinPath(m_thumbnailFolder, ThumbnailRecord::journalName());
    if (nothingAt(journalPath)) {
        const RegularFileReading existing
            = readRegularFile(joinPath(m_thumbnailFolder, ThumbnailRecord::fileName()), kLargestJournal);
        if (existing.status == RegularFileReading::Status::Read && existing.bytes == compacted.text())
            return;
    }
    compacted.write(m_thumbnailFolder);
    if (alone) {
        // The record's new name is made durable before the journal goes, so that no crash can
        // leave the journal gone and the old record in place.
        m_lock.syncFolder();
        QFile::remove(joinPath(m_thumbnailFolder, ThumbnailRecord::journalName()));
        m_lock.syncFolder();
    }
}

void RunRecord::saveQuietly() noexcept
{
    try {
        save();
    } catch (...) {
        // The run's own error is the one reported; the journal keeps what the record does not.
    }
}

QString RunRecord::thumbnailPath(const QString& thumbnailName) const
{
    return joinPath(m_thumbnailFolder, thumbnailName);
}

} // namespace orvinet
