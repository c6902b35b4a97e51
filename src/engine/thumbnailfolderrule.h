#pragma once

#include <optional>

#include <QString>

namespace orvinet {

// Thumbnails go into the source folder or a folder directly below it. Nothing when the
// thumbnail folder is such a place; otherwise the warning that refuses it. Folders are taken as
// the lists hold them (absolute, without a trailing separator but for the root); a folder that
// is the source folder, or directly below it, only through links counts as that place too.
std::optional<QString> thumbnailFolderRefusal(const QString& source, const QString& thumbnail);

} // namespace orvinet
