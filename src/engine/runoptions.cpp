#include "engine/runoptions.h"

#include "base/integerconversion.h"
#include "settings/optionssource.h"

namespace orvinet {

PageStyle pageStyleOf(const OptionsSource& options)
{
    return tryParseInteger(options.text("PageStyle")) == 1 ? PageStyle::Modern : PageStyle::Classic;
}

RenderOptions renderOptionsOf(const OptionsSource& options)
{
    RenderOptions render;
    const auto x = tryParseInteger(options.text("ThumbX"));
    const auto y = tryParseInteger(options.text("ThumbY"));
    if (x && y)
        render.box = QSize(*x, *y);
    render.autoRotate = options.flag("AutoRotate");
    render.doubleThumbnail = pageStyleOf(options) == PageStyle::Modern;
    return render;
}

} // namespace orvinet
