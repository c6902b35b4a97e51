/*
 * Compares one side with the option table's limits for ThumbX; a side equal to a limit is
 * accepted.
 */
#include "thumbnailbox.h"

#include "settings/optiontable.h"

namespace orvinet {

std::optional<ThumbnailSideRefusal> thumbnailSideRefusal(qint32 side)
{
    // Both sides share the limits of ThumbX.
    const OptionField& field = optionField("ThumbX");
    // The messages spell out their numbers, while the replacement comes from the table.
    if (side > *field.maximum)
        return ThumbnailSideRefusal { QStringLiteral("200以下の数値は設定できません！"), *field.maximum };
    if (side < *field.minimum)
        return ThumbnailSideRefusal { QStringLiteral("32以上の数値を入れてください！"), *field.minimum };
    return std::nullopt;
}

} // namespace orvinet
