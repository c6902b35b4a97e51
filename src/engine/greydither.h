#pragma once

#include <cstdint>
#include <vector>

namespace orvinet {

// Floyd-Steinberg dithering of decoded grey rows to the 236 evenly spaced grey levels a palette
// display shows. It gives exactly what libjpeg's one-pass quantizer gives for a greyscale file
// asked for 236 colours with Floyd-Steinberg dithering (the same level table, serpentine order
// and error arithmetic), several times faster: see ditherRow.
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
    // The error carried into the next row, one entry a column plus one on either side, in
    // sixteenths.
    std::vector<std::uint8_t> m_below;
    // Per row, by column: what each pixel's error and raise would be for either error of the
    // pixel before it, and the errors as they fall.
    std::vector<std::uint8_t> m_choices;
    std::vector<std::uint8_t> m_errors;
};

} // namespace orvinet
