#pragma once

#include <functional>
#include <optional>

#include <QtGlobal>

#include "base/filestamp.h"
#include "imaging/picturedetails.h"

namespace orvinet {

class OptionsSource;
struct RunRequest;

// The order of the catalog, of the run's list and of its WorkLog (SortOrder).
enum class PictureOrder {
    ByName, // as the list stands (0, and any number but 1 and 2)
    ByDateTaken, // EXIF DateTimeOriginal, the file's time for a picture without one (1)
    ByFileTime, // the file's modification time (2)
};

PictureOrder pictureOrderOf(const OptionsSource& options);

// Where a picture falls in the order: a count of milliseconds that compares as the order does.
// The date taken is the camera's clock, which keeps no zone, so a file's time takes part as the
// local clock showed it then; ordered by the file's time alone, its UTC time serves. A picture
// that is not there any more (nothing) comes last.
qint64 orderKey(PictureOrder order, const std::optional<FileStamp>& file, const PictureDetails* details);

// Puts the request's selected entries into the order of their keys, in the places the selected
// entries hold (the others stay where they are); pictures of equal keys keep their order in the
// list, which is by name. `key` is asked once for each selected entry, by its index in the list
// as it came. The request's listIndex then leads each place back to the entry it came from.
void orderSelectedEntries(RunRequest& request, const std::function<qint64(int index)>& key);

} // namespace orvinet
