#pragma once

#include "imaging/orientation.h"
#include "imaging/raster.h"

namespace orvinet {

// The raster, made from stored rows, turned or flipped to stand upright as `orientation` says;
// the raster itself when it stands as stored. A filter that works on rows and columns alike
// gives the same pixels before the turn as after it, so a picture is scaled as stored and turned
// once it is small.
Raster uprightRaster(Raster stored, Orientation orientation);

} // namespace orvinet
