#include "imaging/sampledblocks.h"

#include <algorithm>
#include <cstring>

#include "imaging/jpegdecompressor.h"

namespace orvinet {

namespace {

using InverseDct = void (*)(j_decompress_ptr, jpeg_component_info*, JCOEFPTR, JSAMPARRAY, JDIMENSION);

// libjpeg's table of inverse DCT methods. Its declaration is in the library's private header,
// which not every build installs; these first members have stood so since libjpeg 6, and in every
// libjpeg-turbo since (later ones only add members after them).
struct InverseDctTable
{
    void (*startPass)(j_decompress_ptr);
    InverseDct inverseDct[MAX_COMPONENTS];
};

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

bool SampledBlocks::install(Decompressor* decompressor, std::span<const qint32> rows, std::span<const qint32> columns)
{
    jpeg_decompress_struct& info = decompressor->info;
    if (!info.idct || info.num_components < 1 || info.num_components > MAX_COMPONENTS)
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
    decompressor->sampledBlocks = this;
    for (int ci = 0; ci < info.num_components; ++ci)
        table->inverseDct[ci] = inverseDctOfSampled;
    return true;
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
