#pragma once

#include <QString>

namespace orvinet {

// Folder + separator + name; a root folder already ends in the separator.
QString joinPath(const QString& folder, const QString& name);

// The folder with symbolic links, "." and ".." resolved and no trailing separator (but for the
// root); the cleaned absolute text when the folder does not exist.
QString canonicalFolder(const QString& folder);

// Two texts that name the same folder, whatever links or separators they are spelt with.
bool sameFolder(const QString& a, const QString& b);

// The text after the last separator of a folder path (on Windows also after a drive's ":");
// empty for a root folder.
QString sourceFolderNameOf(const QString& folderPath);

} // namespace orvinet
