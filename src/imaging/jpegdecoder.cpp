#include "imaging/jpegdecoder.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <new>
#include <span>
#include <utility>
#include <vector>

#include <jpeglib.h>

#include "imaging/colourprofile.h"
#include "imaging/exiforientation.h"
#include "imaging/greydither.h"
#include "imaging/jpegdecompressor.h"
#include "imaging/resampler.h"
#include "imaging/sampledblocks.h"
#include "imaging/samplingplan.h"
#include "imaging/uprightraster.h"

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

// The orientation the first EXIF block among the saved APP1 segments records.
Orientation savedExifOrientation(const jpeg_decompress_struct& info)
{
    for (jpeg_saved_marker_ptr marker = info.marker_list; marker; marker = marker->next) {
        if (marker->marker != JPEG_APP0 + 1 || marker->data_length < 6 || std::memcmp(marker->data, "Exif\0\0", 6) != 0)
            continue;
        return exifOrientation(QByteArrayView(marker->data, qsizetype(marker->data_length)));
    }
    return Orientation::AsStored;
}

} // namespace

QByteArray savedColourProfile(const jpeg_decompress_struct& info)
{
    if (info.jpeg_color_space == JCS_GRAYSCALE)
        return {};
    std::vector<QByteArrayView> payloads;
    for (jpeg_saved_marker_ptr marker = info.marker_list; marker; marker = marker->next) {
        if (marker->marker == JPEG_APP0 + 2)
            payloads.emplace_back(marker->data, qsizetype(marker->data_length));
    }
    EmbeddedProfile profile = embeddedProfile(payloads);
    return profile.state == EmbeddedProfile::State::Whole ? std::move(profile.bytes) : QByteArray();
}

std::optional<LoadedPicture> loadPicture(
    const QString& path, OrientationReading orientation, ColourProfileReading profile, PictureFault* fault)
{
    const auto failed = [fault](PictureFault why) -> std::optional<LoadedPicture> {
        if (fault)
            *fault = why;
        return std::nullopt;
    };
    LoadedPicture picture;
    picture.file = PictureFile::open(path);
    if (!picture.file)
        return failed(errno == ENOENT || errno == ENOTDIR ? PictureFault::Missing : PictureFault::Unreadable);
    if (!picture.file->isRegular()) {
        // A pipe cannot be read a second time for the drawing: it is held in memory instead.
        try {
            if (!readWhole(picture.file->stream(), picture.data))
                return failed(PictureFault::Unreadable);
        } catch (const std::bad_alloc&) {
            return failed(PictureFault::NoMemory);
        }
        picture.file.reset();
        if (picture.data.isEmpty())
            return picture;
    } else if (picture.file->size() == 0) {
        return picture;
    }

    const SavedSegments saved
        = (orientation == OrientationReading::FromExif ? SavedSegments::App1 : SavedSegments::None)
        | (profile == ColourProfileReading::Keep ? SavedSegments::App2 : SavedSegments::None);
    PictureFault headerFault = PictureFault::None;
    const DecompressorPtr decompressor = picture.file ? decompressorWithHeader(*picture.file, saved, &headerFault)
                                                      : decompressorWithHeader(picture.data, saved, &headerFault);
    if (!decompressor)
        return failed(headerFault);
    if (picture.file && std::ferror(picture.file->stream()))
        return failed(PictureFault::Unreadable);
    picture.width = qint32(decompressor->info.image_width);
    picture.height = qint32(decompressor->info.image_height);
    if (orientation == OrientationReading::FromExif)
        picture.orientation = savedExifOrientation(decompressor->info);
    picture.cmyk = decompressor->info.jpeg_color_space == JCS_CMYK || decompressor->info.jpeg_color_space == JCS_YCCK;
    if (profile == ColourProfileReading::Keep) {
        try {
            picture.colourProfile = savedColourProfile(decompressor->info);
        } catch (const std::bad_alloc&) {
            // A profile there is no memory for is one that cannot be read.
        }
    }
    return picture;
}

