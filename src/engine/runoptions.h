#pragma once

#include "imaging/picturerendering.h"

namespace orvinet {

class OptionsSource;

// The look of the catalog pages, and what comes with it: the modern pages offer each thumbnail
// at twice the box as well.
enum class PageStyle {
    Classic,
    Modern,
};

// PageStyle 1 is the modern style; any other value, or text that is no number, the classic one.
PageStyle pageStyleOf(const OptionsSource& options);

// What every picture of a run is rendered with: the thumbnail box as the size boxes hold it
// (nothing when one holds no number), the EXIF orientation followed or not, and the thumbnail at
// twice the box for the modern pages. Read once when a run starts.
RenderOptions renderOptionsOf(const OptionsSource& options);

} // namespace orvinet
