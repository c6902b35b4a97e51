/*
 * Encodes packed RGB rows into a JPEG in memory through libjpeg. Opening ties the output buffer to
 * the compressor, and compressing fills it. A fatal libjpeg error jumps to the trap armed last and
 * comes out as null or false.
 */
#include "imaging/jpegcompressor.h"

#include <csetjmp>
#include <cstdlib>

namespace orvinet {

namespace {

// setjmp lives in a function of its own whose only local is its argument, so nothing the
// optimiser keeps in a register can be lost when a fatal error jumps back.
bool startCompressor(Compressor* const compressor)
{
    if (setjmp(compressor->trap.jump))
        return false;
    jpeg_create_compress(&compressor->info);
    jpeg_mem_dest(&compressor->info, &compressor->output, &compressor->outputSize);
    return true;
}

} // namespace

Compressor* openCompressor()
{
    // Zeroed, so that closing also works when creation fails early: libjpeg skips a null memory
    // manager.
    auto* compressor = static_cast<Compressor*>(std::calloc(1, sizeof(Compressor)));
    if (!compressor)
        return nullptr;
    compressor->info.err = installErrorTrap(compressor->trap);
    if (!startCompressor(compressor)) {
        closeCompressor(compressor);
        return nullptr;
    }
    return compressor;
}

void closeCompressor(Compressor* compressor)
{
    if (!compressor)
        return;
    jpeg_destroy_compress(&compressor->info);
    std::free(compressor->output);
    std::free(compressor);
}

bool compressPicture(Compressor* compressor, const std::uint8_t* rgb, int width, int height, int quality, JpegScans scans)
{
    // Armed again because the frame that startCompressor armed has returned, and jumping into it
    // would be undefined.
    if (setjmp(compressor->trap.jump))
        return false;
    jpeg_compress_struct& info = compressor->info;
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Needs in_color_space set first and resets the scan script, so progression comes after it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    if (scans == JpegScans::Progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    // Rows have no padding: at width 100, row 2 starts at byte 600.
    const std::size_t stride = std::size_t(width) * 3;
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb + std::size_t(info.next_scanline) * stride);
        jpeg_write_scanlines(&info, &row, 1);
    }
    // Only this sets the final output pointer and size.
    jpeg_finish_compress(&info);
    return true;
}

} // namespace orvinet
