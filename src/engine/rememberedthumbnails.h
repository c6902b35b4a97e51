#pragma once

#include <memory>
#include <optional>

#include <QHash>
#include <QString>

#include "imaging/picturerendering.h"

class QTemporaryFile;

namespace orvinet {

// The thumbnails the size check rendered, kept encoded (a few kilobytes each, with a screen-size
// copy a few hundred) so that the
// conversion after it need not decode the same pictures again. Past a memory budget they go to
// a temporary file, so that a folder of any size keeps the run's memory bounded; one that cannot
// be kept is simply rendered again.
class RememberedThumbnails
{
public:
    static constexpr qint64 kDefaultMemoryBudget = qint64(32) << 20;

    explicit RememberedThumbnails(qint64 memoryBudget = kDefaultMemoryBudget);
    ~RememberedThumbnails();
    RememberedThumbnails(const RememberedThumbnails&) = delete;
    RememberedThumbnails& operator=(const RememberedThumbnails&) = delete;

    // Keeps a rendered picture that carries its encoding.
    void keep(const QString& path, const RenderedPicture& picture);

    // The picture kept for path, with its thumbnail raster drawn again from the encoding (which
    // is byte for byte what the rendered raster encodes to), and forgets it. Nothing when none
    // was kept or it cannot be read back.
    std::optional<RenderedPicture> take(const QString& path);

    bool contains(const QString& path) const { return m_kept.contains(path); }
    qsizetype count() const { return m_kept.size(); }
    qint64 bytesInMemory() const { return m_bytesInMemory; }

private:
    struct Kept
    {
        RenderedPicture picture; // without raster; the encoding is empty while it is spilled
        qint64 spillOffset = -1;
        // The thumbnail's encoding followed by the one at twice the box and the screen-size copy's.
        qint32 spillSize = 0;
        qint32 doubleSize = 0; // of the encoding at twice the box
        qint32 copySize = 0; // of the screen-size copy's encoding
    };

    static qint64 encodedBytes(const RenderedPicture& picture);

    bool spill(Kept& kept, const QByteArray& jpeg);
    // The raster of a kept encoding, at the size the raster holds.
    static bool decodeKept(const QByteArray& jpeg, Raster& raster);

    qint64 m_memoryBudget;
    qint64 m_bytesInMemory = 0;
    QHash<QString, Kept> m_kept;
    std::unique_ptr<QTemporaryFile> m_spillFile;
    bool m_spillFailed = false;
};

} // namespace orvinet
