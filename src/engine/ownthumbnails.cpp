#include "engine/ownthumbnails.h"

#include "base/paths.h"
#include "imaging/jpegcodec.h"
#include "imaging/thumbnailgeometry.h"
#include "settings/optiontable.h"

namespace orvinet {

namespace {

// The largest box there can be for the kind: a larger picture was never such a file of this
// program.
QSize largestBox(ThumbnailKind kind)
{
    const QSize box(optionField("ThumbX").maximum.value_or(0), optionField("ThumbY").maximum.value_or(0));
    switch (kind) {
    case ThumbnailKind::Thumbnail:
        return box;
    case ThumbnailKind::Double:
        return box * 2;
    case ThumbnailKind::ScreenCopy: {
        const int side = optionField("DisplaySize").maximum.value_or(0);
        return QSize(side, side);
    }
    }
    return box;
}

// An entry the program could have written: its box one the program has, its thumbnail the size
// that box gives the picture, and the file that size. A line made by hand that names a user's
// photo with its size and time is none.
bool isWrittenByTheProgram(const RecordedThumbnail& entry, QSize pixelSize, ThumbnailKind kind)
{
    const QSize box = entry.origin.box;
    const QSize largest = largestBox(kind);
    const QSize upright = entry.uprightSize;
    return entry.thumbnailSize == pixelSize && box.width() <= largest.width() && box.height() <= largest.height()
        && FitInBox(upright.width(), upright.height(), box.width(), box.height()) == entry.thumbnailSize;
}

} // namespace

bool isOwnThumbnail(
    const ThumbnailRecord& recordOfFolder, const QString& fileName, const std::optional<FileStamp>& file)
{
    return recordOfFolder.find(fileName, file) != nullptr;
}

bool isOwnThumbnailIn(const ThumbnailRecord& recordOfFolder, const QString& folder, const QString& fileName)
{
    const RecordedThumbnail* entry = recordOfFolder.find(fileName);
    if (!entry)
        return false;
    const QString path = joinPath(folder, fileName);
    const std::optional<FileStamp> file = FileStamp::of(path);
    if (!file)
        return false;
    if (isOwnThumbnail(recordOfFolder, fileName, file))
        return true;
    // Changed since it was recorded, yet still what the program writes there (a thumbnail
    // touched or saved again, or an earlier one put back): a JPEG file of the recorded size.
    // Anything else there is the user's file now.
    const std::optional<LoadedPicture> changed = loadPicture(path);
    return changed && QSize(changed->width, changed->height) == entry->thumbnailSize;
}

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
    QSize expected, ThumbnailKind kind)
{
    if (!existing)
        return ThumbnailTarget::Free;
    const std::optional<QSize> size = existingPixelSize();
    if (!size)
        return ThumbnailTarget::UsersPicture;
    if (const RecordedThumbnail* entry = record.find(thumbnailName, existing)) {
        return *size == expected || isWrittenByTheProgram(*entry, *size, kind) ? ThumbnailTarget::OwnThumbnail
                                                                                   : ThumbnailTarget::UsersPicture;
    }
    // Thumbnails written before the record existed, or after it was lost, are known by their
    // size: exactly the one this thumbnail will have.
    return *size == expected ? ThumbnailTarget::EarlierThumbnail : ThumbnailTarget::UsersPicture;
}

const RecordedThumbnail* currentThumbnail(const ThumbnailRecord& record, const ThumbnailOrigin& origin,
    const std::optional<FileStamp>& thumbnail, int rendererVersion)
{
    const RecordedThumbnail* entry = record.find(origin.thumbnailName, thumbnail);
    if (!entry)
        return nullptr;
    const bool current = entry->origin == origin && entry->rendererVersion == rendererVersion;
    return current ? entry : nullptr;
}

} // namespace orvinet
