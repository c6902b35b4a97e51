#include "imaging/picturerendering.h"

#include <memory>
#include <span>
#include <vector>

#include <QFileInfo>

#include "imaging/heifpicture.h"
#include "imaging/jpegcodec.h"
#include "imaging/srgbconversion.h"
#include "imaging/thumbnailgeometry.h"
#include "base/error.h"

namespace orvinet {

namespace {

void writeEncoded(const QByteArray& jpeg, const Raster& raster, const QString& path, const QString& sourcePicturePath,
    const BeforeRename& beforeRename)
{
    if (!jpeg.isEmpty())
        writeThumbnailFile(jpeg, path, sourcePicturePath, beforeRename);
    else
        writeThumbnailFile(raster, path, sourcePicturePath, beforeRename);
}

// Every rendering's end, once its files were drawn into `result` or not: the file's stamp after
// the reading, a stop before all else, then the files converted and encoded as the options ask.
RenderedPicture finishRendering(RenderedPicture result, const QString& path, const std::stop_token& stop, bool drawn,
    const QByteArray& colourProfile, bool cmyk)
{
    result.screenCopySize = QSize(result.screenCopy.width, result.screenCopy.height);
    // The picture is read as it is decoded: the file as read is the file once it is drawn.
    result.after = FileStamp::ofEntry(path);
    if (stop.stop_requested()) {
        result.outcome = RenderedPicture::Outcome::Stopped;
        result.fault = PictureFault::None;
        result.thumbnail = {};
        result.doubleThumbnail = {};
        result.screenCopy = {};
        return result;
    }
    if (!drawn) {
        result.outcome = RenderedPicture::Outcome::DrawFailure;
        return result;
    }
    result.outcome = RenderedPicture::Outcome::Rendered;
    // The sampled pixels are converted, not the decoded picture: a thumbnail's worth of pixels
    // costs next to nothing, and every raster of the rendering goes through the same step.
    const SrgbConversion conversion = result.options.convertToSrgb
        ? srgbConversionFor(colourProfile, cmyk ? ProfiledPixels::Cmyk : ProfiledPixels::Rgb)
        : nullptr;
    convertToSrgb(result.thumbnail, conversion);
    if (result.options.doubleThumbnail)
        convertToSrgb(result.doubleThumbnail, conversion);
    if (!result.screenCopy.isEmpty())
        convertToSrgb(result.screenCopy, conversion);
    if (result.options.encode) {
        try {
            result.thumbnailJpeg = encodeThumbnail(result.thumbnail);
            if (result.options.doubleThumbnail)
                result.doubleThumbnailJpeg = encodeThumbnail(result.doubleThumbnail);
            if (!result.screenCopy.isEmpty()) {
                result.screenCopyJpeg = encodeScreenCopy(result.screenCopy);
                result.screenCopy = Raster();
            }
        } catch (const Error&) {
            // Written from the raster, the thumbnail raises the encoder's error where it is saved.
        }
    }
    return result;
}

// Every size of the rendering is the upright picture's. False, a load failure, when the size box
// holds no number: then every picture is one.
bool tookUprightSize(RenderedPicture& result, QSize upright)
{
    result.pictureWidth = upright.width();
    result.pictureHeight = upright.height();
    if (!result.options.box) {
        result.fault = PictureFault::NoBox;
        return false;
    }
    return true;
}

// A HEIF picture: the container is read and its image shown as the phone meant, whatever the
// orientation setting (its rotation and mirroring are part of the picture, not a note beside it).
// Its thumbnails are sampled, whatever SmoothThumbnails says; its screen-size copy is filtered
// from the primary image.
RenderedPicture renderHeifPicture(const QString& path, RenderedPicture result, const std::stop_token& stop)
{
    const RenderOptions& options = result.options;
    const std::unique_ptr<HeifPicture> picture = HeifPicture::open(path, result.fault);
    result.after = FileStamp::ofEntry(path);
    if (!picture) {
        // As for a JPEG file, an empty one is a picture that cannot be drawn.
        if (result.fault == PictureFault::Empty)
            result.outcome = RenderedPicture::Outcome::DrawFailure;
        return result;
    }
    const QSize upright = picture->uprightSize();
    if (!tookUprightSize(result, upright))
        return result;
    std::vector<QSize> sizes { FitInBox(upright.width(), upright.height(), options.box->width(), options.box->height()) };
    if (options.doubleThumbnail)
        sizes.push_back(
            FitInBox(upright.width(), upright.height(), 2 * options.box->width(), 2 * options.box->height()));
    const QSize copySize = options.heifCopySize > 0
        ? FitInBox(upright.width(), upright.height(), options.heifCopySize, options.heifCopySize)
        : QSize();
    std::optional<std::vector<Raster>> rasters = picture->renderThumbnails(sizes, stop, result.fault, copySize);
    if (rasters) {
        result.thumbnail = std::move((*rasters)[0]);
        if (options.doubleThumbnail)
            result.doubleThumbnail = std::move((*rasters)[1]);
        if (!copySize.isEmpty())
            result.screenCopy = std::move(rasters->back());
    }
    return finishRendering(std::move(result), path, stop, rasters.has_value(), picture->colourProfile(), false);
}

} // namespace

int screenCopySizeOf(const RenderOptions& options, const QString& path)
{
    return hasHeifSuffix(path) ? options.heifCopySize : options.displaySize;
}

int rendererVersionOf(const RenderOptions& options)
{
    // Smooth thumbnails share the decode of the larger files made with them, at its scale: other
    // bytes than those of a thumbnail made alone. The copy's own entry holds its DisplaySize.
    if (options.smoothThumbnails && options.displaySize > 0)
        return options.convertToSrgb ? kSmoothWithCopySrgbRendererVersion : kSmoothWithCopyRendererVersion;
    if (options.smoothThumbnails && options.doubleThumbnail)
        return options.convertToSrgb ? kSmoothPairSrgbRendererVersion : kSmoothPairRendererVersion;
    if (options.smoothThumbnails)
        return options.convertToSrgb ? kSmoothSrgbRendererVersion : kSmoothRendererVersion;
    return options.convertToSrgb ? kSrgbRendererVersion : kRendererVersion;
}

int screenCopyRendererVersionOf(const RenderOptions& options)
{
    return options.convertToSrgb ? kSrgbScreenCopyRendererVersion : kScreenCopyRendererVersion;
}

void writeThumbnail(const RenderedPicture& picture, const QString& path, const QString& sourcePicturePath,
    const BeforeRename& beforeRename)
{
    writeEncoded(picture.thumbnailJpeg, picture.thumbnail, path, sourcePicturePath, beforeRename);
}

void writeDoubleThumbnail(const RenderedPicture& picture, const QString& path, const QString& sourcePicturePath,
    const BeforeRename& beforeRename)
{
    writeEncoded(picture.doubleThumbnailJpeg, picture.doubleThumbnail, path, sourcePicturePath, beforeRename);
}

void writeScreenCopy(const RenderedPicture& picture, const QString& path, const QString& sourcePicturePath,
    const BeforeRename& beforeRename)
{
    if (!picture.screenCopyJpeg.isEmpty())
        writeThumbnailFile(picture.screenCopyJpeg, path, sourcePicturePath, beforeRename);
    else
        writeThumbnailFile(encodeScreenCopy(picture.screenCopy), path, sourcePicturePath, beforeRename);
}

bool RenderedPicture::isCurrent(const QString& path, const RenderOptions& current, Since since) const
{
    if (options.box != current.box || options.autoRotate != current.autoRotate
        || options.doubleThumbnail != current.doubleThumbnail || options.convertToSrgb != current.convertToSrgb
        || options.smoothThumbnails != current.smoothThumbnails || options.displaySize != current.displaySize
        || options.heifCopySize != current.heifCopySize || !QFileInfo::exists(path))
        return false;
    return FileStamp::ofEntry(path) == (since == Since::Read ? after : before);
}

RenderedPicture renderPicture(const QString& path, const RenderOptions& options, std::stop_token stop)
{
    RenderedPicture result;
    result.options = options;
    if (stop.stop_requested()) {
        result.outcome = RenderedPicture::Outcome::Stopped;
        return result;
    }
    result.before = FileStamp::ofEntry(path);
    if (hasHeifSuffix(path))
        return renderHeifPicture(path, std::move(result), stop);
    // With the setting on, a picture is the upright picture everywhere: its thumbnail and every
    // size that is tested, logged or written.
    std::optional<LoadedPicture> picture
        = loadPicture(path, options.autoRotate ? OrientationReading::FromExif : OrientationReading::Ignore,
            options.convertToSrgb ? ColourProfileReading::Keep : ColourProfileReading::Ignore, &result.fault);
    result.after = FileStamp::ofEntry(path);
    if (!picture)
        return result;
    const QSize upright = picture->uprightSize();
    if (!tookUprightSize(result, upright))
        return result;

    const QSize size = FitInBox(upright.width(), upright.height(), options.box->width(), options.box->height());
    const QSize doubleSize
        = FitInBox(upright.width(), upright.height(), 2 * options.box->width(), 2 * options.box->height());
    std::optional<Raster> thumbnail;
    bool drawn = true;
    if (options.smoothThumbnails) {
        // One decode, at the scale the largest of them needs, for every file of the picture.
        std::vector<QSize> sizes { size };
        if (options.doubleThumbnail)
            sizes.push_back(doubleSize);
        if (options.displaySize > 0)
            sizes.push_back(FitInBox(upright.width(), upright.height(), options.displaySize, options.displaySize));
        if (auto rasters = renderResampled(*picture, sizes, stop, &result.fault)) {
            thumbnail = std::move((*rasters)[0]);
            if (options.doubleThumbnail)
                result.doubleThumbnail = std::move((*rasters)[1]);
            if (options.displaySize > 0)
                result.screenCopy = std::move(rasters->back());
        }
    } else {
        if (options.doubleThumbnail) {
            if (auto pair = renderThumbnailPair(*picture, size, doubleSize, stop, &result.fault)) {
                thumbnail = std::move(pair->first);
                result.doubleThumbnail = std::move(pair->second);
            }
        } else {
            thumbnail = renderThumbnail(*picture, size.width(), size.height(), stop, &result.fault);
        }
        // The thumbnails pick pixels of the full-size picture; the copy is filtered from a decode
        // at its own scale, which costs less than filtering the full-size rows down.
        if (thumbnail && options.displaySize > 0) {
            const QSize copySize
                = FitInBox(upright.width(), upright.height(), options.displaySize, options.displaySize);
            PictureFault copyFault = PictureFault::None;
            if (auto copy = renderResampled(*picture, std::span<const QSize>(&copySize, 1), stop, &copyFault)) {
                result.screenCopy = std::move(copy->front());
            } else {
                drawn = false;
                result.fault = copyFault;
            }
        }
    }
    if (thumbnail)
        result.thumbnail = std::move(*thumbnail);
    return finishRendering(std::move(result), path, stop, thumbnail.has_value() && drawn, picture->colourProfile,
        picture->cmyk);
}

} // namespace orvinet
