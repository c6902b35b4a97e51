#include "engine/jpegdecoder.h"

#include <cstddef>
#include <cstdio>
#include <new>
#include <vector>

#include <jpeglib.h>

#include "engine/jpegdecompressor.h"
#include "engine/thumbnailgeometry.h"

namespace orvinet {

namespace {

// Whether jpeg_skip_scanlines gives exactly the rows a full decode gives. The error diffusion of
// the greyscale dithering runs from each row into the next, so there every row must be decoded.
bool skippingKeepsRows(const jpeg_decompress_struct& info)
{
    return !info.quantize_colors;
}

// Moves the decoder to the start of source row `row` (at or after the current one). `scratch`
// takes the rows read on the way.
bool advanceTo(Decompressor* decompressor, JDIMENSION row, bool maySkip, JSAMPROW scratch)
{
    jpeg_decompress_struct& info = decompressor->info;
    if (maySkip) {
        // libjpeg-turbo 2.1 returns wrong rows after a skip that starts inside a row group of an
        // h4v2 (4:1:0) file, so a skip starts on a row group boundary.
        const JDIMENSION rowGroup = JDIMENSION(info.max_v_samp_factor);
        while (info.output_scanline < row && info.output_scanline % rowGroup != 0) {
            if (!readScanline(decompressor, scratch))
                return false;
        }
        // Only ever forward: libjpeg adds the count to the current row unchecked, so a wrapped
        // count would have it skip billions of rows.
        if (info.output_scanline < row && !skipScanlines(decompressor, row - info.output_scanline))
            return false;
    }
    while (info.output_scanline < row) {
        if (!readScanline(decompressor, scratch))
            return false;
    }
    return true;
}

// Reads the stream to its end; false on a read error.
bool readWhole(std::FILE* stream, QByteArray& data)
{
    char buffer[64 * 1024];
    while (const std::size_t count = std::fread(buffer, 1, sizeof buffer, stream))
        data.append(buffer, qsizetype(count));
    return !std::ferror(stream);
}

} // namespace

std::optional<LoadedPicture> loadPicture(const QString& path)
{
    LoadedPicture picture;
    picture.file = PictureFile::open(path);
    if (!picture.file)
        return std::nullopt;
    if (!picture.file->isRegular()) {
        // A pipe cannot be read a second time for the drawing: it is held in memory instead.
        try {
            if (!readWhole(picture.file->stream(), picture.data))
                return std::nullopt;
        } catch (const std::bad_alloc&) {
            return std::nullopt;
        }
        picture.file.reset();
        if (picture.data.isEmpty())
            return picture;
    } else if (picture.file->size() == 0) {
        return picture;
    }

    const DecompressorPtr decompressor
        = picture.file ? decompressorWithHeader(*picture.file) : decompressorWithHeader(picture.data);
    if (!decompressor || (picture.file && std::ferror(picture.file->stream())))
        return std::nullopt;
    picture.width = qint32(decompressor->info.image_width);
    picture.height = qint32(decompressor->info.image_height);
    return picture;
}

std::optional<Raster> renderThumbnail(const LoadedPicture& picture, qint32 newWidth, qint32 newHeight)
{
    return renderThumbnail(picture, newWidth, newHeight, RowReading::SkipUnusedRows);
}

std::optional<Raster> renderThumbnail(
    const LoadedPicture& picture, qint32 newWidth, qint32 newHeight, RowReading reading)
{
    const bool hasData = picture.file ? picture.file->size() > 0 : !picture.data.isEmpty();
    if (!hasData || newWidth < 1 || newHeight < 1 || qint64(newWidth) * newHeight > kMaxPicturePixels)
        return std::nullopt;
    if (picture.file && !picture.file->rewind())
        return std::nullopt;
    try {
        const DecompressorPtr decompressor
            = picture.file ? decompressorWithHeader(*picture.file) : decompressorWithHeader(picture.data);
        if (!decompressor)
            return std::nullopt;
        jpeg_decompress_struct& info = decompressor->info;
        if (qint64(info.image_width) * qint64(info.image_height) > kMaxPicturePixels)
            return std::nullopt;
        const ScanlineKind kind = chooseOutput(info);
        if (!startDecompress(decompressor.get()))
            return std::nullopt;

        const qint32 width = qint32(info.output_width);
        const qint32 height = qint32(info.output_height);
        const std::size_t pixelSize = std::size_t(info.output_components);
        std::vector<JSAMPLE> scanline(std::size_t(width) * pixelSize);
        std::vector<std::size_t> columnOffsets(static_cast<std::size_t>(newWidth));
        for (qint32 x = 0; x < newWidth; ++x)
            columnOffsets[std::size_t(x)] = std::size_t(nearestSourceIndex(x, width, newWidth)) * pixelSize;

        Raster raster;
        raster.width = newWidth;
        raster.height = newHeight;
        raster.rgb.resize(std::size_t(newWidth) * std::size_t(newHeight) * 3);

        const bool maySkip = reading == RowReading::SkipUnusedRows && skippingKeepsRows(info);
        for (qint32 y = 0; y < newHeight; ++y) {
            const JDIMENSION sourceRow = JDIMENSION(nearestSourceIndex(y, height, newHeight));
            // Source rows only move down; an enlarged picture shows the row already held again.
            if (sourceRow >= info.output_scanline) {
                if (!advanceTo(decompressor.get(), sourceRow, maySkip, scanline.data())
                    || !readScanline(decompressor.get(), scanline.data()))
                    return std::nullopt;
            }
            std::uint8_t* out = raster.row(y);
            for (const std::size_t offset : columnOffsets) {
                pixelToRgb(kind, info, scanline.data() + offset, out);
                out += 3;
            }
        }
        // A read error ends the stream like a file cut short; it is a failure all the same.
        if (picture.file && std::ferror(picture.file->stream()))
            return std::nullopt;
        return raster;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

} // namespace orvinet
