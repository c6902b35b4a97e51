#pragma once

#include <functional>
#include <optional>

#include <QSize>
#include <QString>
#include <QStringList>

#include "engine/thumbnailrecord.h"

namespace orvinet {

// A file the record of its folder names as a thumbnail is the program's own: it is never a
// picture to make a thumbnail of, whoever made the listing (select all, the size check, the
// batch command's default set).
bool isOwnThumbnail(const ThumbnailRecord& recordOfFolder, const QString& fileName);

// The names of a folder's listing that are pictures, in their order.
QStringList picturesAmong(const QStringList& fileNames, const ThumbnailRecord& recordOfFolder);

// What stands where a thumbnail is to be written.
enum class ThumbnailTarget {
    Free, // no file
    OwnThumbnail, // the thumbnail the record names there, unchanged since it was written
    EarlierThumbnail, // a file the record does not know that fits the largest thumbnail box
    UsersPicture, // anything else: it is left alone
};

// The file at the place is known by its stamp; its pixel size is asked for only when the record
// does not know the file (nothing: not a picture whose size can be read). boxScale is 2 for a
// thumbnail at twice the box, whose earlier files fit twice the largest box.
ThumbnailTarget thumbnailTarget(const ThumbnailRecord& record, const QString& thumbnailName,
    const std::optional<FileStamp>& existing, const std::function<std::optional<QSize>()>& existingPixelSize,
    int boxScale = 1);

inline bool mayWriteThumbnail(ThumbnailTarget target)
{
    return target != ThumbnailTarget::UsersPicture;
}

// The record's entry for the thumbnail when it is current: made from this picture (same size and
// time) in the same box, with the same orientation setting, by this renderer, and the thumbnail
// file is still the one written. Nothing means the picture must be rendered.
const RecordedThumbnail* currentThumbnail(
    const ThumbnailRecord& record, const ThumbnailOrigin& origin, const std::optional<FileStamp>& thumbnail);

} // namespace orvinet
