#pragma once

#include <cstddef>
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
// A file with restart markers (in one scan, Huffman coded) is also read faster: the data of a
// restart interval that holds no such block is passed over to its closing marker without being
// decoded. The interval after it starts afresh from the marker, as it does in any decode, so it
// decodes to the same coefficients. Where the markers are out of order, everything is decoded.
//
// Only for colour output without dithering: the greyscale dithering carries each pixel's error
// into all that follow, so every block matters there.
class SampledBlocks
{
public:
    SampledBlocks() = default;
    SampledBlocks(const SampledBlocks&) = delete;
    SampledBlocks& operator=(const SampledBlocks&) = delete;
    // Gives the decompressor back what libjpeg had installed; a decode must not go on after.
    ~SampledBlocks();

    // `rows` and `columns` are the output pixels' rows and columns that are sampled, in any order
    // (at full scale). Call once, after startDecompress, before the first row is read. False (and
    // nothing changed) when the decompressor is not one this can work with.
    bool install(Decompressor* decompressor, std::span<const qint32> rows, std::span<const qint32> columns);

    // Restart intervals whose data was passed over so far.
    std::size_t intervalsPassedOver() const { return restarts_.passedOver; }

private:
    using InverseDct = void (*)(j_decompress_ptr, jpeg_component_info*, JCOEFPTR, JSAMPARRAY, JDIMENSION);
    using DecodeMcu = boolean (*)(j_decompress_ptr, JBLOCKROW*);
    using FillInput = boolean (*)(j_decompress_ptr);
    struct Component
    {
        InverseDct inverseDct = nullptr;
        std::vector<std::uint8_t> rows; // by block row, 1 where a sampled pixel reads it
        std::vector<std::uint8_t> columns; // by block column, likewise
        JDIMENSION iMcuRow = ~JDIMENSION(0); // the row of blocks the output rows below are for
        JSAMPARRAY firstRow = nullptr; // its first block row's output rows
    };
    // The restart intervals of the scan, while their data is passed over where it can be.
    struct Restarts
    {
        DecodeMcu decodeMcu = nullptr;
        std::vector<std::uint8_t> needed; // by interval, 1 where a block of it is transformed
        std::size_t mcus = 0; // MCUs the entropy decoder has been asked for so far
        std::size_t passedOver = 0;
        bool outOfOrder = false; // a marker was missing or misplaced: every interval is decoded
        // Bytes that stand in for the source until they are read: the marker that closes an
        // interval passed over, or the bytes read of one that could not be. The source's own
        // follow them.
        std::vector<JOCTET> standIn;
        FillInput fillInput = nullptr;
        const JOCTET* resumeAt = nullptr;
        std::size_t resumeBytes = 0;
    };
    bool installRestarts(jpeg_decompress_struct& info);
    void passOverInterval(j_decompress_ptr info, std::size_t interval);
    static void inverseDctOfSampled(
        j_decompress_ptr info, jpeg_component_info* component, JCOEFPTR coefficients, JSAMPARRAY out, JDIMENSION column);
    static boolean decodeMcuOfNeeded(j_decompress_ptr info, JBLOCKROW* blocks);
    static boolean resumeSource(j_decompress_ptr info);

    Decompressor* decompressor_ = nullptr;
    std::vector<Component> components_;
    Restarts restarts_;
};

} // namespace orvinet
