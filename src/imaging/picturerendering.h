#pragma once

#include <functional>
#include <optional>
#include <stop_token>

#include <QByteArray>
#include <QSize>
#include <QString>

#include "base/filestamp.h"
#include "base/replacingfile.h"
#include "imaging/picturefault.h"
#include "imaging/raster.h"

namespace orvinet {

// What one rendering of a picture needs besides the picture: taken on the thread that owns the
// run, handed to whichever thread renders.
struct RenderOptions
{
    std::optional<QSize> box; // the thumbnail box; nothing when a size box does not hold a number
    bool autoRotate = false; // the picture drawn upright as its EXIF Orientation tag says
    bool encode = true; // also encode the thumbnail as the file it will be written as
    // Also a thumbnail at twice the box, for high-density screens, from the same decode.
    bool doubleThumbnail = false;
    // The files of a picture that embeds a colour profile other than sRGB turned into sRGB.
    bool convertToSrgb = false;
    // Thumbnails filtered by the Resampler from a scaled decode, rather than each pixel picked
    // from the full-size picture.
    bool smoothThumbnails = false;
    // The longest side of a screen-size copy of the picture (its own size when it is smaller);
    // 0 for none.
    int displaySize = 0;
    // The same for a HEIF picture, whose page always shows a copy: only Safari shows the file
    // itself. 0 for none.
    int heifCopySize = 0;

    bool operator==(const RenderOptions&) const = default;
};

// One picture read, fitted into the box, drawn and encoded: everything the run and the preview
// use of it, made without touching anything but the file.
struct RenderedPicture
{
    enum class Outcome {
        Rendered,
        LoadFailure, // the file cannot be read, is no JPEG file, or the box is no number
        DrawFailure, // the image data cannot be decoded or drawn
        Stopped, // a stop came before the rendering was done
    };

    Outcome outcome = Outcome::LoadFailure;
    // Why a load or draw failure failed; for a rendered picture the damage it was drawn through
    // (None for a whole file).
    PictureFault fault = PictureFault::None;
    // The file as it was before it was read, and once it had been read: a file that changes
    // afterwards must not pass for the picture that was drawn. Nothing where there was no file.
    std::optional<FileStamp> before;
    std::optional<FileStamp> after;
    RenderOptions options;
    // The picture's size, upright when its orientation is followed.
    qint32 pictureWidth = 0;
    qint32 pictureHeight = 0;
    Raster thumbnail;
    QByteArray thumbnailJpeg; // empty when not asked for, or when the encoder failed
    // The thumbnail at twice the box, when asked for, and its encoding.
    Raster doubleThumbnail;
    QByteArray doubleThumbnailJpeg;
    // The screen-size copy, when asked for: its size, and its encoding; the raster is let go once
    // encoded (it is a few megabytes, and only the file needs it), and kept when the encoder failed.
    QSize screenCopySize;
    Raster screenCopy;
    QByteArray screenCopyJpeg;

    // Which file state a rendering is held against when it is used.
    enum class Since {
        Read, // the file must not have changed since the rendering read it
        BeforeRead, // nor while it was being read
    };

    bool rendered() const { return outcome == Outcome::Rendered; }
    // Whether the file still is what was read, and the options still those it was drawn with.
    bool isCurrent(const QString& path, const RenderOptions& current, Since since) const;
};

// The longest side of the screen-size copy of the picture at path: a HEIF picture's or a JPEG
// picture's; 0 for none.
int screenCopySizeOf(const RenderOptions& options, const QString& path);

// The renderer versions (jpegcodec.h) whose thumbnails, and whose screen-size copies, the options
// give.
int rendererVersionOf(const RenderOptions& options);
int screenCopyRendererVersionOf(const RenderOptions& options);

// Write the rendering's thumbnail, or the one at twice the box, as a JPEG file: its encoding
// when the rendering made one, else encoded from the raster. Refuse to write over the picture it
// was made from; raise Error or FileNameError as writeThumbnailFile does. beforeRename is told the
// file's stamp before the file takes its place.
void writeThumbnail(const RenderedPicture& picture, const QString& path, const QString& sourcePicturePath,
    const BeforeRename& beforeRename = {});
void writeDoubleThumbnail(const RenderedPicture& picture, const QString& path, const QString& sourcePicturePath,
    const BeforeRename& beforeRename = {});

// Writes the rendering's screen-size copy, likewise.
void writeScreenCopy(const RenderedPicture& picture, const QString& path, const QString& sourcePicturePath,
    const BeforeRename& beforeRename = {});

// Renders the picture at path. Safe on any thread; a stop asked for through `stop` ends it early.
RenderedPicture renderPicture(const QString& path, const RenderOptions& options, std::stop_token stop = {});

// What renders the run's pictures: renderPicture, or in tests something that also counts.
using PictureRenderer
    = std::function<RenderedPicture(const QString& path, const RenderOptions& options, std::stop_token stop)>;

} // namespace orvinet
