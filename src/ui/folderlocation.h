#pragma once

#include <QString>
#include <QStringList>

class QMimeData;

namespace orvinet {

// Where a drop from a file manager or a typed path leads: a folder to open, and the names in it
// to select there.
struct FolderLocation
{
    QString folder;
    QStringList names;
};

// The local files and folders of a drag; none for anything else (web addresses, text).
QStringList droppedPaths(const QMimeData* data);

// What dropped paths open: the first folder among them; otherwise the folder of the first file,
// with the files dropped from that folder to select. Empty for no paths.
FolderLocation locationOfDrop(const QStringList& paths);

// A path as typed or pasted into the path box, made absolute against the working directory: a
// file manager's copied location is a file URL, and a leading "~" is the home folder, as in a
// shell. A path to a file leads to its folder with the file to select. Empty for blank text.
FolderLocation locationOfTypedPath(const QString& typed);

} // namespace orvinet
