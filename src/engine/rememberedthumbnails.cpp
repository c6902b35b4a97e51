/*
 * Holds finished renderings by path until they are asked for, as JPEG encodings instead of pixels.
 * Encodings stay in memory while the budget lasts; beyond it they are appended to one temporary
 * file. keep stores a picture and take hands it out once, decoding the thumbnails back into
 * rasters. When a picture cannot be stored or restored, take returns nothing, just as for a path
 * never kept.
 */
#include "engine/rememberedthumbnails.h"

#include <QTemporaryFile>

#include "imaging/jpegcodec.h"

namespace orvinet {

RememberedThumbnails::RememberedThumbnails(qint64 memoryBudget)
    : m_memoryBudget(memoryBudget)
{ }

RememberedThumbnails::~RememberedThumbnails() = default;

// A spilled entry's arrays stay empty and count as zero, so this sum can be subtracted for an old
// entry wherever its bytes are.
qint64 RememberedThumbnails::encodedBytes(const RenderedPicture& picture)
{
    return picture.thumbnailJpeg.size() + picture.doubleThumbnailJpeg.size() + picture.screenCopyJpeg.size();
}

void RememberedThumbnails::keep(const QString& path, const RenderedPicture& picture)
{
    if (!picture.rendered() || picture.thumbnailJpeg.isEmpty())
        return;
    Kept kept;
    kept.picture.outcome = picture.outcome;
    kept.picture.fault = picture.fault; // a cut-short file is told of when it is converted
    kept.picture.before = picture.before;
    kept.picture.after = picture.after;
    kept.picture.options = picture.options;
    kept.picture.pictureWidth = picture.pictureWidth;
    kept.picture.pictureHeight = picture.pictureHeight;
    // Only the dimensions of the rasters are kept, not the pixels; decodeKept needs them as the
    // size to decode to.
    kept.picture.thumbnail.width = picture.thumbnail.width;
    kept.picture.thumbnail.height = picture.thumbnail.height;
    kept.picture.doubleThumbnail.width = picture.doubleThumbnail.width;
    kept.picture.doubleThumbnail.height = picture.doubleThumbnail.height;
    kept.picture.screenCopySize = picture.screenCopySize;
    // A copy whose encoding failed is rendered again, so that its error is the one reported.
    if (!picture.screenCopySize.isEmpty() && picture.screenCopyJpeg.isEmpty())
        return;
    // The encodings are spilled back to back, so these two sizes are what splits them again; the
    // thumbnail's own is the remainder.
    kept.doubleSize = qint32(picture.doubleThumbnailJpeg.size());
    kept.copySize = qint32(picture.screenCopyJpeg.size());
    const qint64 bytes = encodedBytes(picture);
    // With a budget of 100 and 90 in use, a picture of 20 goes to the file, while a later one of
    // 10 still fits in memory.
    if (m_bytesInMemory + bytes <= m_memoryBudget) {
        kept.picture.thumbnailJpeg = picture.thumbnailJpeg;
        kept.picture.doubleThumbnailJpeg = picture.doubleThumbnailJpeg;
        kept.picture.screenCopyJpeg = picture.screenCopyJpeg;
        m_bytesInMemory += bytes;
    } else if (!spill(kept, picture.thumbnailJpeg + picture.doubleThumbnailJpeg + picture.screenCopyJpeg)) {
        return;
    }
    // A picture met twice keeps its latest rendering.
    if (const auto old = m_kept.constFind(path); old != m_kept.cend())
        m_bytesInMemory -= encodedBytes(old->picture);
    m_kept.insert(path, std::move(kept));
}

bool RememberedThumbnails::spill(Kept& kept, const QByteArray& jpeg)
{
    // One failure ends spilling for good, but pictures spilled earlier can still be read back.
    if (m_spillFailed)
        return false;
    if (!m_spillFile) {
        m_spillFile = std::make_unique<QTemporaryFile>();
        if (!m_spillFile->open()) {
            m_spillFailed = true;
            return false;
        }
    }
    const qint64 offset = m_spillFile->size();
    // The seek is needed because take leaves the file's position wherever it last read.
    if (!m_spillFile->seek(offset) || m_spillFile->write(jpeg) != jpeg.size()) {
        m_spillFailed = true;
        return false;
    }
    // Set only after the whole write succeeded; take treats a negative offset as "held in memory".
    kept.spillOffset = offset;
    kept.spillSize = qint32(jpeg.size());
    return true;
}

std::optional<RenderedPicture> RememberedThumbnails::take(const QString& path)
{
    const auto it = m_kept.find(path);
    if (it == m_kept.end())
        return std::nullopt;
    Kept kept = std::move(*it);
    // The entry goes before anything is read or decoded, so a failure below also forgets the
    // picture.
    m_kept.erase(it);
    RenderedPicture picture = std::move(kept.picture);
    if (kept.spillOffset < 0) {
        // Must come while the encodings are still in picture, so that exactly what keep added is
        // taken off.
        m_bytesInMemory -= encodedBytes(picture);
    } else {
        // Written bytes may still sit in the file's buffer.
        if (!m_spillFile->flush() || !m_spillFile->seek(kept.spillOffset))
            return std::nullopt;
        const QByteArray both = m_spillFile->read(kept.spillSize);
        if (both.size() != kept.spillSize)
            return std::nullopt;
        // Of 900 bytes with doubleSize 500 and copySize 300, the thumbnail is the first 100, the
        // double the next 500 and the copy the last 300.
        const qsizetype thumbnailSize = both.size() - kept.doubleSize - kept.copySize;
        picture.thumbnailJpeg = both.first(thumbnailSize);
        picture.doubleThumbnailJpeg = both.sliced(thumbnailSize, kept.doubleSize);
        picture.screenCopyJpeg = both.last(kept.copySize);
    }
    if (!decodeKept(picture.thumbnailJpeg, picture.thumbnail))
        return std::nullopt;
    // Without its encoding the thumbnail at twice the box is not kept: the run goes without it.
    if (picture.doubleThumbnailJpeg.isEmpty())
        picture.doubleThumbnail = Raster();
    else if (!decodeKept(picture.doubleThumbnailJpeg, picture.doubleThumbnail))
        return std::nullopt;
    return picture;
}

// The raster brings its width and height in and receives the pixels; on failure it is left as it
// was. The encoding is passed off as a loaded picture of that same size, so it is decoded without
// being scaled to another box.
bool RememberedThumbnails::decodeKept(const QByteArray& jpeg, Raster& raster)
{
    LoadedPicture encoded;
    encoded.data = jpeg;
    encoded.width = raster.width;
    encoded.height = raster.height;
    std::optional<Raster> decoded = renderThumbnail(encoded, raster.width, raster.height);
    if (!decoded)
        return false;
    raster = std::move(*decoded);
    return true;
}

} // namespace orvinet
