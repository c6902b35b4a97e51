#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

#include <jpeglib.h>

#include "imaging/jpegerrortrap.h"

namespace orvinet {

// All libjpeg state of one encode, made by openCompressor and ended by closeCompressor (use
// CompressorPtr), with the output buffer libjpeg grows with malloc. Functions that call into
// libjpeg arm the trap themselves and hold nothing with a destructor.
struct Compressor
{
    jpeg_compress_struct info;
    JpegErrorTrap trap;
    unsigned char* output;
    unsigned long outputSize;
};

Compressor* openCompressor();
void closeCompressor(Compressor* compressor);

struct CloseCompressor
{
    void operator()(Compressor* compressor) const { closeCompressor(compressor); }
};
using CompressorPtr = std::unique_ptr<Compressor, CloseCompressor>;

// Encodes rows of three bytes a pixel with libjpeg's defaults at `quality`, baseline tables
// forced: a JFIF file, YCbCr with 2x2 chroma subsampling, no restart markers and no other
// markers; sequential with the standard Huffman tables, or progressive (libjpeg's default scan
// script, Huffman tables made for the picture). False on a libjpeg error, its message in the trap.
enum class JpegScans { Baseline, Progressive };
bool compressPicture(Compressor* compressor, const std::uint8_t* rgb, int width, int height, int quality, JpegScans scans);

} // namespace orvinet
