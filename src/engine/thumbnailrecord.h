#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QSize>
#include <QString>
#include <QStringList>

#include "base/filestamp.h"
#include "imaging/picturedetails.h"

namespace orvinet {

// Where the pictures of a recorded thumbnail are, seen from the thumbnail folder.
enum class PictureFolder {
    Same, // the thumbnail folder is the source folder
    Parent, // the thumbnail folder lies directly below the source folder
};

// What a thumbnail is made from, and its name.
struct ThumbnailOrigin
{
    PictureFolder pictureFolder = PictureFolder::Same;
    QString pictureName;
    FileStamp picture;
    QSize box;
    bool autoRotate = false;
    QString thumbnailName;

    friend bool operator==(const ThumbnailOrigin&, const ThumbnailOrigin&) = default;
};

// One thumbnail the program wrote: what it was made from, by which renderer, and what came out.
struct RecordedThumbnail
{
    ThumbnailOrigin origin;
    int rendererVersion = 0;
    FileStamp thumbnail;
    QSize uprightSize; // the picture as it is shown
    QSize thumbnailSize;
    // What the picture said of itself when it was read, on a thumbnail's own entry (not on its 2x
    // thumbnail's or copy's); nothing when it was not read, as in records of earlier versions.
    std::optional<PictureDetails> details;

    friend bool operator==(const RecordedThumbnail&, const RecordedThumbnail&) = default;
};

// The record a thumbnail folder keeps of the thumbnails written into it, in one small text file
// of that folder. It lets a run leave current thumbnails alone and keeps the program's own
// thumbnails apart from the user's pictures. Losing it loses nothing but that knowledge: a
// record that is missing, cut off, garbled or of another format is taken as empty.
//
// Beside it lies its journal: a run appends a thumbnail's line to the journal, and syncs it,
// before the thumbnail takes its place, so that whatever becomes of the run every file it has put
// in place is known. A name may then have more than one entry (the file that was there, the one
// that was to take its place): the file is the program's own when any of them matches it. At its
// end a run writes the record whole, one entry a thumbnail, and removes the journal.
class ThumbnailRecord
{
public:
    static QString fileName();
    static QString journalName();

    // The record of a folder with the entries its journal adds; empty when there is neither.
    // Paths of the two names that hold something other than a regular file (ignored) are added
    // to `ignored`.
    static ThumbnailRecord read(const QString& folder, QStringList* ignored = nullptr);
    // The same, for a caller that holds the folder's lock already.
    static ThumbnailRecord readLocked(const QString& folder, QStringList* ignored = nullptr);
    static ThumbnailRecord parse(QByteArrayView text);
    // Adds the entries of a journal's text: every whole line that can be read, each one more
    // entry of its name. A line cut off at the end, or garbled, is passed over; the rest counts.
    // Returns how many bytes were read as whole lines.
    qsizetype addJournal(QByteArrayView text);
    // The line a journal takes for the thumbnail.
    static QByteArray journalLine(const RecordedThumbnail& thumbnail);

    QByteArray text() const;
    // Replaces the folder's record whole or not at all. Raises Error when it cannot be written.
    void write(const QString& folder) const;

    const std::vector<RecordedThumbnail>& thumbnails() const { return m_thumbnails; }
    bool isEmpty() const { return m_thumbnails.empty(); }

    // The newest entry of a thumbnail file of the folder; nullptr when the record does not know it.
    const RecordedThumbnail* find(const QString& thumbnailName) const;
    // The newest entry of the name whose thumbnail is the file as it is now (its size and time);
    // nullptr when there is none, or no file.
    const RecordedThumbnail* find(const QString& thumbnailName, const std::optional<FileStamp>& file) const;
    // Takes the place of every entry of the same thumbnail name, if any.
    void put(const RecordedThumbnail& thumbnail);
    // One more entry of its name, unless the very same entry is there.
    void add(const RecordedThumbnail& thumbnail);
    void remove(const QString& thumbnailName);
    void removeIf(const std::function<bool(const RecordedThumbnail&)>& doomed);

private:
    void reindex();

    std::vector<RecordedThumbnail> m_thumbnails; // in the order they were first put
    QHash<QString, std::vector<std::size_t>> m_index; // by thumbnail name, oldest first
};

} // namespace orvinet
