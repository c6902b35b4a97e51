#pragma once

#include <QString>

#include "catalogenvironment.h"
#include "engine/treerun.h"

namespace orvinet {

class OptionsSource;
class RunObserver;

// The album pass over the tree under `root`: from the folders' catalog records alone (no picture
// is listed or read), each folder's first page gets its album block: a breadcrumb trail from the
// root to it (none on the root's own page) and the folders below it whose catalogs are in the tree,
// each with its cover, its name and the pictures it holds with those below, linking to its first
// page. A folder that holds only such folders gets a page of its own with just that block, in the
// style PageStyle asks for, and a record naming it. A page whose block is already the one it would
// get is not touched, nor is its record; a first page that is not the program's own as its record
// names it is left alone and named in the log. The folders are walked as a tree run walks them.
AlbumCounts writeAlbumPages(const QString& root, const OptionsSource& options, RunObserver& log,
    const CatalogEnvironment& environment = CatalogEnvironment::system());

} // namespace orvinet
