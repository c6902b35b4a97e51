#pragma once

#include <functional>
#include <optional>

#include <QSize>
#include <QString>
#include <QStringList>

#include "engine/thumbnailrecord.h"
#include "imaging/jpegcodec.h"

namespace orvinet {

// A file the record of its folder names as a thumbnail, with the size and time it has now, is
// the program's own: it is never a picture to make a thumbnail of, whoever made the listing
// (select all, the size check, the batch command's default set).
bool isOwnThumbnail(
    const ThumbnailRecord& recordOfFolder, const QString& fileName, const std::optional<FileStamp>& file);
// The same for the file of that name in folder, as it is now; a file changed since it was
// recorded stays the program's own only as a JPEG file of the recorded pixel size, and is the
// user's again otherwise.
bool isOwnThumbnailIn(const ThumbnailRecord& recordOfFolder, const QString& folder, const QString& fileName);
// Whether the record names the file at all, whatever the file is now.
bool isOwnThumbnail(const ThumbnailRecord& recordOfFolder, const QString& fileName);

// The names of a folder's listing that the record does not name, in their order.
QStringList picturesAmong(const QStringList& fileNames, const ThumbnailRecord& recordOfFolder);

// What stands where a thumbnail is to be written.
enum class ThumbnailTarget {
    Free, // no file
    OwnThumbnail, // a thumbnail the record names there, unchanged since it was written
    EarlierThumbnail, // a file the record does not know, of exactly the thumbnail's size
    UsersPicture, // anything else: it is left alone
};

// The files the program writes for a picture, each named after the thumbnail.
enum class ThumbnailKind {
    Thumbnail,
    Double, // the thumbnail at twice the box
    ScreenCopy, // the screen-size copy a modern picture page shows, in a box of the display size
};

// The file at the place is known by its stamp and its pixel size (nothing: not a picture whose
// size can be read). A file is replaced only when it is what the program writes there: a JPEG of
// exactly the size `expected` the file will have, or the recorded file of that name, the size
// its entry gives.
ThumbnailTarget thumbnailTarget(const ThumbnailRecord& record, const QString& thumbnailName,
    const std::optional<FileStamp>& existing, const std::function<std::optional<QSize>()>& existingPixelSize,
    QSize expected, ThumbnailKind kind = ThumbnailKind::Thumbnail);

inline bool mayWriteThumbnail(ThumbnailTarget target)
{
    return target != ThumbnailTarget::UsersPicture;
}

// The record's entry for the thumbnail when it is current: made from this picture (same size and
// time) in the same box, with the same orientation setting, by the renderer of `rendererVersion`,
// and the thumbnail file is still the one written. Nothing means the picture must be rendered.
const RecordedThumbnail* currentThumbnail(const ThumbnailRecord& record, const ThumbnailOrigin& origin,
    const std::optional<FileStamp>& thumbnail, int rendererVersion = kRendererVersion);

} // namespace orvinet
