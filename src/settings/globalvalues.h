#pragma once

#include <QString>

namespace orvinet {

// The program-wide values: the minimum picture size, the warning switch, and the source
// folder's own name. Plain values; they start at 0 and false and are set by the main window.
struct GlobalValues
{
    qint32 IgnoreX = 0;
    qint32 IgnoreY = 0;
    bool Warning = false;
    QString SourceFolderName;
};

GlobalValues& globals();

// The text after the last separator of a folder path (on Windows also after a drive's ":");
// empty for a root folder.
QString sourceFolderNameOf(const QString& folderPath);

} // namespace orvinet
