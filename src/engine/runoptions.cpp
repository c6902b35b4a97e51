#include "engine/runoptions.h"

#include <algorithm>

#include "base/integerconversion.h"
#include "settings/optionssource.h"

namespace orvinet {

RenderOptions renderOptionsOf(const OptionsSource& options)
{
    RenderOptions render;
    const auto x = tryParseInteger(options.text("ThumbX"));
    const auto y = tryParseInteger(options.text("ThumbY"));
    if (x && y)
        render.box = QSize(*x, *y);
    render.autoRotate = options.flag("AutoRotate");
    render.convertToSrgb = options.flag("ConvertToSrgb");
    const bool modern = pageStyleOf(options) == PageStyle::Modern;
    render.doubleThumbnail = modern;
    render.smoothThumbnails = options.flag("SmoothThumbnails");
    const int largest = optionField("DisplaySize").maximum.value_or(0);
    const int displaySize = std::clamp(options.integer("DisplaySize"), 0, largest);
    // Only a modern picture page shows a copy of a JPEG picture; a HEIF picture's page, of either
    // style, always shows one, of the picture's own size when DisplaySize asks for none.
    if (options.flag("CreateImgHTML")) {
        if (modern)
            render.displaySize = displaySize;
        render.heifCopySize = displaySize > 0 ? displaySize : largest;
    }
    return render;
}

ListedPictures listedPicturesOf(const OptionsSource& options)
{
    return options.flag("HeifPictures") ? ListedPictures::JpegAndHeif : ListedPictures::Jpeg;
}

} // namespace orvinet
