#pragma once

#include <optional>
#include <string_view>

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>

#include "engine/raster.h"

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

    // The last loaded picture's full size and its thumbnail.
    qint32 pictureWidth() const { return m_pictureWidth; }
    qint32 pictureHeight() const { return m_pictureHeight; }
    const Raster& thumbnail() const { return m_thumbnail; }

    // Writes the thumbnail as a JPEG file; refuses to write over the picture it was made from.
    void SaveThumbnail(const QString& path, const QString& sourcePicturePath) const;

    // While remembering, each thumbnail rendered is kept (encoded, a few kilobytes) with the
    // file's size and time, so that the conversion after the size check does not decode the
    // same picture again. A remembered thumbnail is used once, and only if the file and the box
    // are unchanged; otherwise the picture is decoded as usual.
    void setRemembering(bool on) { m_remembering = on; }
    void forgetRemembered() { m_remembered.clear(); }

private:
    struct Remembered
    {
        qint64 fileSize = 0;
        QDateTime modified;
        qint32 boxWidth = 0;
        qint32 boxHeight = 0;
        qint32 pictureWidth = 0;
        qint32 pictureHeight = 0;
        qint32 thumbWidth = 0;
        qint32 thumbHeight = 0;
        QByteArray thumbnailJpeg;
    };

    std::optional<qint32> tryParseBox(std::string_view name) const;
    bool takeRemembered(const QString& path);
    void remember(const QString& path, qint64 fileSize, const QDateTime& modified, qint32 boxWidth, qint32 boxHeight);

    RunObserver& m_observer;
    MessageSink& m_messages;
    const OptionsSource& m_options;
    qint32 m_pictureWidth = 0;
    qint32 m_pictureHeight = 0;
    Raster m_thumbnail;
    QByteArray m_thumbnailJpeg; // the encoding of m_thumbnail when it came from memory
    bool m_remembering = false;
    QHash<QString, Remembered> m_remembered;
};

} // namespace orvinet
