#include "imaging/sampledblocks.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "imaging/jpegdecompressor.h"
#include "imaging/jpegerrortrap.h"

namespace orvinet {

namespace {

using InverseDct = void (*)(j_decompress_ptr, jpeg_component_info*, JCOEFPTR, JSAMPARRAY, JDIMENSION);

// libjpeg's table of inverse DCT methods and its entropy decoder. Their declarations are in the
// library's private header, which not every build installs; these first members have stood so
// since libjpeg 6, and in every libjpeg-turbo since (later ones only add members after them).
struct InverseDctTable
{
    void (*startPass)(j_decompress_ptr);
    InverseDct inverseDct[MAX_COMPONENTS];
};
struct EntropyDecoder
{
    void (*startPass)(j_decompress_ptr);
    boolean (*decodeMcu)(j_decompress_ptr, JBLOCKROW*);
};

// Reads the source up to and including the next marker, by libjpeg's own rule: 0xFF, any number
// of 0xFF fill bytes, then a byte that is not 0 (0xFF 0x00 is a data byte 0xFF). Returns the
// marker's code; the bytes read are added to `read` when it is given. At the end of the data the
// source gives an end marker.
int readToNextMarker(j_decompress_ptr info, std::vector<JOCTET>* read)
{
    jpeg_source_mgr& source = *info->src;
    const JOCTET* start = source.next_input_byte;
    // Called from inside libjpeg: no exception may cross its frames, so running out of memory
    // fails the decoding the way libjpeg's own errors do.
    const auto keep = [&] {
        if (!read)
            return;
        bool kept = true;
        try {
            read->insert(read->end(), start, source.next_input_byte);
        } catch (const std::bad_alloc&) {
            kept = false;
        }
        if (!kept)
            failWith(reinterpret_cast<j_common_ptr>(info), "out of memory");
    };
    const auto haveBytes = [&] {
        if (source.bytes_in_buffer != 0)
            return;
        keep();
        if (!(*source.fill_input_buffer)(info))
            failWith(reinterpret_cast<j_common_ptr>(info), "the source cannot be read on");
        start = source.next_input_byte;
    };
    const auto nextByte = [&]() -> int {
        haveBytes();
        --source.bytes_in_buffer;
        return *source.next_input_byte++;
    };
    for (;;) {
        haveBytes();
        const auto* ff = static_cast<const JOCTET*>(std::memchr(source.next_input_byte, 0xFF, source.bytes_in_buffer));
        if (!ff) {
            source.next_input_byte += source.bytes_in_buffer;
            source.bytes_in_buffer = 0;
            continue;
        }
        source.bytes_in_buffer -= std::size_t(ff + 1 - source.next_input_byte);
        source.next_input_byte = ff + 1;
        int code = 0xFF;
        while (code == 0xFF)
            code = nextByte();
        if (code != 0) {
            keep();
            return code;
        }
    }
}

// The samples a component's block holds on each side, at full scale only.
bool blocksAreWhole(const jpeg_component_info& component)
{
#if JPEG_LIB_VERSION >= 70
    return component.DCT_h_scaled_size == DCTSIZE && component.DCT_v_scaled_size == DCTSIZE;
#else
    return component.DCT_scaled_size == DCTSIZE;
#endif
}

// Marks the blocks along one side of a component that the given output pixels read. Every
// upsampling libjpeg does (plain replication, or the triangle filter of fancy upsampling) makes an
// output pixel from its own sample and at most the one on either side of it.
void markBlocks(std::vector<std::uint8_t>& blocks, std::span<const qint32> pixels, int factor, int maxFactor,
    JDIMENSION samples)
{
    if (samples == 0)
        return;
    for (const qint32 pixel : pixels) {
        if (pixel < 0)
            continue;
        const qint64 sample = qint64(pixel) * factor / maxFactor;
        const qint64 first = std::max<qint64>(sample - 1, 0);
        const qint64 last = std::min<qint64>(sample + 1, qint64(samples) - 1);
        for (qint64 s = first; s <= last; ++s) {
            const std::size_t block = std::size_t(s / DCTSIZE);
            if (block < blocks.size())
                blocks[block] = 1;
        }
    }
}

} // namespace

SampledBlocks::~SampledBlocks()
{
    if (!decompressor_)
        return;
    // What libjpeg had, so that the decompressor never calls into this object once it is gone.
    jpeg_decompress_struct& info = decompressor_->info;
    auto* table = reinterpret_cast<InverseDctTable*>(info.idct);
    for (std::size_t ci = 0; ci < components_.size(); ++ci)
        table->inverseDct[ci] = components_[ci].inverseDct;
    if (restarts_.decodeMcu)
        reinterpret_cast<EntropyDecoder*>(info.entropy)->decodeMcu = restarts_.decodeMcu;
    if (restarts_.fillInput) {
        info.src->fill_input_buffer = restarts_.fillInput;
        info.src->next_input_byte = restarts_.resumeAt;
        info.src->bytes_in_buffer = restarts_.resumeBytes;
    }
    decompressor_->sampledBlocks = nullptr;
}

bool SampledBlocks::install(Decompressor* decompressor, std::span<const qint32> rows, std::span<const qint32> columns)
{
    if (decompressor_)
        return false;
    jpeg_decompress_struct& info = decompressor->info;
    if (!info.idct || info.data_precision != 8 || info.num_components < 1 || info.num_components > MAX_COMPONENTS)
        return false;
    auto* table = reinterpret_cast<InverseDctTable*>(info.idct);
    std::vector<Component> components(std::size_t(info.num_components));
    for (int ci = 0; ci < info.num_components; ++ci) {
        const jpeg_component_info& source = info.comp_info[ci];
        if (!blocksAreWhole(source) || source.h_samp_factor < 1 || source.v_samp_factor < 1
            || !table->inverseDct[ci])
            return false;
        Component& component = components[std::size_t(ci)];
        component.inverseDct = table->inverseDct[ci];
        component.rows.assign(std::size_t(info.total_iMCU_rows) * std::size_t(source.v_samp_factor), 0);
        component.columns.assign(std::size_t(source.width_in_blocks) + std::size_t(source.h_samp_factor), 0);
        markBlocks(component.rows, rows, source.v_samp_factor, info.max_v_samp_factor, source.downsampled_height);
        markBlocks(
            component.columns, columns, source.h_samp_factor, info.max_h_samp_factor, source.downsampled_width);
    }
    components_ = std::move(components);
    decompressor_ = decompressor;
    decompressor->sampledBlocks = this;
    for (int ci = 0; ci < info.num_components; ++ci)
        table->inverseDct[ci] = inverseDctOfSampled;
    installRestarts(info);
    return true;
}

bool SampledBlocks::installRestarts(jpeg_decompress_struct& info)
{
    // A file of several scans is entropy decoded as it starts; an arithmetic coded one restarts
    // its own way.
    if (info.restart_interval == 0 || jpeg_has_multiple_scans(&info) || info.arith_code || !info.entropy
        || info.comps_in_scan < 1 || info.MCUs_per_row == 0)
        return false;
    auto* entropy = reinterpret_cast<EntropyDecoder*>(info.entropy);
    if (!entropy->decodeMcu)
        return false;
    // An MCU is needed when any block of it is; an interval when any MCU of it is.
    const std::size_t mcuColumns = info.MCUs_per_row;
    const std::size_t mcuRows = info.MCU_rows_in_scan;
    std::vector<std::uint8_t> neededMcus(mcuColumns * mcuRows, 0);
    for (int i = 0; i < info.comps_in_scan; ++i) {
        const jpeg_component_info& source = *info.cur_comp_info[i];
        const Component& component = components_[std::size_t(source.component_index)];
        const auto any = [](const std::vector<std::uint8_t>& blocks, std::size_t first, std::size_t count) {
            for (std::size_t b = first; b < first + count && b < blocks.size(); ++b) {
                if (blocks[b])
                    return true;
            }
            return false;
        };
        for (std::size_t row = 0; row < mcuRows; ++row) {
            if (!any(component.rows, row * std::size_t(source.MCU_height), std::size_t(source.MCU_height)))
                continue;
            for (std::size_t column = 0; column < mcuColumns; ++column) {
                if (any(component.columns, column * std::size_t(source.MCU_width), std::size_t(source.MCU_width)))
                    neededMcus[row * mcuColumns + column] = 1;
            }
        }
    }
    const std::size_t interval = info.restart_interval;
    Restarts restarts;
    restarts.needed.assign((neededMcus.size() + interval - 1) / interval, 0);
    for (std::size_t mcu = 0; mcu < neededMcus.size(); ++mcu)
        restarts.needed[mcu / interval] |= neededMcus[mcu];
    // Passing over an interval reads it to its closing marker. The decoder reads every MCU up to
    // the last row of them that holds a needed block, and maybe not one after it: so only an
    // interval followed by one that starts within those rows is passed over, and never a byte is
    // read that a full decode would not read (a file cut short there is told as such just the same).
    std::size_t mcusRead = 0;
    const auto lastNeeded = std::find(neededMcus.rbegin(), neededMcus.rend(), std::uint8_t(1));
    if (lastNeeded != neededMcus.rend()) {
        const std::size_t last = std::size_t(neededMcus.rend() - lastNeeded) - 1;
        mcusRead = (last / mcuColumns + 1) * mcuColumns;
    }
    for (std::size_t k = 0; k < restarts.needed.size(); ++k) {
        if ((k + 1) * interval >= mcusRead)
            restarts.needed[k] = 1;
    }
    restarts.decodeMcu = entropy->decodeMcu;
    restarts_ = std::move(restarts);
    entropy->decodeMcu = decodeMcuOfNeeded;
    return true;
}

boolean SampledBlocks::decodeMcuOfNeeded(j_decompress_ptr info, JBLOCKROW* blocks)
{
    SampledBlocks& self = *reinterpret_cast<Decompressor*>(info)->sampledBlocks;
    Restarts& restarts = self.restarts_;
    const std::size_t mcu = restarts.mcus++;
    const std::size_t interval = mcu / info->restart_interval;
    // The first interval has no marker before it to start from, and the last one is left to end
    // the scan as it always does.
    if (mcu % info->restart_interval == 0 && interval > 0 && interval + 1 < restarts.needed.size()
        && !restarts.needed[interval] && !restarts.outOfOrder)
        self.passOverInterval(info, interval);
    return (*restarts.decodeMcu)(info, blocks);
}

// Called as the decoder is about to take the first MCU of `interval`, for which it reads the
// restart marker before it. The interval's data is read to the marker after it, and the decoder
// is handed the marker before and then that one: it resets at the first, hits the second as the
// interval's data ends at once (its blocks are left empty), and takes the next interval from
// there, as after any interval.
//
// That holds only while the markers come in their order: where one is missing, out of place or
// misnumbered, what libjpeg makes of the intervals around it depends on what it read of them.
// Then the bytes read are handed back to be decoded, and no interval is passed over after it.
void SampledBlocks::passOverInterval(j_decompress_ptr info, std::size_t interval)
{
    Restarts& restarts = restarts_;
    jpeg_source_mgr& source = *info->src;
    if (restarts.fillInput) {
        // The interval before was passed over too, and its closing marker is all that was read
        // since: the source's own bytes stand next again.
        if (source.bytes_in_buffer != 0)
            return;
        source.fill_input_buffer = restarts.fillInput;
        source.next_input_byte = restarts.resumeAt;
        source.bytes_in_buffer = restarts.resumeBytes;
        restarts.fillInput = nullptr;
    }
    const int opening = JPEG_RST0 + int((interval - 1) & 7);
    const int closing = JPEG_RST0 + int(interval & 7);
    // As libjpeg reads the marker before the interval: the bytes up to it are not data.
    if (info->unread_marker == 0)
        info->unread_marker = readToNextMarker(info, nullptr);
    if (info->unread_marker != opening) {
        restarts.outOfOrder = true;
        return;
    }
    restarts.standIn.clear();
    const int found = readToNextMarker(info, &restarts.standIn);
    if (found == closing) {
        restarts.standIn.assign({ JOCTET(0xFF), JOCTET(found) });
        ++restarts.passedOver;
    } else {
        restarts.outOfOrder = true;
    }
    restarts.fillInput = source.fill_input_buffer;
    restarts.resumeAt = source.next_input_byte;
    restarts.resumeBytes = source.bytes_in_buffer;
    source.next_input_byte = restarts.standIn.data();
    source.bytes_in_buffer = restarts.standIn.size();
    source.fill_input_buffer = resumeSource;
}

// The bytes standing in have been read: the source's own come next.
boolean SampledBlocks::resumeSource(j_decompress_ptr info)
{
    Restarts& restarts = reinterpret_cast<Decompressor*>(info)->sampledBlocks->restarts_;
    jpeg_source_mgr& source = *info->src;
    source.fill_input_buffer = restarts.fillInput;
    source.next_input_byte = restarts.resumeAt;
    source.bytes_in_buffer = restarts.resumeBytes;
    restarts.fillInput = nullptr;
    if (source.bytes_in_buffer == 0)
        return (*source.fill_input_buffer)(info);
    return TRUE;
}

void SampledBlocks::inverseDctOfSampled(
    j_decompress_ptr info, jpeg_component_info* component, JCOEFPTR coefficients, JSAMPARRAY out, JDIMENSION column)
{
    // The libjpeg struct is the first member of the decompressor.
    SampledBlocks& blocks = *reinterpret_cast<Decompressor*>(info)->sampledBlocks;
    Component& state = blocks.components_[std::size_t(component->component_index)];
    // libjpeg works through a row of blocks from its first block row down, each row from the
    // left, so the first block of a row of blocks shows where its output rows begin.
    if (info->output_iMCU_row != state.iMcuRow) {
        state.iMcuRow = info->output_iMCU_row;
        state.firstRow = out;
    }
    const std::size_t blockRow = std::size_t(info->output_iMCU_row) * std::size_t(component->v_samp_factor)
        + std::size_t(out - state.firstRow) / DCTSIZE;
    const std::size_t blockColumn = column / DCTSIZE;
    if (blockRow >= state.rows.size() || blockColumn >= state.columns.size() || out < state.firstRow
        || (state.rows[blockRow] && state.columns[blockColumn])) {
        state.inverseDct(info, component, coefficients, out, column);
        return;
    }
    for (int y = 0; y < DCTSIZE; ++y)
        std::memset(out[y] + column, CENTERJSAMPLE, DCTSIZE);
}

} // namespace orvinet
