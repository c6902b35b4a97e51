#pragma once

#include <optional>

#include <QString>

namespace orvinet {

// What a side of the thumbnail box may be. A side outside the limits is refused with the size
// box's message and the nearest limit to put in its place.
struct ThumbnailSideRefusal
{
    QString message;
    qint32 replacement;
};

std::optional<ThumbnailSideRefusal> thumbnailSideRefusal(qint32 side);

} // namespace orvinet
