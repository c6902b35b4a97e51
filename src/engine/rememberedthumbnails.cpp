#include "engine/rememberedthumbnails.h"

#include <QTemporaryFile>

#include "engine/jpegcodec.h"

namespace orvinet {

RememberedThumbnails::RememberedThumbnails(qint64 memoryBudget)
    : m_memoryBudget(memoryBudget)
{ }

RememberedThumbnails::~RememberedThumbnails() = default;

void RememberedThumbnails::keep(const QString& path, const RenderedPicture& picture)
{
    if (!picture.rendered() || picture.thumbnailJpeg.isEmpty())
        return;
    Kept kept;
    kept.picture.outcome = picture.outcome;
    kept.picture.before = picture.before;
    kept.picture.after = picture.after;
    kept.picture.options = picture.options;
    kept.picture.pictureWidth = picture.pictureWidth;
    kept.picture.pictureHeight = picture.pictureHeight;
    kept.picture.thumbnail.width = picture.thumbnail.width;
    kept.picture.thumbnail.height = picture.thumbnail.height;
    if (m_bytesInMemory + picture.thumbnailJpeg.size() <= m_memoryBudget) {
        kept.picture.thumbnailJpeg = picture.thumbnailJpeg;
        m_bytesInMemory += picture.thumbnailJpeg.size();
    } else if (!spill(kept, picture.thumbnailJpeg)) {
        return;
    }
    // A picture met twice keeps its latest rendering.
    if (const auto old = m_kept.constFind(path); old != m_kept.cend())
        m_bytesInMemory -= old->picture.thumbnailJpeg.size();
    m_kept.insert(path, std::move(kept));
}

bool RememberedThumbnails::spill(Kept& kept, const QByteArray& jpeg)
{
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
    if (!m_spillFile->seek(offset) || m_spillFile->write(jpeg) != jpeg.size()) {
        m_spillFailed = true;
        return false;
    }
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
    m_kept.erase(it);
    RenderedPicture picture = std::move(kept.picture);
    if (kept.spillOffset < 0) {
        m_bytesInMemory -= picture.thumbnailJpeg.size();
    } else {
        if (!m_spillFile->flush() || !m_spillFile->seek(kept.spillOffset))
            return std::nullopt;
        picture.thumbnailJpeg = m_spillFile->read(kept.spillSize);
        if (picture.thumbnailJpeg.size() != kept.spillSize)
            return std::nullopt;
    }
    const qint32 width = picture.thumbnail.width;
    const qint32 height = picture.thumbnail.height;
    LoadedPicture encoded;
    encoded.data = picture.thumbnailJpeg;
    encoded.width = width;
    encoded.height = height;
    std::optional<Raster> raster = renderThumbnail(encoded, width, height);
    if (!raster)
        return std::nullopt;
    picture.thumbnail = std::move(*raster);
    return picture;
}

} // namespace orvinet
