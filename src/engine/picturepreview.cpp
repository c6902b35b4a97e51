/*
 * Turns the options into a rendering request, takes in the rendered picture and keeps its size and
 * thumbnails for showing and saving. LoadAndPreview renders and hands the result to showRendered,
 * which also accepts one made elsewhere, so both ways share the same state and failure reports.
 * The save methods write whatever the last successful rendering left.
 */
#include "picturepreview.h"

#include "engine/jpegcodec.h"
#include "engine/runobserver.h"
#include "base/integerconversion.h"
#include "base/messagesink.h"
#include "settings/optionssource.h"

namespace orvinet {

// All three are kept by reference and must outlive the preview.
PicturePreview::PicturePreview(RunObserver& observer, MessageSink& messages, const OptionsSource& options)
    : m_observer(observer)
    , m_messages(messages)
    , m_options(options)
{ }

PicturePreview::~PicturePreview() = default;

bool PicturePreview::LoadAndPreview(const QString& path)
{
    const BusyCursor busy(m_observer);
    return showRendered(path, renderPicture(path, renderOptions()));
}

RenderOptions PicturePreview::renderOptions() const
{
    RenderOptions options;
    const auto x = tryParseBox("ThumbX");
    const auto y = tryParseBox("ThumbY");
    // The box is set only when both texts are integers; otherwise it stays as RenderOptions starts
    // it.
    if (x && y)
        options.box = QSize(*x, *y);
    options.autoRotate = m_options.flag("AutoRotate");
    // Text that is no integer gives an empty optional, which never equals 1, so no double
    // thumbnail is asked for.
    options.doubleThumbnail = tryParseInteger(m_options.text("PageStyle")) == 1;
    return options;
}

bool PicturePreview::showRendered(const QString& path, RenderedPicture picture)
{
    using Outcome = RenderedPicture::Outcome;
    // A picture that loaded but could not be drawn still updates the size, while the thumbnails
    // stay those of an earlier picture.
    if (picture.outcome != Outcome::LoadFailure) {
        m_pictureWidth = picture.pictureWidth;
        m_pictureHeight = picture.pictureHeight;
    }
    if (picture.rendered()) {
        // The four are replaced together: an empty JPEG must also displace the old one, or
        // SaveThumbnail would write the previous picture's bytes.
        m_thumbnail = std::move(picture.thumbnail);
        m_thumbnailJpeg = std::move(picture.thumbnailJpeg);
        m_doubleThumbnail = std::move(picture.doubleThumbnail);
        m_doubleThumbnailJpeg = std::move(picture.doubleThumbnailJpeg);
        m_observer.preview(m_thumbnail);
        return true;
    }
    m_observer.logLine(path
        + (picture.outcome == Outcome::LoadFailure ? QStringLiteral(" is corrupt.")
                                                   : QStringLiteral(" ファイルが壊れています！")));
    if (m_options.flag("Warning"))
        m_messages.showMessage(
            path + QStringLiteral(" ファイルが壊れています！"), MessageKind::Warning, MessageButtons::Ok);
    return false;
}

std::optional<qint32> PicturePreview::tryParseBox(OptionName name) const
{
    return tryParseInteger(m_options.text(name));
}

void PicturePreview::SaveThumbnail(const QString& path, const QString& sourcePicturePath) const
{
    // Bytes already encoded are written as they are; without them the raster is encoded now.
    // Failures come out as exceptions.
    if (!m_thumbnailJpeg.isEmpty())
        writeThumbnailFile(m_thumbnailJpeg, path, sourcePicturePath);
    else
        writeThumbnailFile(m_thumbnail, path, sourcePicturePath);
}

void PicturePreview::SaveDoubleThumbnail(const QString& path, const QString& sourcePicturePath) const
{
    if (!m_doubleThumbnailJpeg.isEmpty())
        writeThumbnailFile(m_doubleThumbnailJpeg, path, sourcePicturePath);
    else
        writeThumbnailFile(m_doubleThumbnail, path, sourcePicturePath);
}

} // namespace orvinet
