#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include <QSize>
#include <QString>
#include <QStringList>

#include "engine/ownthumbnails.h"
#include "engine/recordfiles.h"
#include "engine/thumbnailrecord.h"

namespace orvinet {

// The thumbnail record as one run reads, uses and writes it: which thumbnails are current, which
// files are the program's own, and what the run has written.
//
// From the moment it reads the record until it has written it, the run holds its thumbnail
// folder's lock shared (see FolderLock), and before each thumbnail takes its place its entry is
// appended to the folder's journal and synced. At the end the record is written whole from the
// record, the journal (as they are on the disk then, with what other runs added) and the run's
// own entries, keeping for each name the entry that matches its file; the journal is removed only
// when no other run holds the lock, and is otherwise left for the next run.
class RunRecord
{
public:
    // Reads the records of both folders (one record when they are the same folder). With
    // doubleThumbnails a thumbnail is current only with its thumbnail at twice the box, and with a
    // displaySize above 0 only with its screen-size copy of that size (of heifCopySize for a HEIF
    // picture). The run's thumbnails are
    // drawn by the renderer of `thumbnailVersion`, its copies by that of `screenCopyVersion`
    // (rendererVersionOf and screenCopyRendererVersionOf its options).
    RunRecord(const QString& sourceFolder, const QString& thumbnailFolder, bool autoRotate, bool onlyChanged,
        bool doubleThumbnails = false, int thumbnailVersion = kRendererVersion, int displaySize = 0,
        int screenCopyVersion = kScreenCopyRendererVersion, int heifCopySize = 0);
    ~RunRecord();
    RunRecord(const RunRecord&) = delete;
    RunRecord& operator=(const RunRecord&) = delete;

    bool onlyChanged() const { return m_onlyChanged; }

    // The paths of record files that were not read, not being regular files.
    const QStringList& ignoredFiles() const { return m_ignored; }

    // A file of the source folder that its record names as a thumbnail, unchanged since: never a
    // picture.
    bool isOwnThumbnail(const QString& fileName) const;
    // A file of the source folder that its record names as a thumbnail but that has changed
    // since: the user's file now.
    bool isChangedThumbnail(const QString& fileName) const;

    // With OnlyChanged on, the entry of a picture whose thumbnail is current for the box: the
    // picture need not be decoded. Nothing otherwise.
    // Nothing too for a box that is not a number.
    const RecordedThumbnail* currentThumbnail(
        const QString& fileName, const QString& thumbnailName, const std::optional<QSize>& box) const;

    // The details the record keeps of the picture of the source folder, as the file was then;
    // nothing when its entry has none or the file has another stamp now.
    std::optional<PictureDetails> recordedDetails(const QString& fileName, const FileStamp& picture) const;

    // What stands where a file of the kind `kind` and the pixel size `expected` is to be written. A
    // file the run does not know is looked for in what other runs have journalled meanwhile.
    ThumbnailTarget target(const QString& thumbnailName, QSize expected, ThumbnailKind kind = ThumbnailKind::Thumbnail);

    // A thumbnail is about to take its place, made from the picture as it was before it was read,
    // and will have the stamp `thumbnail` there: its entry is journalled (raises Error when the
    // journal cannot be written, and the thumbnail must not take its place). Safe on any thread.
    // The entry names the renderer of the kind: a screen-size copy's, or the thumbnails' this run
    // uses; a thumbnail's entry keeps the picture's details when they were read.
    void placing(const QString& fileName, const FileStamp& picture, QSize box, const QString& thumbnailName,
        QSize uprightSize, QSize thumbnailSize, const FileStamp& thumbnail,
        ThumbnailKind kind = ThumbnailKind::Thumbnail, const std::optional<PictureDetails>& details = std::nullopt);
    // The details of a picture whose current thumbnail's entry had none, read by this run: the
    // record written at its end keeps them, so the next run need not read the picture again.
    void learnedDetails(const RecordedThumbnail& current, const PictureDetails& details);
    // A thumbnail was written: the same, with the stamp the file has.
    void written(const QString& fileName, const FileStamp& picture, QSize box, const QString& thumbnailName,
        QSize uprightSize, QSize thumbnailSize);

    // Pictures taken as current by the run (counted by the run, shown in the WorkLog).
    void countKept() { ++m_kept; }
    int keptCount() const { return m_kept; }

    // A thumbnail, thumbnail at twice the box or screen-size copy of a picture that is gone from
    // the source folder.
    struct GoneThumbnail
    {
        QString path;
        bool removed = false; // false: it has changed since it was written, and is kept
    };
    // Removes the files of the thumbnail folder that the record names for pictures no longer in
    // the source folder, each only while it is as the program wrote it. Only when no other run
    // holds the folder (none can then be putting a file at one of those names); otherwise nothing
    // goes, and a later run removes them. Their entries leave the record when it is saved.
    std::vector<GoneThumbnail> removeGoneThumbnails();

    // Writes the record whole: every thumbnail of the record, the journal and this run whose file
    // is still there, as it was written. Raises Error when the record cannot be written; the
    // journal then keeps the entries. A record that would say what the one there says, with no
    // journal beside it, is left untouched.
    void save();

    // As save, for a run that is ending on an error: a failure to write is not reported.
    void saveQuietly() noexcept;

private:
    QString thumbnailPath(const QString& thumbnailName) const;
    // Adds what the journal has gained since it was last read.
    void readJournal();

    QString m_sourceFolder;
    QString m_thumbnailFolder;
    PictureFolder m_pictureFolder;
    bool m_autoRotate;
    bool m_onlyChanged;
    bool m_doubleThumbnails;
    int m_thumbnailVersion;
    int m_displaySize;
    int m_screenCopyVersion;
    int m_heifCopySize;
    bool m_sameFolder;
    FolderLock m_lock;
    QStringList m_ignored;
    // The details the record read keeps, by picture name, with the picture's stamp then.
    QHash<QString, std::pair<FileStamp, PictureDetails>> m_recordedDetails;
    ThumbnailRecord m_record; // of the thumbnail folder
    ThumbnailRecord m_sourceRecord; // of the source folder, when that is another folder
    JournalFile m_journal;
    std::mutex m_journalMutex; // the journal and m_record, written by the workers that place files
    qint64 m_journalRead = 0; // how much of the journal has been read
    quint64 m_journalInode = 0;
    int m_kept = 0;
};

} // namespace orvinet
