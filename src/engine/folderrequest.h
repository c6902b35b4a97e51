#pragma once

#include <QString>

#include "engine/runrequest.h"

namespace orvinet {

class OptionsSource;

// The request of a run over every picture of `sourceFolder` but the program's own thumbnails, as
// the batch command makes it without FILEs and a tree run makes it for each folder: the listing
// by the options' picture kinds, the names that cannot be opened, the selection.
RunRequest wholeFolderRequest(const QString& sourceFolder, const QString& thumbnailFolder, const OptionsSource& options);

} // namespace orvinet
