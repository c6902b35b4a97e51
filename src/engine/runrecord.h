#pragma once

#include <optional>

#include <QSize>
#include <QString>

#include "engine/ownthumbnails.h"
#include "engine/thumbnailrecord.h"

namespace orvinet {

// The thumbnail record as one run reads, uses and writes it: which thumbnails are current, which
// files are the program's own, and what the run has written.
class RunRecord
{
public:
    // Reads the records of both folders (one record when they are the same folder). With
    // doubleThumbnails a thumbnail is current only with its thumbnail at twice the box.
    RunRecord(const QString& sourceFolder, const QString& thumbnailFolder, bool autoRotate, bool onlyChanged,
        bool doubleThumbnails = false);

    bool onlyChanged() const { return m_onlyChanged; }

    // A file of the source folder that its record names as a thumbnail: never a picture.
    bool isOwnThumbnail(const QString& fileName) const;

    // With OnlyChanged on, the entry of a picture whose thumbnail is current for the box: the
    // picture need not be decoded. Nothing otherwise.
    // Nothing too for a box that is not a number.
    const RecordedThumbnail* currentThumbnail(
        const QString& fileName, const QString& thumbnailName, const std::optional<QSize>& box) const;

    // What stands where the thumbnail is to be written; boxScale 2 for one at twice the box.
    ThumbnailTarget target(const QString& thumbnailName, int boxScale = 1) const;

    // A thumbnail was written, made from the picture as it was before it was read.
    void written(const QString& fileName, const FileStamp& picture, QSize box, const QString& thumbnailName,
        QSize uprightSize, QSize thumbnailSize);

    // Pictures taken as current by the run (counted by the run, shown in the WorkLog).
    void countKept() { ++m_kept; }
    int keptCount() const { return m_kept; }

    // Writes the record whole: every thumbnail written by this run and those of earlier runs
    // whose files are still there. Raises Error when the record cannot be written.
    void save();

    // As save, for a run that is ending on an error: a failure to write is not reported.
    void saveQuietly() noexcept;

private:
    QString thumbnailPath(const QString& thumbnailName) const;

    QString m_sourceFolder;
    QString m_thumbnailFolder;
    PictureFolder m_pictureFolder;
    bool m_autoRotate;
    bool m_onlyChanged;
    bool m_doubleThumbnails;
    ThumbnailRecord m_record; // of the thumbnail folder
    ThumbnailRecord m_sourceRecord; // of the source folder, when that is another folder
    bool m_sameFolder;
    int m_kept = 0;
};

} // namespace orvinet
