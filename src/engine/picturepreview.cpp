#include "picturepreview.h"

#include <QFileInfo>

#include "engine/jpegcodec.h"
#include "engine/runobserver.h"
#include "engine/thumbnailgeometry.h"
#include "base/error.h"
#include "base/integerconversion.h"
#include "base/messagesink.h"
#include "settings/optionssource.h"

namespace orvinet {

namespace {

// The busy pointer stays up for exactly the load and draw, whichever way they end.
class BusyCursor
{
public:
    explicit BusyCursor(RunObserver& observer)
        : m_observer(observer)
    {
        m_observer.busy(true);
    }
    ~BusyCursor() { m_observer.busy(false); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    RunObserver& m_observer;
};

} // namespace

PicturePreview::PicturePreview(RunObserver& observer, MessageSink& messages, const OptionsSource& options)
    : m_observer(observer)
    , m_messages(messages)
    , m_options(options)
{ }

PicturePreview::~PicturePreview() = default;

bool PicturePreview::LoadAndPreview(const QString& path)
{
    const BusyCursor busy(m_observer);

    if (takeRemembered(path)) {
        m_observer.preview(m_thumbnail);
        return true;
    }
    m_thumbnailJpeg.clear();

    enum class Failure { None, Load, Draw };
    Failure failure = Failure::None;

    // The file's size and time as they were before it was read: a file that changes while it is
    // read and drawn must not pass for the picture that was drawn.
    qint64 sizeBefore = 0;
    QDateTime modifiedBefore;
    if (m_remembering) {
        const QFileInfo before(path);
        sizeBefore = before.size();
        modifiedBefore = before.lastModified();
    }
    std::optional<LoadedPicture> picture = loadPicture(path);
    qint32 boxWidth = 0;
    qint32 boxHeight = 0;
    if (!picture) {
        failure = Failure::Load;
    } else {
        m_pictureWidth = picture->width;
        m_pictureHeight = picture->height;
        // A size box that does not hold a number makes every picture a load failure.
        const auto x = tryParseBox("ThumbX");
        const auto y = tryParseBox("ThumbY");
        if (!x || !y) {
            failure = Failure::Load;
        } else {
            boxWidth = *x;
            boxHeight = *y;
        }
    }

    if (failure == Failure::None) {
        const QSize size = FitInBox(picture->width, picture->height, boxWidth, boxHeight);
        std::optional<Raster> thumbnail = renderThumbnail(*picture, size.width(), size.height());
        if (thumbnail) {
            m_thumbnail = std::move(*thumbnail);
            if (m_remembering)
                remember(path, sizeBefore, modifiedBefore, boxWidth, boxHeight);
            m_observer.preview(m_thumbnail);
            return true;
        }
        failure = Failure::Draw;
    }

    m_observer.logLine(path
        + (failure == Failure::Load ? QStringLiteral(" is corrupt.") : QStringLiteral(" ファイルが壊れています！")));
    if (m_options.flag("Warning"))
        m_messages.showMessage(
            path + QStringLiteral(" ファイルが壊れています！"), MessageKind::Warning, MessageButtons::Ok);
    return false;
}

std::optional<qint32> PicturePreview::tryParseBox(std::string_view name) const
{
    return tryParseInteger(m_options.text(name));
}

void PicturePreview::SaveThumbnail(const QString& path, const QString& sourcePicturePath) const
{
    if (!m_thumbnailJpeg.isEmpty())
        writeThumbnailFile(m_thumbnailJpeg, path, sourcePicturePath);
    else
        writeThumbnailFile(m_thumbnail, path, sourcePicturePath);
}

void PicturePreview::remember(
    const QString& path, qint64 fileSize, const QDateTime& modified, qint32 boxWidth, qint32 boxHeight)
{
    Remembered entry;
    entry.fileSize = fileSize;
    entry.modified = modified;
    entry.boxWidth = boxWidth;
    entry.boxHeight = boxHeight;
    entry.pictureWidth = m_pictureWidth;
    entry.pictureHeight = m_pictureHeight;
    entry.thumbWidth = m_thumbnail.width;
    entry.thumbHeight = m_thumbnail.height;
    try {
        entry.thumbnailJpeg = encodeThumbnail(m_thumbnail);
    } catch (const Error&) {
        return; // the conversion will decode this one again
    }
    m_remembered.insert(path, std::move(entry));
}

bool PicturePreview::takeRemembered(const QString& path)
{
    const auto it = m_remembered.constFind(path);
    if (it == m_remembered.cend())
        return false;
    const Remembered entry = *it;
    m_remembered.erase(it);

    const QFileInfo file(path);
    if (!file.exists() || file.size() != entry.fileSize || file.lastModified() != entry.modified)
        return false;
    if (tryParseBox("ThumbX") != entry.boxWidth || tryParseBox("ThumbY") != entry.boxHeight)
        return false;
    // The thumbnail's own encoding is decoded for the preview; the file written is that same
    // encoding, byte for byte what encoding the rendered raster gives.
    LoadedPicture remembered;
    remembered.data = entry.thumbnailJpeg;
    remembered.width = entry.thumbWidth;
    remembered.height = entry.thumbHeight;
    std::optional<Raster> raster = renderThumbnail(remembered, entry.thumbWidth, entry.thumbHeight);
    if (!raster)
        return false;
    m_pictureWidth = entry.pictureWidth;
    m_pictureHeight = entry.pictureHeight;
    m_thumbnail = std::move(*raster);
    m_thumbnailJpeg = entry.thumbnailJpeg;
    return true;
}

} // namespace orvinet
