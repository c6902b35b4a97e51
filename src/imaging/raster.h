#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvinet {

// A thumbnail raster: 24-bit RGB, rows top to bottom, three bytes a pixel, no padding.
struct Raster
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
    // For a CMYK picture whose colour profile turns it into sRGB: the inks of the same pixels,
    // four bytes each as Adobe writes them (255 no ink), until convertToSrgb uses them. Empty
    // otherwise.
    std::vector<std::uint8_t> inks;

    bool isEmpty() const { return width <= 0 || height <= 0; }
    const std::uint8_t* row(int y) const { return rgb.data() + std::size_t(y) * std::size_t(width) * 3; }
    std::uint8_t* row(int y) { return rgb.data() + std::size_t(y) * std::size_t(width) * 3; }
};

} // namespace orvinet