std::optional<Raster> renderThumbnail(
    const LoadedPicture& picture, qint32 newWidth, qint32 newHeight, std::stop_token stop, PictureFault* fault)
{
    return renderThumbnail(picture, newWidth, newHeight, RowReading::SkipUnusedRows, std::move(stop), fault);
}

namespace {

// The stored column each pixel along a line takes, as byte offsets into a decoded row.
std::vector<std::size_t> sampledColumns(const SamplingPlan& plan, std::size_t pixelSize)
{
    std::vector<std::size_t> offsets;
    offsets.reserve(plan.storedColumns.size());
    for (const qint32 column : plan.storedColumns)
        offsets.push_back(std::size_t(column) * pixelSize);
    return offsets;
}

// One decoded stored row into the thumbnail line the plan gives it: a row of the thumbnail, or a
// column of it for a picture turned a quarter.
void sampleLine(ScanlineKind kind, const jpeg_decompress_struct& info, const JSAMPLE* source,
    const std::vector<std::size_t>& columns, bool lineIsColumn, qint32 thumbnailLine, Raster& raster)
{
    std::uint8_t* out = lineIsColumn ? raster.row(0) + std::size_t(thumbnailLine) * 3 : raster.row(thumbnailLine);
    const std::size_t step = lineIsColumn ? std::size_t(raster.width) * 3 : 3;
    for (const std::size_t offset : columns) {
        pixelToRgb(kind, info, source + offset, out);
        out += step;
    }
    if (raster.inks.empty())
        return;
    // The inks in Adobe's form whatever the file's, as pixelToRgb takes them.
    const std::size_t width = std::size_t(raster.width);
    std::uint8_t* inks
        = raster.inks.data() + (lineIsColumn ? std::size_t(thumbnailLine) : std::size_t(thumbnailLine) * width) * 4;
    const std::size_t inkStep = lineIsColumn ? width * 4 : 4;
    const std::uint8_t flip = info.saw_Adobe_marker ? 0 : 255;
    for (const std::size_t offset : columns) {
        for (int channel = 0; channel < 4; ++channel)
            inks[channel] = std::uint8_t(source[offset + std::size_t(channel)] ^ flip);
        inks += inkStep;
    }
}

// One thumbnail being sampled from the decode: its plan, the byte offsets of its columns in a
// decoded row, and its raster.
struct SamplingTarget
{
    SamplingPlan plan;
    std::vector<std::size_t> columns;
    Raster raster;
};

// Every line of every target, in the order a decoder meets the stored rows; lines of one target
// keep their plan's order.
struct MergedLine
{
    qint32 storedRow = 0;
    std::size_t target = 0;
    qint32 thumbnailLine = 0;
};

std::vector<MergedLine> mergedLines(const std::vector<SamplingTarget>& targets)
{
    std::vector<MergedLine> lines;
    for (std::size_t t = 0; t < targets.size(); ++t) {
        for (const SamplingPlan::Line& line : targets[t].plan.lines)
            lines.push_back({ line.storedRow, t, line.thumbnailLine });
    }
    std::stable_sort(
        lines.begin(), lines.end(), [](const MergedLine& a, const MergedLine& b) { return a.storedRow < b.storedRow; });
    return lines;
}

void sampleInto(ScanlineKind kind, const jpeg_decompress_struct& info, const JSAMPLE* source, const MergedLine& line,
    std::vector<SamplingTarget>& targets)
{
    SamplingTarget& target = targets[line.target];
    sampleLine(kind, info, source, target.columns, target.plan.linesAreColumns, line.thumbnailLine, target.raster);
}

// A greyscale picture: every row up to the last one shown is decoded and dithered, since the
// dithering carries each row's error into the next. Rows are read a block at a time.
bool renderGreyRows(Decompressor* decompressor, const std::vector<MergedLine>& lines,
    std::vector<SamplingTarget>& targets, const std::stop_token& stop)
{
    jpeg_decompress_struct& info = decompressor->info;
    const qint32 width = qint32(info.output_width);
    constexpr JDIMENSION kBlockRows = 16;
    std::vector<JSAMPLE> block(std::size_t(width) * kBlockRows);
    JSAMPROW rows[kBlockRows];
    for (JDIMENSION i = 0; i < kBlockRows; ++i)
        rows[i] = block.data() + std::size_t(width) * i;
    GreyDither dither(width);

    const JDIMENSION lastWanted = JDIMENSION(lines.back().storedRow);
    std::size_t next = 0;
    while (next < lines.size()) {
        if (stop.stop_requested())
            return false;
        const JDIMENSION first = info.output_scanline;
        const JDIMENSION wanted = std::min<JDIMENSION>(kBlockRows, lastWanted + 1 - first);
        const JDIMENSION read = readScanlines(decompressor, rows, wanted);
        if (read == 0)
            return false;
        for (JDIMENSION i = 0; i < read; ++i) {
            dither.ditherRow(rows[i]);
            const qint32 sourceRow = qint32(first + i);
            for (; next < lines.size() && lines[next].storedRow == sourceRow; ++next)
                sampleInto(ScanlineKind::Grey, info, rows[i], lines[next], targets);
        }
    }
    return true;
}

// What every rendering checks before it decodes: data to decode, sizes it can make, and a
// decompressor over the picture's header, armed with the stop, for a picture not too large.
// Null when any of that fails, with `fault` saying why: a draw failure.
DecompressorPtr openForRendering(
    const LoadedPicture& picture, std::span<const QSize> sizes, const std::stop_token& stop, PictureFault& fault)
{
    const auto failed = [&fault](PictureFault why) -> DecompressorPtr {
        fault = why;
        return nullptr;
    };
    const bool hasData = picture.file ? picture.file->size() > 0 : !picture.data.isEmpty();
    if (!hasData)
        return failed(PictureFault::Empty);
    if (sizes.empty())
        return failed(PictureFault::NoBox);
    for (const QSize size : sizes) {
        if (size.width() < 1 || size.height() < 1)
            return failed(PictureFault::NoBox);
        if (qint64(size.width()) * size.height() > kMaxPicturePixels)
            return failed(PictureFault::TooLarge);
    }
    if (picture.file && !picture.file->rewind())
        return failed(PictureFault::Unreadable);
    PictureFault headerFault = PictureFault::None;
    DecompressorPtr decompressor = picture.file
        ? decompressorWithHeader(*picture.file, SavedSegments::None, &headerFault)
        : decompressorWithHeader(picture.data, SavedSegments::None, &headerFault);
    if (!decompressor)
        return failed(headerFault);
    if (qint64(decompressor->info.image_width) * qint64(decompressor->info.image_height) > kMaxPicturePixels)
        return failed(PictureFault::TooLarge);
    if (stop.stop_possible())
        decompressor->stop = &stop;
    return decompressor;
}

// Renders the thumbnails and sets `fault`: why it failed, or the damage it was drawn through.
std::optional<std::vector<Raster>> renderThumbnails(const LoadedPicture& picture, std::span<const QSize> sizes,
    RowReading reading, const std::stop_token& stop, PictureFault& fault)
{
    const auto failed = [&fault](PictureFault why) -> std::optional<std::vector<Raster>> {
        fault = why;
        return std::nullopt;
    };
    fault = PictureFault::None;
    try {
        const DecompressorPtr decompressor = openForRendering(picture, sizes, stop, fault);
        if (!decompressor)
            return std::nullopt;
        jpeg_decompress_struct& info = decompressor->info;
        // A read error ends the stream like a file cut short; it is a failure all the same.
        const auto readError = [&] { return picture.file && std::ferror(picture.file->stream()); };
        const auto decodingFailed
            = [&] { return failed(readError() ? PictureFault::Unreadable : decodingFault(*decompressor)); };
        // The reference reading lets libjpeg dither greyscale itself; the own dithering is
        // checked against it.
        const ScanlineKind kind
            = chooseOutput(info, reading == RowReading::DecodeEveryRow ? GreyLevels::Library : GreyLevels::Caller);
        if (!startDecompress(decompressor.get()))
            return decodingFailed();

        const std::size_t pixelSize = kind == ScanlineKind::Grey ? 1 : std::size_t(info.output_components);
        std::vector<SamplingTarget> targets(sizes.size());
        for (std::size_t t = 0; t < sizes.size(); ++t) {
            SamplingTarget& target = targets[t];
            target.raster.width = sizes[t].width();
            target.raster.height = sizes[t].height();
            target.raster.rgb.resize(std::size_t(sizes[t].width()) * std::size_t(sizes[t].height()) * 3);
            if (kind == ScanlineKind::Cmyk && !picture.colourProfile.isEmpty())
                target.raster.inks.resize(std::size_t(sizes[t].width()) * std::size_t(sizes[t].height()) * 4);
            target.plan = planSampling(qint32(info.output_width), qint32(info.output_height), picture.orientation,
                sizes[t].width(), sizes[t].height());
            target.columns = sampledColumns(target.plan, pixelSize);
        }
        const std::vector<MergedLine> lines = mergedLines(targets);
        // The rows shown are drawn; a file that ended before the last of them is drawn with
        // libjpeg's grey for the rows it lacked, and says so.
        const auto rasters = [&] {
            if (decompressor->trap.endedEarly)
                fault = PictureFault::CutShort;
            std::vector<Raster> out;
            for (SamplingTarget& target : targets)
                out.push_back(std::move(target.raster));
            return std::optional(std::move(out));
        };
        if (kind == ScanlineKind::Grey) {
            if (!renderGreyRows(decompressor.get(), lines, targets, stop) || readError())
                return decodingFailed();
            return rasters();
        }

        std::vector<JSAMPLE> scanline(std::size_t(info.output_width) * pixelSize);
        const bool maySkip = reading == RowReading::SkipUnusedRows && skippingKeepsRows(info);
        SampledBlocks sampledBlocks;
        if (maySkip) {
            std::vector<qint32> rows;
            std::vector<qint32> columns;
            rows.reserve(lines.size());
            for (const MergedLine& line : lines)
                rows.push_back(line.storedRow);
            for (const SamplingTarget& target : targets)
                columns.insert(columns.end(), target.plan.storedColumns.begin(), target.plan.storedColumns.end());
            sampledBlocks.install(decompressor.get(), rows, columns);
        }
        for (const MergedLine& line : lines) {
            if (stop.stop_requested())
                return decodingFailed();
            const JDIMENSION sourceRow = JDIMENSION(line.storedRow);
            // Stored rows only move down; an enlarged picture, or a second thumbnail, shows the row
            // already held again.
            if (sourceRow >= info.output_scanline) {
                if (!advanceTo(decompressor.get(), sourceRow, maySkip, scanline.data())
                    || !readScanline(decompressor.get(), scanline.data()))
                    return decodingFailed();
            }
            sampleInto(kind, info, scanline.data(), line, targets);
        }
        if (readError())
            return decodingFailed();
        return rasters();
    } catch (const std::bad_alloc&) {
        return failed(PictureFault::NoMemory);
    }
}

} // namespace

