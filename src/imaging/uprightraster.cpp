/*
 * Turns a stored raster upright by walking the output pixels and fetching each from its stored
 * position, so each is written exactly once.
 */
#include "imaging/uprightraster.h"

#include <cstddef>
#include <cstring>

namespace orvinet {

Raster uprightRaster(Raster stored, Orientation orientation)
{
    if (orientation == Orientation::AsStored || stored.isEmpty())
        return stored;
    // Only the RGB is carried over, so a CMYK raster must pass through convertToSrgb first, while
    // it still has its inks.
    Raster upright;
    const QSize size = uprightSize(stored.width, stored.height, orientation);
    upright.width = size.width();
    upright.height = size.height();
    upright.rgb.resize(std::size_t(upright.width) * std::size_t(upright.height) * 3);
    for (int y = 0; y < upright.height; ++y) {
        std::uint8_t* out = upright.row(y);
        for (int x = 0; x < upright.width; ++x, out += 3) {
            const StoredPosition at = storedPosition(x, y, stored.width, stored.height, orientation);
            std::memcpy(out, stored.row(at.row) + std::size_t(at.column) * 3, 3);
        }
    }
    return upright;
}

} // namespace orvinet
