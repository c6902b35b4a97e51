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
    // Only a modern picture page shows a copy.
    if (modern && options.flag("CreateImgHTML"))
        render.displaySize
            = std::clamp(options.integer("DisplaySize"), 0, optionField("DisplaySize").maximum.value_or(0));
    return render;
}

ListedPictures listedPicturesOf(const OptionsSource& options)
{
    return options.flag("HeifPictures") ? ListedPictures::JpegAndHeif : ListedPictures::Jpeg;
}

} // namespace orvinet
