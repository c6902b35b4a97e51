#pragma once

#include <vector>

#include <QString>
#include <QStringList>

namespace orvinet {

// One folder of a tree: its path, and its place below the tree's root as the names of the folders
// on the way ("" parts none: the root itself).
struct TreeFolder
{
    QString path;
    QStringList parts;
};

// The folders of the tree under `root`, the root first, each followed by the folders below it,
// those of one folder in the order of the picture lists (sortByListName). Not entered: hidden
// folders (a name that starts with "."), folders reached through a symbolic link, a folder named
// `thumbnailSubfolder` directly below any folder of the tree (the thumbnails of its run live
// there), and a folder seen before by its device and inode (a bind mount of a folder above it),
// so that the walk never loops and never leaves the tree. A folder that cannot be read is listed
// without the folders below it.
std::vector<TreeFolder> listTreeFolders(const QString& root, const QString& thumbnailSubfolder = QString());

// The folders directly below `folder` that the walk enters, by the same rules, in that order.
QStringList listSubfolderNames(const QString& folder, const QString& thumbnailSubfolder = QString());

} // namespace orvinet
