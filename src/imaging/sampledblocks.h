#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <QtGlobal>

#include <jpeglib.h>

namespace orvinet {

struct Decompressor;

// A thumbnail samples a few rows and columns of the picture, yet libjpeg decodes whole rows of
// blocks to give it one row, and with fancy upsampling the row groups on either side too. Most of
// the inverse DCTs it does are for blocks no sampled pixel depends on. Installed on a started
// decompressor, this has libjpeg's own inverse DCT run only on the blocks that a sampled pixel
// reads, through the upsampling, and fills the others with mid grey: the sampled pixels come out
// exactly as a full decode gives them.
//
// Only for colour output without dithering: the greyscale dithering carries each pixel's error
// into all that follow, so every block matters there.
class SampledBlocks
{
public:
    // `rows` and `columns` are the output pixels' rows and columns that are sampled, in any order
    // (at full scale). Call after startDecompress, before the first row is read; the decompressor
    // must not outlive this object. False (and nothing changed) when the decompressor is not one
    // this can work with.
    bool install(Decompressor* decompressor, std::span<const qint32> rows, std::span<const qint32> columns);

private:
    using InverseDct = void (*)(j_decompress_ptr, jpeg_component_info*, JCOEFPTR, JSAMPARRAY, JDIMENSION);
    struct Component
    {
        InverseDct inverseDct = nullptr;
        std::vector<std::uint8_t> rows; // by block row, 1 where a sampled pixel reads it
        std::vector<std::uint8_t> columns; // by block column, likewise
        JDIMENSION iMcuRow = ~JDIMENSION(0); // the row of blocks the output rows below are for
        JSAMPARRAY firstRow = nullptr; // its first block row's output rows
    };
    static void inverseDctOfSampled(
        j_decompress_ptr info, jpeg_component_info* component, JCOEFPTR coefficients, JSAMPARRAY out, JDIMENSION column);

    std::vector<Component> components_;
};

} // namespace orvinet
