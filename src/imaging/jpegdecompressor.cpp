#include "imaging/jpegdecompressor.h"

#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <type_traits>
#include <cstdlib>

#include <jerror.h>

#include "imaging/picturefile.h"

namespace orvinet {

namespace {

// A libjpeg data source over a file read as a stream, a buffer at a time.
struct StreamSource
{
    jpeg_source_mgr manager; // first, so the source manager is where the struct begins
    std::FILE* file;
    JOCTET buffer[64 * 1024];
};

void initStream(j_decompress_ptr) { }

// Fills the buffer from the file; false when the file has ended and an end marker stands in for
// the rest.
bool refill(j_decompress_ptr info)
{
    auto* source = reinterpret_cast<StreamSource*>(info->src);
    std::size_t count = std::fread(source->buffer, 1, sizeof source->buffer, source->file);
    const bool read = count > 0;
    if (!read) {
        // A file cut short ends as if its end marker followed, exactly as for data held in
        // memory: the rest of the picture decodes as best it can.
        WARNMS(info, JWRN_JPEG_EOF);
        source->buffer[0] = 0xFF;
        source->buffer[1] = JPEG_EOI;
        count = 2;
    }
    source->manager.next_input_byte = source->buffer;
    source->manager.bytes_in_buffer = count;
    return read;
}

boolean fillFromStream(j_decompress_ptr info)
{
    refill(info);
    return TRUE;
}

void skipInStream(j_decompress_ptr info, long count)
{
    if (count <= 0)
        return;
    jpeg_source_mgr* source = info->src;
    while (std::size_t(count) > source->bytes_in_buffer) {
        count -= long(source->bytes_in_buffer);
        // A skip past the end leaves the end marker next, as it does in memory.
        if (!refill(info))
            return;
    }
    source->next_input_byte += count;
    source->bytes_in_buffer -= std::size_t(count);
}

void termStream(j_decompress_ptr) { }

void useStream(j_decompress_ptr info, std::FILE* file)
{
    auto* source = static_cast<StreamSource*>(
        (*info->mem->alloc_small)(reinterpret_cast<j_common_ptr>(info), JPOOL_PERMANENT, sizeof(StreamSource)));
    source->manager.init_source = initStream;
    source->manager.fill_input_buffer = fillFromStream;
    source->manager.skip_input_data = skipInStream;
    source->manager.resync_to_restart = jpeg_resync_to_restart;
    source->manager.term_source = termStream;
    source->manager.bytes_in_buffer = 0;
    source->manager.next_input_byte = nullptr;
    source->file = file;
    info->src = &source->manager;
}

static_assert(std::is_standard_layout_v<Decompressor> && offsetof(Decompressor, info) == 0);

// Called by libjpeg as it reads the data of each scan, a row of blocks at a time, and as it
// works through the rows: also where a stop asked for meanwhile ends the decoding, most usefully
// while libjpeg reads all the scans of a progressive file before the first row comes out.
void limitCost(j_common_ptr common)
{
    // The libjpeg struct is the first member of the decompressor.
    auto* decompressor = reinterpret_cast<Decompressor*>(common);
    if (decompressor->stop && decompressor->stop->stop_requested())
        failWith(common, "stopped");
    const jpeg_decompress_struct& info = decompressor->info;
    if (info.input_scan_number == decompressor->countedScans)
        return;
    decompressor->countedScans = info.input_scan_number;
    if (info.input_scan_number > kMaxScans)
        failWith(common, "too many scans");
    for (int i = 0; i < info.comps_in_scan; ++i) {
        const jpeg_component_info* component = info.cur_comp_info[i];
        decompressor->blockPasses += qint64(component->width_in_blocks) * qint64(component->height_in_blocks);
    }
    if (decompressor->blockPasses > std::max(kFreeBlockPasses, kBlockPassesPerByte * decompressor->dataSize))
        failWith(common, "too many blocks for the data");
}

// setjmp lives in a function of its own whose only locals are its arguments, so nothing the
// optimiser keeps in a register can be lost when a fatal error jumps back.
bool startDecompressor(Decompressor* const decompressor, const QByteArray* const data, std::FILE* const file)
{
    if (setjmp(decompressor->trap.jump))
        return false;
    jpeg_create_decompress(&decompressor->info);
    decompressor->info.mem->max_memory_to_use = kMaxDecoderMemory;
    decompressor->progress.progress_monitor = limitCost;
    decompressor->info.progress = &decompressor->progress;
    if (data) {
        jpeg_mem_src(&decompressor->info, reinterpret_cast<const unsigned char*>(data->constData()),
            static_cast<unsigned long>(data->size()));
    } else {
        useStream(&decompressor->info, file);
    }
    return true;
}

Decompressor* openOver(const QByteArray* data, std::FILE* file, qint64 size)
{
    auto* decompressor = static_cast<Decompressor*>(std::calloc(1, sizeof(Decompressor)));
    if (!decompressor)
        return nullptr;
    decompressor->info.err = installErrorTrap(decompressor->trap);
    decompressor->dataSize = size;
    if (!startDecompressor(decompressor, data, file)) {
        jpeg_destroy_decompress(&decompressor->info);
        std::free(decompressor);
        return nullptr;
    }
    return decompressor;
}

} // namespace

Decompressor* openDecompressor(const QByteArray& data)
{
    return openOver(&data, nullptr, data.size());
}

Decompressor* openDecompressor(PictureFile& file)
{
    return openOver(nullptr, file.stream(), file.size());
}

void closeDecompressor(Decompressor* decompressor)
{
    if (!decompressor)
        return;
    jpeg_destroy_decompress(&decompressor->info);
    std::free(decompressor);
}

namespace {

bool readHeader(Decompressor* decompressor, SavedSegments saved)
{
    if (setjmp(decompressor->trap.jump))
        return false;
    // Saving segments changes nothing of the decoding: libjpeg only keeps their bytes.
    if (saves(saved, SavedSegments::App1))
        jpeg_save_markers(&decompressor->info, JPEG_APP0 + 1, 0xFFFF);
    if (saves(saved, SavedSegments::App2))
        jpeg_save_markers(&decompressor->info, JPEG_APP0 + 2, 0xFFFF);
    return jpeg_read_header(&decompressor->info, TRUE) == JPEG_HEADER_OK;
}

bool outOfMemory(int code)
{
    // Beyond kMaxDecoderMemory libjpeg asks for a backing store, which it does not have.
    return code == JERR_OUT_OF_MEMORY || code == JERR_NO_BACKING_STORE;
}

// Why the header could not be read.
PictureFault headerFault(const Decompressor& decompressor)
{
    const int code = decompressor.info.err->msg_code;
    if (code == JERR_NO_SOI)
        return PictureFault::NotJpeg;
    if (code == JERR_INPUT_EMPTY)
        return PictureFault::Empty;
    if (code == JERR_IMAGE_TOO_BIG || outOfMemory(code))
        return PictureFault::TooLarge;
    // Whatever libjpeg then made of the end marker put in for the missing rest, the file ended.
    if (decompressor.trap.endedEarly)
        return PictureFault::HeaderCutShort;
    return PictureFault::DamagedHeader;
}

DecompressorPtr withHeader(Decompressor* opened, SavedSegments saved, PictureFault* fault)
{
    DecompressorPtr decompressor(opened);
    if (!decompressor) {
        if (fault)
            *fault = PictureFault::NoMemory;
        return nullptr;
    }
    if (!readHeader(decompressor.get(), saved)) {
        if (fault)
            *fault = headerFault(*decompressor);
        return nullptr;
    }
    return decompressor;
}

} // namespace

DecompressorPtr decompressorWithHeader(const QByteArray& data, SavedSegments saved, PictureFault* fault)
{
    return withHeader(openDecompressor(data), saved, fault);
}

DecompressorPtr decompressorWithHeader(PictureFile& file, SavedSegments saved, PictureFault* fault)
{
    DecompressorPtr decompressor = withHeader(openDecompressor(file), saved, fault);
    // A read error ends the stream as a file cut short does; it is the reading that failed.
    if (!decompressor && fault && std::ferror(file.stream()))
        *fault = PictureFault::Unreadable;
    return decompressor;
}

PictureFault decodingFault(const Decompressor& decompressor)
{
    return outOfMemory(decompressor.info.err->msg_code) ? PictureFault::TooLarge : PictureFault::DamagedData;
}

namespace {

bool coefficientBufferInProportion(Decompressor* decompressor)
{
    jpeg_decompress_struct& info = decompressor->info;
    if (!jpeg_has_multiple_scans(&info))
        return true;
    qint64 blocks = 0;
    for (int i = 0; i < info.num_components; ++i) {
        const jpeg_component_info& component = info.comp_info[i];
        blocks += qint64(component.width_in_blocks) * qint64(component.height_in_blocks);
    }
    return blocks * qint64(DCTSIZE2 * sizeof(JCOEF)) <= kFreeCoefficientBytes || blocks <= decompressor->dataSize;
}

} // namespace

bool startDecompress(Decompressor* decompressor)
{
    if (setjmp(decompressor->trap.jump))
        return false;
    // Checked before libjpeg allocates the buffer, which it does as it starts. Far too little
    // data for the picture's size is damaged data, not a libjpeg error.
    if (!coefficientBufferInProportion(decompressor)) {
        decompressor->info.err->msg_code = JMSG_NOMESSAGE;
        return false;
    }
    return jpeg_start_decompress(&decompressor->info) == TRUE;
}

bool readScanline(Decompressor* decompressor, JSAMPROW row)
{
    if (setjmp(decompressor->trap.jump))
        return false;
    return jpeg_read_scanlines(&decompressor->info, &row, 1) == 1;
}

JDIMENSION readScanlines(Decompressor* decompressor, JSAMPARRAY rows, JDIMENSION count)
{
    if (setjmp(decompressor->trap.jump))
        return 0;
    return jpeg_read_scanlines(&decompressor->info, rows, count);
}

bool skipScanlines(Decompressor* decompressor, JDIMENSION count)
{
    if (setjmp(decompressor->trap.jump))
        return false;
    return jpeg_skip_scanlines(&decompressor->info, count) == count;
}

namespace {

void chooseScale(jpeg_decompress_struct& info, JDIMENSION width, JDIMENSION height)
{
    for (unsigned int eighths = 1; eighths <= 8; ++eighths) {
        info.scale_num = eighths;
        info.scale_denom = 8;
        jpeg_calc_output_dimensions(&info);
        if (info.output_width >= width && info.output_height >= height)
            return;
    }
}

} // namespace

bool scaleToCover(Decompressor* decompressor, int width, int height)
{
    if (setjmp(decompressor->trap.jump))
        return false;
    chooseScale(decompressor->info, JDIMENSION(width), JDIMENSION(height));
    return true;
}

ScanlineKind chooseOutput(jpeg_decompress_struct& info, GreyLevels greyLevels)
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
        if (greyLevels == GreyLevels::Caller)
            return ScanlineKind::Grey;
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
