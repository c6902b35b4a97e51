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

#include "base/filestamp.h"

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

    friend bool operator==(const RecordedThumbnail&, const RecordedThumbnail&) = default;
};

// The record a thumbnail folder keeps of the thumbnails written into it, in one small text file
// of that folder. It lets a run leave current thumbnails alone and keeps the program's own
// thumbnails apart from the user's pictures. Losing it loses nothing but that knowledge: a
// record that is missing, cut off, garbled or of another format is taken as empty.
class ThumbnailRecord
{
public:
    static QString fileName();

    // The record of a folder; empty when there is none that can be read whole.
    static ThumbnailRecord read(const QString& folder);
    static ThumbnailRecord parse(QByteArrayView text);

    QByteArray text() const;
    // Replaces the folder's record whole or not at all. Raises Error when it cannot be written.
    void write(const QString& folder) const;

    const std::vector<RecordedThumbnail>& thumbnails() const { return m_thumbnails; }
    bool isEmpty() const { return m_thumbnails.empty(); }

    // The entry of a thumbnail file of the folder; nullptr when the record does not know it.
    const RecordedThumbnail* find(const QString& thumbnailName) const;
    // Takes the place of the entry of the same thumbnail name, if any.
    void put(const RecordedThumbnail& thumbnail);
    void remove(const QString& thumbnailName);
    void removeIf(const std::function<bool(const RecordedThumbnail&)>& doomed);

private:
    std::vector<RecordedThumbnail> m_thumbnails; // in the order they were first put
    QHash<QString, std::size_t> m_index; // by thumbnail name
};

} // namespace orvinet
