#pragma once

#include <cstdint>
#include <vector>

namespace orvinet {

// Floyd-Steinberg dithering of decoded grey rows to the 236 evenly spaced grey levels a palette
// display shows. It gives exactly what libjpeg's one-pass quantizer gives for a greyscale file
// asked for 236 colours with Floyd-Steinberg dithering (the same level table, serpentine order
// and error arithmetic), but a row costs one table look-up a pixel instead of two, with no
// division and no second pass to clear the output.
class GreyDither
{
public:
    explicit GreyDither(int width);

    // Replaces each pixel of one row by the grey level it shows. Rows come top to bottom: the
    // error of each row is carried into the next.
    void ditherRow(std::uint8_t* row);

private:
    int m_width;
    bool m_rightToLeft = false;
    // The error carried into the next row, one entry a column plus one on either side.
    std::vector<std::int16_t> m_below;
};

} // namespace orvinet
