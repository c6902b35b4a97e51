/*
 * Makes JPEG files for tests, alters their bytes, and reads them back for comparison. Pixels come
 * from generator functions, pass through libjpeg with the requested settings, and may then be cut
 * short, given a false size, or given extra EXIF or ICC segments. Those edits rely on a small walk
 * over the marker segments rather than on libjpeg. Reading back uses the decompressor and
 * thumbnail helpers from imaging, so a fixture can be decoded whole, sampled down or described by
 * its header facts. Most helpers report trouble as a test failure and still return a value.
 */
#include "jpegfixtures.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>

#include <gtest/gtest.h>

#include <jpeglib.h>

#include "imaging/jpegcompressor.h"
#include "imaging/jpegdecompressor.h"
#include "imaging/thumbnailgeometry.h"

namespace orvinet::test {

namespace {

// Encodes `rows` (already in the form stored in the file) with the fixture's settings. Arms the
// trap and holds nothing with a destructor, like every function that calls into libjpeg.
bool compressFixture(
    Compressor* compressor, const Pixels* pixels, const std::uint8_t* rows, const JpegSettings* settings)
{
    // A libjpeg error jumps back to this point, where setjmp then returns non-zero. The jump is
    // valid only while this function is running, so the trap is armed afresh in each function that
    // calls libjpeg.
    if (setjmp(compressor->trap.jump))
        return false;
    jpeg_compress_struct& info = compressor->info;
    info.image_width = JDIMENSION(pixels->width);
    info.image_height = JDIMENSION(pixels->height);
    info.input_components = pixels->components;
    info.in_color_space = pixels->components == 1 ? JCS_GRAYSCALE : pixels->components == 3 ? JCS_RGB : JCS_CMYK;
    // Picks its defaults from in_color_space, so that must be set first. It also resets quality,
    // sampling, restart and coding mode, so every setting below has to come after it.
    jpeg_set_defaults(&info);
    if (pixels->components == 4) {
        // This call sets the Adobe marker flag itself, so the fixture's choice has to be written
        // after it.
        jpeg_set_colorspace(&info, JCS_CMYK);
        info.write_Adobe_marker = settings->adobeCmyk ? TRUE : FALSE;
    }
    jpeg_set_quality(&info, settings->quality, TRUE);
    // Only the first component gets the chosen factors and the others get 1 by 1, so lumaH = lumaV
    // = 2 gives 4:2:0 for a colour picture. A grey picture has nothing to subsample against and is
    // left alone.
    if (pixels->components > 1) {
        info.comp_info[0].h_samp_factor = settings->lumaH;
        info.comp_info[0].v_samp_factor = settings->lumaV;
        for (int component = 1; component < info.num_components; ++component)
            info.comp_info[component].h_samp_factor = info.comp_info[component].v_samp_factor = 1;
    }
    info.arith_code = settings->arithmetic ? TRUE : FALSE;
    // When a number of rows is given, libjpeg works out the interval from it, so restartMcus
    // counts only when restartRows is 0.
    info.restart_in_rows = settings->restartRows;
    if (settings->restartRows == 0)
        info.restart_interval = unsigned(settings->restartMcus);
    // The scan script depends on the number of components and the colour space, so it is made once
    // both are final.
    if (settings->progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    const std::size_t stride = std::size_t(pixels->width) * std::size_t(pixels->components);
    // jpeg_write_scanlines moves next_scanline on, which is what ends the loop. The const_cast is
    // needed because libjpeg's row type is not const, though compressing only reads the row.
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rows + std::size_t(info.next_scanline) * stride);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    return true;
}

// Fills the quantisation tables without compressing anything. The colour space and component count
// are set only because jpeg_set_defaults needs them.
bool setQuality(Compressor* compressor, int quality)
{
    if (setjmp(compressor->trap.jump))
        return false;
    compressor->info.in_color_space = JCS_RGB;
    compressor->info.input_components = 3;
    jpeg_set_defaults(&compressor->info);
    jpeg_set_quality(&compressor->info, quality, TRUE);
    return true;
}

// Offsets of the markers from SOI up to and including the first SOS: (code, offset of its 0xFF).
std::vector<std::pair<int, qsizetype>> markersUpToScan(const QByteArray& jpeg)
{
    std::vector<std::pair<int, qsizetype>> markers;
    const auto byteAt = [&jpeg](qsizetype at) { return at < jpeg.size() ? int(std::uint8_t(jpeg[at])) : -1; };
    // Starts behind the two bytes of SOI. The loop needs four readable bytes, the marker and its
    // length, so a file that ends earlier just ends the list.
    qsizetype at = 2;
    while (at + 3 < jpeg.size()) {
        // Bytes that are not a marker stop the walk; the list then lacks an SOS, which
        // scanDataStart checks for.
        if (byteAt(at) != 0xFF)
            break;
        const int code = byteAt(at + 1);
        markers.emplace_back(code, at);
        if (code == 0xDA)
            break;
        // The length counts its own two bytes but not the marker's two. A segment at 2 with length
        // 16 is followed by one at 2 + 2 + 16 = 20.
        at += 2 + (byteAt(at + 2) << 8 | byteAt(at + 3));
    }
    return markers;
}

qsizetype scanDataStart(const QByteArray& jpeg)
{
    const auto markers = markersUpToScan(jpeg);
    if (markers.empty() || markers.back().first != 0xDA)
        return -1;
    const qsizetype at = markers.back().second;
    // The compressed data begins right behind the SOS header: with three components its length is
    // 12, so the data starts 14 bytes after the marker. The result is -1 when the walk found no
    // SOS.
    return at + 2 + (std::uint8_t(jpeg[at + 2]) << 8 | std::uint8_t(jpeg[at + 3]));
}

} // namespace

// Calls the function once for each pixel, row by row from the top and left to right.
Pixels rgbPixels(int width, int height, const std::function<Rgb(int x, int y)>& colourAt)
{
    Pixels pixels { width, height, 3, {} };
    pixels.bytes.reserve(std::size_t(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgb colour = colourAt(x, y);
            pixels.bytes.insert(pixels.bytes.end(), { colour.r, colour.g, colour.b });
        }
    }
    return pixels;
}

Pixels greyPixels(int width, int height, const std::function<std::uint8_t(int x, int y)>& levelAt)
{
    Pixels pixels { width, height, 1, {} };
    pixels.bytes.reserve(std::size_t(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            pixels.bytes.push_back(levelAt(x, y));
    }
    return pixels;
}

Pixels cmykPixels(int width, int height, const std::function<std::array<std::uint8_t, 4>(int x, int y)>& inkAt)
{
    Pixels pixels { width, height, 4, {} };
    pixels.bytes.reserve(std::size_t(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto ink = inkAt(x, y);
            pixels.bytes.insert(pixels.bytes.end(), ink.begin(), ink.end());
        }
    }
    return pixels;
}

// Depends only on the position and the size, so the same arguments give the same picture each
// time. Red rises from left to right, green from top to bottom, and blue alternates in blocks of 5
// by 3 pixels, so a mirrored, turned or shifted result shows up.
Pixels texturedPixels(int width, int height)
{
    return rgbPixels(width, height, [width, height](int x, int y) {
        std::uint32_t hash = std::uint32_t(x) * 73856093u ^ std::uint32_t(y) * 19349663u;
        hash ^= hash >> 13;
        hash *= 0x5bd1e995u;
        hash ^= hash >> 15;
        // Ranges from -32 to 31. At x = 32 of 64, red is 127 plus the noise, so 95 to 158; near
        // the edges the sum can leave 0 to 255, hence the clamp.
        const int noise = int(hash & 63) - 32;
        const auto clamp = [](int value) { return std::uint8_t(std::clamp(value, 0, 255)); };
        return Rgb { clamp(x * 255 / width + noise), clamp(y * 255 / height - noise),
            clamp(128 + ((x / 5 + y / 3) % 2 ? 60 : -60) + noise / 2) };
    });
}

QByteArray encodeJpeg(const Pixels& pixels, const JpegSettings& settings)
{
    // Works on a copy, as Adobe CMYK is stored inverted: an ink of 0 goes into the file as 255.
    // Without adobeCmyk the inks are stored as given.
    std::vector<std::uint8_t> stored = pixels.bytes;
    if (pixels.components == 4 && settings.adobeCmyk) {
        for (std::uint8_t& value : stored)
            value = std::uint8_t(255 - value);
    }
    const CompressorPtr compressor(openCompressor());
    if (!compressor || !compressFixture(compressor.get(), &pixels, stored.data(), &settings)) {
        ADD_FAILURE() << "libjpeg cannot encode the fixture: " << (compressor ? compressor->trap.message : "");
        return QByteArray();
    }
    // Copies the bytes out while the compressor is still alive.
    return QByteArray(reinterpret_cast<const char*>(compressor->output), qsizetype(compressor->outputSize));
}

QByteArray cutShortAfterScanStart(const QByteArray& jpeg, double fraction)
{
    const qsizetype start = scanDataStart(jpeg);
    if (start < 0) {
        ADD_FAILURE() << "the fixture has no scan";
        return jpeg;
    }
    // Leaves the two bytes of the closing EOI out of the count. With 10000 bytes and data from
    // 600, there are 9398 bytes of data, and a fraction of 0.5 keeps 600 + 4699 = 5299 bytes. A
    // fraction of 0 keeps just the headers, and 1 drops only the EOI.
    const qsizetype dataLength = jpeg.size() - 2 - start;
    return jpeg.left(start + qsizetype(double(dataLength) * fraction));
}

// Changes only the numbers in the frame header. The compressed data still describes the original
// size, so the two disagree on purpose.
QByteArray withClaimedSize(const QByteArray& jpeg, int width, int height)
{
    QByteArray patched = jpeg;
    for (const auto& [code, at] : markersUpToScan(jpeg)) {
        // Frame headers use the codes 0xC0 to 0xCF, except for 0xC4 (Huffman tables), 0xC8
        // (reserved) and 0xCC (arithmetic conditioning).
        const bool frameHeader = code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC;
        if (frameHeader) {
            // The height follows the marker, the length and one byte of sample precision, and the
            // width comes after it, both high byte first. A width of 300 is written as 0x01, 0x2C.
            patched[at + 5] = char(height >> 8);
            patched[at + 6] = char(height & 0xFF);
            patched[at + 7] = char(width >> 8);
            patched[at + 8] = char(width & 0xFF);
            return patched;
        }
    }
    ADD_FAILURE() << "the fixture has no frame header";
    return patched;
}

QByteArray withApp1(const QByteArray& jpeg, const QByteArray& payload)
{
    // The two length bytes count themselves, which leaves at most 65533 bytes for the payload.
    const qsizetype length = payload.size() + 2;
    Q_ASSERT(length <= 0xFFFF);
    QByteArray segment;
    segment.append(char(0xFF)).append(char(0xE1)).append(char(length >> 8)).append(char(length & 0xFF));
    segment.append(payload);
    // Goes in directly behind SOI, ahead of every segment the file already had.
    return jpeg.left(2) + segment + jpeg.mid(2);
}

QByteArray withApp2(const QByteArray& jpeg, const std::vector<QByteArray>& payloads)
{
    QByteArray segments;
    // The segments keep the order of the vector, so a test can also pass ICC parts out of order,
    // repeated or incomplete.
    for (const QByteArray& payload : payloads) {
        const qsizetype length = payload.size() + 2;
        Q_ASSERT(length <= 0xFFFF);
        segments.append(char(0xFF)).append(char(0xE2)).append(char(length >> 8)).append(char(length & 0xFF));
        segments.append(payload);
    }
    return jpeg.left(2) + segments + jpeg.mid(2);
}

QByteArray iccPayload(int sequence, int count, const QByteArray& part)
{
    // The length of 12 takes in the zero byte that ends the identifier. The part's number and the
    // number of parts follow in one byte each, so neither can go above 255.
    QByteArray payload("ICC_PROFILE", 12);
    payload.append(char(sequence)).append(char(count)).append(part);
    return payload;
}

std::vector<QByteArray> iccPayloads(const QByteArray& profile, qsizetype partSize)
{
    // Rounds up: 1000 bytes in parts of 400 make 3 parts, of 400, 400 and 200 bytes. An empty
    // profile makes none. The parts are numbered from 1, and partSize must be greater than 0.
    const int count = int((profile.size() + partSize - 1) / partSize);
    std::vector<QByteArray> payloads;
    for (int i = 0; i < count; ++i)
        payloads.push_back(iccPayload(i + 1, count, profile.mid(i * partSize, partSize)));
    return payloads;
}

QByteArray exifBlock(TiffByteOrder order, quint32 firstDirectory, const std::vector<TiffDirectory>& directories)
{
    QByteArray tiff;
    // Writes at an offset counted from the start of the TIFF header and fills any gap with zeros.
    // Directories can therefore come in any order or lie apart, and where they overlap the later
    // write wins.
    const auto put = [&](qsizetype at, quint32 value, int bytes) {
        if (tiff.size() < at + bytes)
            tiff.resize(at + bytes, '\0');
        for (int i = 0; i < bytes; ++i) {
            // Intel puts the low byte first and Motorola the high byte: 0x0112 becomes 12 01 or 01
            // 12.
            const int shift = order == TiffByteOrder::Intel ? 8 * i : 8 * (bytes - 1 - i);
            tiff[at + i] = char((value >> shift) & 0xFF);
        }
    };
    tiff.append(order == TiffByteOrder::Intel ? "II" : "MM");
    put(2, 42, 2);
    put(4, firstDirectory, 4);
    for (const TiffDirectory& directory : directories) {
        qsizetype at = directory.offset;
        // A claimedCount other than 0 replaces the true number, so a directory can announce more
        // or fewer entries than it has.
        put(at, directory.claimedCount ? directory.claimedCount : quint32(directory.entries.size()), 2);
        at += 2;
        for (const TiffEntry& entry : directory.entries) {
            put(at, entry.tag, 2);
            put(at + 2, entry.type, 2);
            put(at + 4, entry.count, 4);
            // A SHORT sits in the first two bytes of the four-byte value field. In Motorola order
            // 6 has to be 00 06 00 00; written as four bytes it would be 00 00 00 06 and read back
            // as 0.
            if (entry.type == 3) {
                put(at + 8, entry.value, 2);
                put(at + 10, 0, 2);
            } else {
                put(at + 8, entry.value, 4);
            }
            at += 12;
        }
        // The link to the next directory follows the entries really written, whatever count was
        // claimed. With one entry at directory offset 8, the entry is at 10 and the link at 22.
        put(at, directory.next, 4);
    }
    // The explicit length keeps the two zero bytes of the prefix. They come before the TIFF header
    // and do not count in its offsets.
    return QByteArray("Exif\0\0", 6) + tiff;
}

QByteArray orientationExif(int value, TiffByteOrder order)
{
    // The only directory starts at 8, right behind the eight-byte TIFF header, and its one entry
    // is a single SHORT.
    return exifBlock(order, 8, { TiffDirectory { 8, { TiffEntry { kOrientationTag, 3, 1, quint32(value) } } } });
}

Raster decodeWholePicture(const QByteArray& jpeg)
{
    const DecompressorPtr decompressor = decompressorWithHeader(jpeg);
    if (!decompressor) {
        ADD_FAILURE() << "libjpeg cannot read the header";
        return Raster();
    }
    jpeg_decompress_struct& info = decompressor->info;
    // The output format has to be chosen before decompression starts; the output size and
    // component count are read only after that. The kind returned tells pixelToRgb how to read
    // each sample group.
    const ScanlineKind kind = chooseOutput(info);
    if (!startDecompress(decompressor.get())) {
        ADD_FAILURE() << "libjpeg cannot start: " << decompressor->trap.message;
        return Raster();
    }
    Raster whole;
    whole.width = int(info.output_width);
    whole.height = int(info.output_height);
    whole.rgb.resize(std::size_t(whole.width) * whole.height * 3);
    std::vector<JSAMPLE> scanline(std::size_t(whole.width) * info.output_components);
    for (int y = 0; y < whole.height; ++y) {
        // One unreadable row gives up the whole picture, so a test never compares against a
        // half-filled raster.
        if (!readScanline(decompressor.get(), scanline.data())) {
            ADD_FAILURE() << "libjpeg cannot read row " << y << ": " << decompressor->trap.message;
            return Raster();
        }
        for (int x = 0; x < whole.width; ++x)
            pixelToRgb(kind, info, scanline.data() + std::size_t(x) * info.output_components, whole.row(y) + x * 3);
    }
    return whole;
}

// Picks one source pixel for each thumbnail pixel without averaging, using nearestSourceIndex from
// the thumbnail geometry. The result is what a full decode followed by that sampling gives.
Raster sampledThumbnail(const Raster& whole, int newWidth, int newHeight)
{
    Raster thumbnail;
    thumbnail.width = newWidth;
    thumbnail.height = newHeight;
    thumbnail.rgb.resize(std::size_t(newWidth) * newHeight * 3);
    for (int y = 0; y < newHeight; ++y) {
        const int sourceY = nearestSourceIndex(y, whole.height, newHeight);
        for (int x = 0; x < newWidth; ++x) {
            const int sourceX = nearestSourceIndex(x, whole.width, newWidth);
            std::copy_n(whole.row(sourceY) + sourceX * 3, 3, thumbnail.row(y) + x * 3);
        }
    }
    return thumbnail;
}

// Lists the markers before libjpeg sees the data, so they are there even if the header cannot be
// read. In that case valid is not set to true and no test failure is recorded, which lets a test
// inspect broken files.
JpegFacts inspectJpeg(const QByteArray& jpeg)
{
    JpegFacts facts;
    for (const auto& marker : markersUpToScan(jpeg))
        facts.markers.append(marker.first);
    const DecompressorPtr decompressor = decompressorWithHeader(jpeg);
    if (!decompressor)
        return facts;
    const jpeg_decompress_struct& info = decompressor->info;
    facts.valid = true;
    facts.width = int(info.image_width);
    facts.height = int(info.image_height);
    facts.components = info.num_components;
    facts.colorSpace = int(info.jpeg_color_space);
    facts.sawJfif = info.saw_JFIF_marker;
    facts.progressive = info.progressive_mode;
    facts.arithmetic = info.arith_code;
    facts.restartInterval = int(info.restart_interval);
    for (int component = 0; component < info.num_components; ++component)
        facts.sampling.emplace_back(info.comp_info[component].h_samp_factor, info.comp_info[component].v_samp_factor);
    // Empty table slots are skipped, so a position in quantTables equals the slot number only when
    // there is no gap before it.
    for (const JQUANT_TBL* table : info.quant_tbl_ptrs) {
        if (table)
            facts.quantTables.emplace_back(std::begin(table->quantval), std::end(table->quantval));
    }
    return facts;
}

std::vector<std::vector<unsigned>> libjpegQuantTables(int quality)
{
    std::vector<std::vector<unsigned>> tables;
    const CompressorPtr compressor(openCompressor());
    if (!compressor || !setQuality(compressor.get(), quality)) {
        ADD_FAILURE() << "libjpeg cannot set the quality";
        return tables;
    }
    // Collected in the same way as in inspectJpeg, so the two lists can be compared directly to
    // find out whether a file was written at this quality.
    for (const JQUANT_TBL* table : compressor->info.quant_tbl_ptrs) {
        if (table)
            tables.emplace_back(std::begin(table->quantval), std::end(table->quantval));
    }
    return tables;
}

} // namespace orvinet::test
