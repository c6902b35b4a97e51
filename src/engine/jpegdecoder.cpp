#include "engine/jpegdecoder.h"

#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include <QFile>

#include <jpeglib.h>

#include "engine/jpegerrortrap.h"
#include "engine/thumbnailgeometry.h"

namespace orvinet {

namespace {

// All libjpeg state of one decode, made by openDecompressor and ended by closeDecompressor. Every
// function below that calls into libjpeg arms the trap itself and holds nothing with a
// destructor, so a fatal error comes back as a plain false and C++ code around it stays in charge.
struct Decompressor
{
    jpeg_decompress_struct info;
    JpegErrorTrap trap;
};

Decompressor* openDecompressor(const QByteArray& data)
{
    auto* decompressor = static_cast<Decompressor*>(std::calloc(1, sizeof(Decompressor)));
    if (!decompressor)
        return nullptr;
    decompressor->info.err = installErrorTrap(decompressor->trap);
    if (setjmp(decompressor->trap.jump)) {
        jpeg_destroy_decompress(&decompressor->info);
        std::free(decompressor);
        return nullptr;
    }
    jpeg_create_decompress(&decompressor->info);
    decompressor->info.mem->max_memory_to_use = kMaxDecoderMemory;
    jpeg_mem_src(&decompressor->info, reinterpret_cast<const unsigned char*>(data.constData()),
        static_cast<unsigned long>(data.size()));
    return decompressor;
}

void closeDecompressor(Decompressor* decompressor)
{
    if (!decompressor)
        return;
    jpeg_destroy_decompress(&decompressor->info);
    std::free(decompressor);
}

bool readHeader(Decompressor* decompressor)
{
    if (setjmp(decompressor->trap.jump))
        return false;
    return jpeg_read_header(&decompressor->info, TRUE) == JPEG_HEADER_OK;
}

bool startDecompress(Decompressor* decompressor)
{
    if (setjmp(decompressor->trap.jump))
        return false;
    return jpeg_start_decompress(&decompressor->info) == TRUE;
}

bool readScanline(Decompressor* decompressor, JSAMPROW row)
{
    if (setjmp(decompressor->trap.jump))
        return false;
    return jpeg_read_scanlines(&decompressor->info, &row, 1) == 1;
}

bool skipScanlines(Decompressor* decompressor, JDIMENSION count)
{
    if (setjmp(decompressor->trap.jump))
        return false;
    return jpeg_skip_scanlines(&decompressor->info, count) == count;
}

struct CloseDecompressor
{
    void operator()(Decompressor* decompressor) const { closeDecompressor(decompressor); }
};
using DecompressorPtr = std::unique_ptr<Decompressor, CloseDecompressor>;

DecompressorPtr decompressorWithHeader(const QByteArray& data)
{
    DecompressorPtr decompressor(openDecompressor(data));
    if (!decompressor || !readHeader(decompressor.get()))
        return nullptr;
    return decompressor;
}

// What one decoded scanline holds per pixel.
enum class ScanlineKind {
    Rgb, // three bytes
    GreyIndex, // one index into the 236-level grey palette
    Cmyk, // four bytes, inverted as Adobe writes them when the file says so
};

// libjpeg's own decoding settings are kept (full size, JDCT_ISLOW, fancy upsampling); only the
// output is chosen by the colour space of the file.
ScanlineKind chooseOutput(jpeg_decompress_struct& info)
{
    switch (info.jpeg_color_space) {
    case JCS_GRAYSCALE:
        // Grey levels as a palette display shows them: 236 levels, Floyd-Steinberg dithered.
        info.out_color_space = JCS_GRAYSCALE;
        info.quantize_colors = TRUE;
        info.desired_number_of_colors = 236;
        info.dither_mode = JDITHER_FS;
        return ScanlineKind::GreyIndex;
    case JCS_CMYK:
    case JCS_YCCK:
        // libjpeg cannot turn these into RGB itself; a CMYK picture is not a broken one.
        info.out_color_space = JCS_CMYK;
        return ScanlineKind::Cmyk;
    default:
        // Unknown colour spaces make jpeg_start_decompress fail, which is a draw failure.
        info.out_color_space = JCS_RGB;
        return ScanlineKind::Rgb;
    }
}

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
    const JDIMENSION rowGroup = JDIMENSION(info.max_v_samp_factor);
    const JDIMENSION iMcuRowHeight = rowGroup * DCTSIZE;
    if (maySkip && row - info.output_scanline >= 2 * iMcuRowHeight) {
        // libjpeg-turbo 2.1 returns wrong rows after a skip that starts inside a row group of an
        // h4v2 (4:1:0) file, so the skip starts on a row group boundary.
        while (info.output_scanline % rowGroup != 0) {
            if (!readScanline(decompressor, scratch))
                return false;
        }
        if (!skipScanlines(decompressor, row - info.output_scanline))
            return false;
    }
    while (info.output_scanline < row) {
        if (!readScanline(decompressor, scratch))
            return false;
    }
    return true;
}

std::uint8_t cmykChannelToRgb(unsigned ink, unsigned black)
{
    return std::uint8_t((ink * black + 127) / 255);
}

} // namespace

std::optional<LoadedPicture> loadPicture(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    LoadedPicture picture;
    try {
        picture.data = file.readAll();
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    if (picture.data.isEmpty())
        return picture;

    const DecompressorPtr decompressor = decompressorWithHeader(picture.data);
    if (!decompressor)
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
    if (picture.data.isEmpty() || newWidth < 1 || newHeight < 1 || qint64(newWidth) * newHeight > kMaxPicturePixels)
        return std::nullopt;
    try {
        const DecompressorPtr decompressor = decompressorWithHeader(picture.data);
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
        const bool adobeInverted = info.saw_Adobe_marker;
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
                const JSAMPLE* in = scanline.data() + offset;
                switch (kind) {
                case ScanlineKind::Rgb:
                    out[0] = in[0];
                    out[1] = in[1];
                    out[2] = in[2];
                    break;
                case ScanlineKind::GreyIndex: {
                    const JSAMPLE grey = info.colormap[0][in[0]];
                    out[0] = out[1] = out[2] = grey;
                    break;
                }
                case ScanlineKind::Cmyk: {
                    // Adobe writes CMYK inverted (0 is full ink); plain CMYK is turned into that
                    // form first. Each channel is then the ink's complement times black's.
                    const unsigned flip = adobeInverted ? 0 : 255;
                    const unsigned black = in[3] ^ flip;
                    out[0] = cmykChannelToRgb(in[0] ^ flip, black);
                    out[1] = cmykChannelToRgb(in[1] ^ flip, black);
                    out[2] = cmykChannelToRgb(in[2] ^ flip, black);
                    break;
                }
                }
                out += 3;
            }
        }
        return raster;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

} // namespace orvinet
