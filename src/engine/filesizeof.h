#pragma once

#include <QString>

namespace orvinet {

// The size in bytes of the file at the path, cut to its low 32 bits as the catalog has always
// shown it; 0 when there is no such file (it vanished after it was loaded).
qint32 FileSizeOf(const QString& path);

} // namespace orvinet
