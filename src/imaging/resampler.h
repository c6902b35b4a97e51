#pragma once

#include <cstdint>
#include <vector>

#include "imaging/raster.h"

namespace orvinet {

// Scales an RGB picture that arrives row by row, top to bottom, with a Lanczos-3 filter (a = 3),
// separable, in the picture's own (gamma-encoded) values as JPEG stores them. A reduction by six
// or more along a side first averages whole boxes of pixels, so that the filter that follows
// reduces by three to six: the result is that of a wide Lanczos filter at a fraction of its cost.
// At the edges the taps that fall outside the picture are left out and the rest weighed up to
// one, so an edge is neither darkened nor mirrored. All arithmetic is in integers (weights of 14
// bits that add up exactly, intermediate values with 7 bits below the unit), so a picture gives
// the same bytes on every machine and every thread; each output value is rounded to the nearest
// integer, halves up, and held to 0..255. Same-size scaling gives the input back unchanged. Only
// a few rows are held at any time.
class Resampler
{
public:
    // All sizes at least 1.
    Resampler(int inWidth, int inHeight, int outWidth, int outHeight);

    // The next input row: inWidth pixels of three bytes. Rows beyond inHeight are ignored.
    void addRow(const std::uint8_t* rgb);
    // Whether every output row is made: all input rows have come.
    bool finished() const { return m_rowsIn >= m_inHeight; }
    // The output raster, whole once finished.
    Raster take() { return std::move(m_out); }

    // The taps of one output position along one side.
    struct Axis
    {
        int box = 1; // input pixels averaged into one before filtering
        int boxedCount = 0; // positions after averaging
        int taps = 0; // the most taps any output position has
        std::vector<int> first; // the first boxed position of each output position
        std::vector<int> count; // its number of taps
        std::vector<std::int32_t> weights; // `taps` per output position, adding up to 1 << 14
    };
    static Axis planAxis(int in, int out);

private:
    void filterRow(const std::int32_t* boxed, std::int32_t* out) const;
    void addBoxedRow(const std::int32_t* row);

    int m_inWidth;
    int m_inHeight;
    Axis m_x;
    Axis m_y;
    int m_rowsIn = 0;
    // Rows averaged along the columns so far, summed, and how many.
    std::vector<std::int32_t> m_columnSum;
    int m_summed = 0;
    std::vector<std::int32_t> m_boxedPixels; // one input row averaged along the row
    std::vector<std::int32_t> m_filtered; // one row filtered along the row
    // The last m_y.taps rows filtered along the row, by boxed row number modulo their count.
    std::vector<std::int32_t> m_ring;
    int m_boxedRows = 0;
    int m_nextOut = 0;
    Raster m_out;
};

} // namespace orvinet
