#pragma once

#include "engine/jpegfilelisting.h"
#include "engine/pagestyle.h"
#include "imaging/picturerendering.h"

namespace orvinet {

class OptionsSource;

// What every picture of a run is rendered with: the thumbnail box as the size boxes hold it
// (nothing when one holds no number), the EXIF orientation followed or not, embedded colour
// profiles turned into sRGB or not, the thumbnail at twice the box, which the modern pages offer
// beside each thumbnail, the filter the thumbnails are made with, and the sizes of the screen-size
// copies a picture page shows. Read once when a run starts.
RenderOptions renderOptionsOf(const OptionsSource& options);

// Which files of a folder are its pictures, as the stored value HeifPictures says: the window's
// list and the batch command's set both follow it.
ListedPictures listedPicturesOf(const OptionsSource& options);

} // namespace orvinet