std::optional<std::vector<Raster>> renderResampled(
    const LoadedPicture& picture, std::span<const QSize> sizes, std::stop_token stop, PictureFault* fault)
{
    PictureFault found = PictureFault::None;
    const auto failed = [&](PictureFault why) -> std::optional<std::vector<Raster>> {
        if (fault)
            *fault = why;
        return std::nullopt;
    };
    // Scaled as stored, turned once small.
    const bool turned = swapsSides(picture.orientation);
    std::vector<QSize> stored;
    QSize largest(1, 1);
    for (const QSize size : sizes) {
        stored.push_back(turned ? size.transposed() : size);
        largest = largest.expandedTo(stored.back());
    }
    try {
        const DecompressorPtr decompressor = openForRendering(picture, sizes, stop, found);
        if (!decompressor)
            return failed(found);
        jpeg_decompress_struct& info = decompressor->info;
        const auto readError = [&] { return picture.file && std::ferror(picture.file->stream()); };
        const auto decodingFailed
            = [&] { return failed(readError() ? PictureFault::Unreadable : decodingFault(*decompressor)); };
        // Grey as it is, not dithered: the filter makes levels of its own between them anyway.
        const ScanlineKind kind = chooseOutput(info, GreyLevels::Caller);
        if (!scaleToCover(decompressor.get(), largest.width(), largest.height())
            || !startDecompress(decompressor.get()))
            return decodingFailed();

        const int width = int(info.output_width);
        const int height = int(info.output_height);
        std::vector<Resampler> resamplers;
        resamplers.reserve(stored.size());
        for (const QSize size : stored)
            resamplers.emplace_back(width, height, size.width(), size.height());
        const std::size_t pixelSize = kind == ScanlineKind::Grey ? 1 : std::size_t(info.output_components);
        constexpr JDIMENSION kBlockRows = 16;
        std::vector<JSAMPLE> block(std::size_t(width) * pixelSize * kBlockRows);
        JSAMPROW rows[kBlockRows];
        for (JDIMENSION i = 0; i < kBlockRows; ++i)
            rows[i] = block.data() + std::size_t(width) * pixelSize * i;
        std::vector<std::uint8_t> rgb(std::size_t(width) * 3);
        while (info.output_scanline < info.output_height) {
            if (stop.stop_requested())
                return decodingFailed();
            const JDIMENSION read = readScanlines(
                decompressor.get(), rows, std::min(kBlockRows, info.output_height - info.output_scanline));
            if (read == 0)
                return decodingFailed();
            for (JDIMENSION r = 0; r < read; ++r) {
                const std::uint8_t* row = rows[r];
                if (kind != ScanlineKind::Rgb) {
                    for (int x = 0; x < width; ++x)
                        pixelToRgb(kind, info, rows[r] + std::size_t(x) * pixelSize, rgb.data() + std::size_t(x) * 3);
                    row = rgb.data();
                }
                for (Resampler& resampler : resamplers)
                    resampler.addRow(row);
            }
        }
        if (readError())
            return decodingFailed();
        std::vector<Raster> out;
        for (Resampler& resampler : resamplers)
            out.push_back(uprightRaster(resampler.take(), picture.orientation));
        if (fault)
            *fault = decompressor->trap.endedEarly ? PictureFault::CutShort : PictureFault::None;
        return out;
    } catch (const std::bad_alloc&) {
        return failed(PictureFault::NoMemory);
    }
}

std::optional<Raster> renderThumbnail(const LoadedPicture& picture, qint32 newWidth, qint32 newHeight,
    RowReading reading, std::stop_token stop, PictureFault* fault)
{
    const QSize size(newWidth, newHeight);
    PictureFault found = PictureFault::None;
    std::optional<std::vector<Raster>> rasters
        = renderThumbnails(picture, std::span<const QSize>(&size, 1), reading, stop, found);
    if (fault)
        *fault = found;
    if (!rasters)
        return std::nullopt;
    return std::move(rasters->front());
}

std::optional<std::pair<Raster, Raster>> renderThumbnailPair(
    const LoadedPicture& picture, QSize size, QSize secondSize, std::stop_token stop, PictureFault* fault)
{
    const QSize sizes[] = { size, secondSize };
    PictureFault found = PictureFault::None;
    std::optional<std::vector<Raster>> rasters
        = renderThumbnails(picture, sizes, RowReading::SkipUnusedRows, stop, found);
    if (fault)
        *fault = found;
    if (!rasters)
        return std::nullopt;
    return std::pair(std::move((*rasters)[0]), std::move((*rasters)[1]));
}

} // namespace orvinet
