#include "engine/ownthumbnails.h"

#include "imaging/jpegcodec.h"
#include "settings/optiontable.h"

namespace orvinet {

namespace {

bool isRecordedFile(const ThumbnailRecord& record, const QString& thumbnailName, const std::optional<FileStamp>& file)
{
    const RecordedThumbnail* entry = record.find(thumbnailName);
    return entry && file && entry->thumbnail == *file;
}

// The largest thumbnail box there can be: a larger picture was never a thumbnail of this program.
QSize largestBox()
{
    return QSize(optionField("ThumbX").maximum.value_or(0), optionField("ThumbY").maximum.value_or(0));
}

} // namespace

bool isOwnThumbnail(const ThumbnailRecord& recordOfFolder, const QString& fileName)
{
    return recordOfFolder.find(fileName) != nullptr;
}

QStringList picturesAmong(const QStringList& fileNames, const ThumbnailRecord& recordOfFolder)
{
    QStringList pictures;
    pictures.reserve(fileNames.size());
    for (const QString& name : fileNames) {
        if (!isOwnThumbnail(recordOfFolder, name))
            pictures.append(name);
    }
    return pictures;
}

ThumbnailTarget thumbnailTarget(const ThumbnailRecord& record, const QString& thumbnailName,
    const std::optional<FileStamp>& existing, const std::function<std::optional<QSize>()>& existingPixelSize,
    int boxScale)
{
    if (!existing)
        return ThumbnailTarget::Free;
    if (isRecordedFile(record, thumbnailName, existing))
        return ThumbnailTarget::OwnThumbnail;
    // Thumbnails written before the record existed, or after it was lost, are known by their size.
    const std::optional<QSize> size = existingPixelSize();
    const QSize box = largestBox() * boxScale;
    if (size && size->width() <= box.width() && size->height() <= box.height())
        return ThumbnailTarget::EarlierThumbnail;
    return ThumbnailTarget::UsersPicture;
}

const RecordedThumbnail* currentThumbnail(
    const ThumbnailRecord& record, const ThumbnailOrigin& origin, const std::optional<FileStamp>& thumbnail)
{
    const RecordedThumbnail* entry = record.find(origin.thumbnailName);
    if (!entry || !isRecordedFile(record, origin.thumbnailName, thumbnail))
        return nullptr;
    const bool current = entry->origin == origin && entry->rendererVersion == kRendererVersion;
    return current ? entry : nullptr;
}

} // namespace orvinet
