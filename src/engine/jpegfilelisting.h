#pragma once

#include <QStringList>

namespace orvinet {

// The names a file list shows for a folder: plain, non-hidden files matching "*.jpg;*.jpeg"
// without regard to letter case, sorted by name with letter case ignored.
QStringList listJpegFiles(const QString& folder);

} // namespace orvinet
