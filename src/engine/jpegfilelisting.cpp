#include "jpegfilelisting.h"

#include <algorithm>

#include <QDir>

namespace orvinet {

QStringList listJpegFiles(const QString& folder)
{
    QDir dir(folder);
    dir.setFilter(QDir::Files | QDir::NoDotAndDotDot);
    dir.setNameFilters({ QStringLiteral("*.jpg"), QStringLiteral("*.jpeg") });
    dir.setSorting(QDir::Unsorted);
    QStringList names;
    const QFileInfoList entries = dir.entryInfoList();
    for (const QFileInfo& entry : entries) {
        // Links to files count as the files they name, as a file dialog shows them.
        if (entry.isFile() && !entry.isHidden())
            names.append(entry.fileName());
    }
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

} // namespace orvinet
