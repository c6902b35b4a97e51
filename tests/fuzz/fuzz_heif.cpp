// The HEIF container read and the thumbnail path, from the bytes of a file: the primary image,
// the embedded thumbnail where the rule takes it, and the conversion of the colours the file
// describes to sRGB, as renderPicture does with ConvertToSrgb on. The file's length picks the
// box (HEIF files are read to their last byte, so nothing can be appended to steer it), and every
// box asks for the thumbnail at twice the box as well.
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

#include <QByteArray>

#include "imaging/heifpicture.h"
#include "imaging/srgbconversion.h"
#include "imaging/thumbnailgeometry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace orvinet;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    PictureFault fault = PictureFault::None;
    const std::unique_ptr<HeifPicture> picture = HeifPicture::fromBytes(bytes, fault);
    if (!picture)
        return 0;
    const QSize upright = picture->uprightSize();
    if (upright.width() < 1 || upright.height() < 1 || qint64(upright.width()) * upright.height() > kMaxHeifPixels)
        std::abort();
    // Large pictures cost a lot per run and find nothing small ones do not; the limits that bound
    // their cost are tested apart.
    if (qint64(upright.width()) * upright.height() > (qint64(1) << 20))
        return 0;
    static const QSize kBoxes[] = { { 160, 120 }, { 32, 32 }, { 200, 40 }, { 40, 200 }, { 8, 6 }, { 1, 1 } };
    const QSize box = kBoxes[size % std::size(kBoxes)];
    std::vector<QSize> sizes { FitInBox(upright.width(), upright.height(), box.width(), box.height()),
        FitInBox(upright.width(), upright.height(), 2 * box.width(), 2 * box.height()) };
    // A picture page's copy too, filtered from the primary image, at four times the box.
    const QSize copy = FitInBox(upright.width(), upright.height(), 4 * box.width(), 4 * box.width());
    std::optional<std::vector<Raster>> rasters = picture->renderThumbnails(sizes, {}, fault, copy);
    if (!rasters)
        return 0;
    sizes.push_back(copy);
    if (rasters->size() != sizes.size())
        std::abort();
    const SrgbConversion conversion = srgbConversionFor(picture->colourProfile(), ProfiledPixels::Rgb);
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        Raster& raster = (*rasters)[i];
        // What is drawn has exactly the fitted size.
        if (raster.width != sizes[i].width() || raster.height != sizes[i].height()
            || raster.rgb.size() != std::size_t(raster.width) * std::size_t(raster.height) * 3)
            std::abort();
        convertToSrgb(raster, conversion);
    }
    return 0;
}
