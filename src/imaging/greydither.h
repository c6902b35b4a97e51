#pragma once

#include <cstdint>
#include <vector>

namespace orvinet {

// Floyd-Steinberg dithering of decoded grey rows to the 236 evenly spaced grey levels a palette
// display shows. It gives exactly what libjpeg's one-pass quantizer gives for a greyscale file
// asked for 236 colours with Floyd-Steinberg dithering (the same level table, serpentine order
// and error arithmetic), many times faster: see ditherRowInOrder.
class GreyDither
{
public:
    explicit GreyDither(int width);

    // Replaces each pixel of one row by the grey level it shows. Rows come top to bottom: the
    // error of each row is carried into the next.
    void ditherRow(std::uint8_t* row);

private:
    template <bool RightToLeft> void ditherRowInOrder(std::uint8_t* row);

    int m_width;
    bool m_rightToLeft = false;
    // What the row above leaves to each column, in sixteenths (0 to 9).
    std::vector<std::uint8_t> m_carried;
    // One bit a pixel, 64 pixels a word, by column: the pixel's error if the pixel before it
    // (in the row's order) has none, whether its error depends on that pixel's error at all,
    // and, once the row is solved, its error. The error words have a zero word either side.
    std::vector<std::uint64_t> m_errorAfterNone;
    std::vector<std::uint64_t> m_dependent;
    std::vector<std::uint64_t> m_errors;
};

} // namespace orvinet
