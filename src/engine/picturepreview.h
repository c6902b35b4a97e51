#pragma once

#include <optional>

#include <QByteArray>
#include <QString>

#include "engine/picturerendering.h"
#include "engine/raster.h"
#include "settings/optiontable.h"

namespace orvinet {

class MessageSink;
class OptionsSource;
class RunObserver;

// Loads one picture, fits it into the thumbnail box and shows the result in the preview. The
// thumbnail raster it keeps is what SaveThumbnail writes.
class PicturePreview
{
public:
    PicturePreview(RunObserver& observer, MessageSink& messages, const OptionsSource& options);
    ~PicturePreview();

    // False after a load or draw failure, which has been logged and, with warnings on, shown.
    bool LoadAndPreview(const QString& path);

    // The options a rendering started now takes: the thumbnail box as the size boxes hold it, and
    // whether pictures stand upright as their EXIF orientation says.
    RenderOptions renderOptions() const;

    // As LoadAndPreview, for a picture rendered elsewhere (on a worker thread, or earlier).
    bool showRendered(const QString& path, RenderedPicture picture);

    // The last loaded picture's full size, upright when its orientation is followed, and its
    // thumbnail.
    qint32 pictureWidth() const { return m_pictureWidth; }
    qint32 pictureHeight() const { return m_pictureHeight; }
    const Raster& thumbnail() const { return m_thumbnail; }

    // Writes the thumbnail as a JPEG file; refuses to write over the picture it was made from.
    void SaveThumbnail(const QString& path, const QString& sourcePicturePath) const;

    // The thumbnail at twice the box of the last loaded picture, when its rendering made one.
    bool hasDoubleThumbnail() const { return !m_doubleThumbnail.isEmpty(); }
    const Raster& doubleThumbnail() const { return m_doubleThumbnail; }
    void SaveDoubleThumbnail(const QString& path, const QString& sourcePicturePath) const;

private:
    std::optional<qint32> tryParseBox(OptionName name) const;

    RunObserver& m_observer;
    MessageSink& m_messages;
    const OptionsSource& m_options;
    qint32 m_pictureWidth = 0;
    qint32 m_pictureHeight = 0;
    Raster m_thumbnail;
    QByteArray m_thumbnailJpeg; // the encoding of m_thumbnail, when the rendering made it
    Raster m_doubleThumbnail;
    QByteArray m_doubleThumbnailJpeg;
};

} // namespace orvinet
