// The decoder and the thumbnail rendering, from the bytes of a file. The last byte picks the
// thumbnail box and the orientation the picture is drawn in (bytes after the end of a JPEG file
// are never read), so boxes other than the default and every turn and flip are reached too. The
// embedded colour profile is read and the thumbnail converted with it, as renderPicture does with
// ConvertToSrgb on; the same thumbnail is then made by the resampler from a scaled decode, with a
// copy of the size the box's width gives. The thumbnail must be the one a decode of every row
// gives.
#include <cstdint>
#include <cstdlib>

#include <QByteArray>

#include "imaging/jpegcodec.h"
#include "imaging/jpegdecoder.h"
#include "imaging/jpegdecompressor.h"
#include "imaging/srgbconversion.h"
#include "imaging/thumbnailgeometry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace orvinet;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    LoadedPicture picture { bytes, 0, 0, nullptr, Orientation::AsStored };
    if (const DecompressorPtr header = decompressorWithHeader(bytes, SavedSegments::App2)) {
        picture.width = qint32(header->info.image_width);
        picture.height = qint32(header->info.image_height);
        picture.colourProfile = savedColourProfile(header->info);
        picture.cmyk = header->info.jpeg_color_space == JCS_CMYK || header->info.jpeg_color_space == JCS_YCCK;
    } else {
        return 0;
    }
    // Large pictures cost a lot per run and find nothing small ones do not; the headers are
    // fuzzed all the same. The cost of huge headers is bounded by the decoder and tested apart.
    if (qint64(picture.width) * picture.height > (qint64(1) << 20))
        return 0;
    const int pick = size > 0 ? data[size - 1] : 0;
    const qint32 boxWidth = pick < 128 ? 160 : 32 + (pick & 0x7F) * 168 / 127;
    const qint32 boxHeight = pick < 128 ? 120 : 200 - (pick & 0x7F) * 168 / 127;
    picture.orientation = orientationFromTag((pick >> 4) % 8 + 1);
    const QSize upright = picture.uprightSize();
    const QSize fitted = FitInBox(upright.width(), upright.height(), boxWidth, boxHeight);
    std::optional<Raster> thumbnail = renderThumbnail(picture, fitted.width(), fitted.height());
    // The rows and blocks no sampled pixel reads are passed over, whatever the file holds: the
    // thumbnail is the one a decode of every row gives.
    const std::optional<Raster> everyRow
        = renderThumbnail(picture, fitted.width(), fitted.height(), RowReading::DecodeEveryRow);
    if (thumbnail.has_value() != everyRow.has_value() || (thumbnail && thumbnail->rgb != everyRow->rgb))
        std::abort();
    if (!thumbnail)
        return 0;
    convertToSrgb(*thumbnail,
        srgbConversionFor(picture.colourProfile, picture.cmyk ? ProfiledPixels::Cmyk : ProfiledPixels::Rgb));
    // What is drawn has exactly the fitted size and fits the box.
    if (thumbnail->width != fitted.width() || thumbnail->height != fitted.height()
        || thumbnail->rgb.size() != std::size_t(fitted.width()) * std::size_t(fitted.height()) * 3
        || fitted.width() > boxWidth || fitted.height() > boxHeight)
        std::abort();
    if (pick % 16 == 0)
        (void)encodeThumbnail(*thumbnail);
    const QSize copy = FitInBox(upright.width(), upright.height(), boxWidth * 4, boxWidth * 4);
    const QSize sizes[] = { fitted, copy };
    const auto resampled = renderResampled(picture, sizes);
    if (!resampled)
        return 0;
    for (std::size_t i = 0; i < 2; ++i) {
        const Raster& raster = (*resampled)[i];
        if (raster.width != sizes[i].width() || raster.height != sizes[i].height()
            || raster.rgb.size() != std::size_t(raster.width) * std::size_t(raster.height) * 3)
            std::abort();
    }
    if (pick % 16 == 1)
        (void)encodeScreenCopy(resampled->back());
    return 0;
}
