#include "engine/runrecord.h"

#include "imaging/doublethumbnail.h"
#include "imaging/jpegcodec.h"
#include "base/error.h"
#include "base/paths.h"

namespace orvinet {

RunRecord::RunRecord(const QString& sourceFolder, const QString& thumbnailFolder, bool autoRotate, bool onlyChanged,
    bool doubleThumbnails)
    : m_sourceFolder(sourceFolder)
    , m_thumbnailFolder(thumbnailFolder)
    , m_pictureFolder(sameFolder(sourceFolder, thumbnailFolder) ? PictureFolder::Same : PictureFolder::Parent)
    , m_autoRotate(autoRotate)
    , m_onlyChanged(onlyChanged)
    , m_doubleThumbnails(doubleThumbnails)
    , m_record(ThumbnailRecord::read(thumbnailFolder))
    , m_sameFolder(m_pictureFolder == PictureFolder::Same)
{
    if (!m_sameFolder)
        m_sourceRecord = ThumbnailRecord::read(sourceFolder);
}

bool RunRecord::isOwnThumbnail(const QString& fileName) const
{
    return orvinet::isOwnThumbnail(m_sameFolder ? m_record : m_sourceRecord, fileName);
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
        = orvinet::currentThumbnail(m_record, origin, FileStamp::of(thumbnailPath(thumbnailName)));
    if (current && m_doubleThumbnails) {
        const QString doubleName = doubleThumbnailName(thumbnailName);
        const ThumbnailOrigin doubleOrigin { m_pictureFolder, fileName, *picture, doubleBox(*box), m_autoRotate,
            doubleName };
        if (!orvinet::currentThumbnail(m_record, doubleOrigin, FileStamp::of(thumbnailPath(doubleName))))
            return nullptr;
    }
    return current;
}

ThumbnailTarget RunRecord::target(const QString& thumbnailName, int boxScale) const
{
    const QString path = thumbnailPath(thumbnailName);
    return thumbnailTarget(
        m_record, thumbnailName, FileStamp::of(path),
        [&]() -> std::optional<QSize> {
            const std::optional<LoadedPicture> existing = loadPicture(path);
            if (!existing || existing->width < 1 || existing->height < 1)
                return std::nullopt;
            return QSize(existing->width, existing->height);
        },
        boxScale);
}

void RunRecord::written(const QString& fileName, const FileStamp& picture, QSize box, const QString& thumbnailName,
    QSize uprightSize, QSize thumbnailSize)
{
    const std::optional<FileStamp> thumbnail = FileStamp::of(thumbnailPath(thumbnailName));
    if (!thumbnail) {
        m_record.remove(thumbnailName);
        return;
    }
    RecordedThumbnail entry;
    entry.origin = { m_pictureFolder, fileName, picture, box, m_autoRotate, thumbnailName };
    entry.rendererVersion = kRendererVersion;
    entry.origin.thumbnailName = thumbnailName;
    entry.thumbnail = *thumbnail;
    entry.uprightSize = uprightSize;
    entry.thumbnailSize = thumbnailSize;
    m_record.put(entry);
}

void RunRecord::save()
{
    // A thumbnail deleted since it was recorded is not claimed any more.
    m_record.removeIf(
        [&](const RecordedThumbnail& t) { return !FileStamp::of(thumbnailPath(t.origin.thumbnailName)); });
    m_record.write(m_thumbnailFolder);
}

void RunRecord::saveQuietly() noexcept
{
    try {
        save();
    } catch (...) {
        // The run's own error is the one reported; an old or missing record only costs speed.
    }
}

QString RunRecord::thumbnailPath(const QString& thumbnailName) const
{
    return joinPath(m_thumbnailFolder, thumbnailName);
}

} // namespace orvinet
