#include "engine/runoptions.h"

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
    render.doubleThumbnail = pageStyleOf(options) == PageStyle::Modern;
    return render;
}

ListedPictures listedPicturesOf(const OptionsSource& options)
{
    return options.flag("HeifPictures") ? ListedPictures::JpegAndHeif : ListedPictures::Jpeg;
}

} // namespace orvinet
