#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <stop_token>

#include <QByteArray>
#include <QtGlobal>

#include <jpeglib.h>

#include "imaging/jpegerrortrap.h"
#include "imaging/picturefault.h"

namespace orvinet {

class PictureFile;
class SampledBlocks;

// All libjpeg state of one decode, made by openDecompressor and ended by closeDecompressor (use
// DecompressorPtr). The functions below that call into libjpeg arm the trap themselves, so a fatal
// error comes back as a plain false and C++ code around them stays in charge. The data or the
// file must outlive the decompressor.
struct Decompressor
{
    jpeg_decompress_struct info;
    JpegErrorTrap trap;
    jpeg_progress_mgr progress;
    qint64 dataSize; // bytes of the whole file
    int countedScans; // scans whose blocks are in blockPasses
    qint64 blockPasses; // blocks decoded so far, a block counting once for each scan it is in
    const std::stop_token* stop; // when set, a stop asked for ends the decoding as a fatal error
    SampledBlocks* sampledBlocks; // set while only the blocks a thumbnail samples are transformed
};

// Over bytes held in memory, or over a file read as a stream from where it stands.
Decompressor* openDecompressor(const QByteArray& data);
Decompressor* openDecompressor(PictureFile& file);
void closeDecompressor(Decompressor* decompressor);

struct CloseDecompressor
{
    void operator()(Decompressor* decompressor) const { closeDecompressor(decompressor); }
};
using DecompressorPtr = std::unique_ptr<Decompressor, CloseDecompressor>;

// The segments the header read keeps in info.marker_list, as flags.
enum class SavedSegments : unsigned {
    None = 0,
    App1 = 1, // where EXIF blocks are
    App2 = 2, // where ICC profiles are
};
constexpr SavedSegments operator|(SavedSegments a, SavedSegments b)
{
    return SavedSegments(unsigned(a) | unsigned(b));
}
constexpr bool saves(SavedSegments saved, SavedSegments segment)
{
    return (unsigned(saved) & unsigned(segment)) != 0;
}

// A decompressor over data whose header has been read; null when that fails, with why in `fault`
// when it is given.
DecompressorPtr decompressorWithHeader(
    const QByteArray& data, SavedSegments saved = SavedSegments::None, PictureFault* fault = nullptr);
DecompressorPtr decompressorWithHeader(
    PictureFile& file, SavedSegments saved = SavedSegments::None, PictureFault* fault = nullptr);

// Why the decoding failed, once one of the calls below has returned a failure: by libjpeg's error
// and what the decompressor met before it. A stop asked for is not told apart here.
PictureFault decodingFault(const Decompressor& decompressor);

// The largest picture, in pixels, that is rendered (16384 x 16384). Its full-size raster alone
// would be 800 MB; larger headers come from damaged or hostile files, and decoding them (even as
// grey, from no data) would take minutes, so they are draw failures.
inline constexpr qint64 kMaxPicturePixels = qint64(1) << 28;

// What libjpeg may allocate for one picture: a progressive or multi-scan file keeps all its
// coefficients (2 bytes a sample). Beyond it libjpeg fails, which is a draw failure.
inline constexpr long kMaxDecoderMemory = 1L << 30;

// The most scans a file may have. Each scan of a progressive file passes over every block of the
// components it holds, even when it holds no data, so a small file of thousands of empty scans
// would cost minutes. Photographs have about ten.
inline constexpr int kMaxScans = 100;

// The most block passes a file may cost: kFreeBlockPasses, or kBlockPassesPerByte for each byte
// of the file if that is more. A photograph needs a pass over each block for about every three
// bytes it has (a cut-short one too, as the scans it lacks cost nothing), and the free passes
// cover eight whole scans of any picture within kFreeCoefficientBytes; a file of a few kilobytes
// whose scans are empty passes over millions of blocks without a byte of data for them.
inline constexpr qint64 kFreeBlockPasses = qint64(8) << 20;
inline constexpr qint64 kBlockPassesPerByte = 8;

// A progressive or multi-scan file keeps a whole-picture coefficient buffer of 128 bytes a
// block. Up to kFreeCoefficientBytes any file may have it, so a picture of up to 44 megapixels in
// 4:2:0 (22 in 4:4:4) decodes however short it is cut; beyond that the file must hold at least a
// byte for every block, or it is not decoded. A file of a few kilobytes that declares 16384 x
// 16384 would otherwise take most of a gigabyte and seconds of decoding to draw uniform grey.
inline constexpr qint64 kFreeCoefficientBytes = qint64(128) << 20;

// Starts the decompression; false for a fatal error or a coefficient buffer out of proportion
// with the data. From here on, more than kMaxScans scans or more block passes than the file
// allows end the decoding as a fatal error.
bool startDecompress(Decompressor* decompressor);
bool readScanline(Decompressor* decompressor, JSAMPROW row);
// Reads up to `count` rows; the number read, 0 on a fatal error.
JDIMENSION readScanlines(Decompressor* decompressor, JSAMPARRAY rows, JDIMENSION count);
bool skipScanlines(Decompressor* decompressor, JDIMENSION count);

// What one decoded scanline holds per pixel.
enum class ScanlineKind {
    Rgb, // three bytes
    GreyIndex, // one index into the 236-level grey palette
    Grey, // one grey level
    Cmyk, // four bytes
};

// Who turns a greyscale file's samples into the 236 dithered grey levels.
enum class GreyLevels {
    Library, // libjpeg's colour quantizer, as palette indices
    Caller, // nobody: the caller gets plain grey samples and dithers them itself (GreyDither)
};

// Chooses the output for the colour space of the file: RGB, 236 Floyd-Steinberg dithered grey
// levels for a greyscale file, CMYK for CMYK and YCCK files, and libjpeg's default decoding: full
// size, the accurate integer IDCT (JDCT_ISLOW), fancy upsampling.
ScanlineKind chooseOutput(jpeg_decompress_struct& info, GreyLevels greyLevels = GreyLevels::Library);

// After chooseOutput: decodes at the smallest of libjpeg's scales M/8 (M = 1..8) whose output is
// at least width by height pixels (as stored), full size when none is smaller; the output size is
// then in info.output_width and info.output_height. False on a libjpeg error.
bool scaleToCover(Decompressor* decompressor, int width, int height);

// One pixel of a scanline as three bytes of RGB.
inline void pixelToRgb(ScanlineKind kind, const jpeg_decompress_struct& info, const JSAMPLE* in, std::uint8_t* out)
{
    switch (kind) {
    case ScanlineKind::Rgb:
        out[0] = in[0];
        out[1] = in[1];
        out[2] = in[2];
        break;
    case ScanlineKind::GreyIndex:
        out[0] = out[1] = out[2] = info.colormap[0][in[0]];
        break;
    case ScanlineKind::Grey:
        out[0] = out[1] = out[2] = in[0];
        break;
    case ScanlineKind::Cmyk: {
        // Adobe's programs write CMYK inverted (0 is full ink) and mark the file; plain CMYK is
        // turned into that form first. Each channel is then the ink's complement times black's.
        const unsigned flip = info.saw_Adobe_marker ? 0 : 255;
        const unsigned black = in[3] ^ flip;
        for (int channel = 0; channel < 3; ++channel)
            out[channel] = std::uint8_t(((in[channel] ^ flip) * black + 127) / 255);
        break;
    }
    }
}

} // namespace orvinet
