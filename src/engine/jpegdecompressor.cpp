#include "engine/jpegdecompressor.h"

#include <csetjmp>
#include <cstdlib>

#include "engine/jpegdecoder.h"

namespace orvinet {

namespace {

// setjmp lives in a function of its own whose only local is its argument, so nothing the
// optimiser keeps in a register can be lost when a fatal error jumps back.
bool startDecompressor(Decompressor* const decompressor, const QByteArray& data)
{
    if (setjmp(decompressor->trap.jump))
        return false;
    jpeg_create_decompress(&decompressor->info);
    decompressor->info.mem->max_memory_to_use = kMaxDecoderMemory;
    jpeg_mem_src(&decompressor->info, reinterpret_cast<const unsigned char*>(data.constData()),
        static_cast<unsigned long>(data.size()));
    return true;
}

} // namespace

Decompressor* openDecompressor(const QByteArray& data)
{
    auto* decompressor = static_cast<Decompressor*>(std::calloc(1, sizeof(Decompressor)));
    if (!decompressor)
        return nullptr;
    decompressor->info.err = installErrorTrap(decompressor->trap);
    if (!startDecompressor(decompressor, data)) {
        jpeg_destroy_decompress(&decompressor->info);
        std::free(decompressor);
        return nullptr;
    }
    return decompressor;
}

void closeDecompressor(Decompressor* decompressor)
{
    if (!decompressor)
        return;
    jpeg_destroy_decompress(&decompressor->info);
    std::free(decompressor);
}

namespace {

bool readHeader(Decompressor* decompressor)
{
    if (setjmp(decompressor->trap.jump))
        return false;
    return jpeg_read_header(&decompressor->info, TRUE) == JPEG_HEADER_OK;
}

} // namespace

DecompressorPtr decompressorWithHeader(const QByteArray& data)
{
    DecompressorPtr decompressor(openDecompressor(data));
    if (!decompressor || !readHeader(decompressor.get()))
        return nullptr;
    return decompressor;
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

ScanlineKind chooseOutput(jpeg_decompress_struct& info)
{
    // libjpeg's defaults, set here so that a library built with other defaults draws the same.
    info.scale_num = 1;
    info.scale_denom = 1;
    info.dct_method = JDCT_ISLOW;
    info.do_fancy_upsampling = TRUE;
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

} // namespace orvinet
