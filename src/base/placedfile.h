#pragma once

#include <optional>

#include <QByteArray>
#include <QString>

#include "base/filestamp.h"

namespace orvinet {

// A file the program put at a name of a folder, as it stands there now: only a regular file
// that the name itself holds, never one a link leads to, so that a planted link can neither make
// the program take another file for its own nor make it remove one outside the folder.
struct PlacedFile
{
    QByteArray bytes;
    FileStamp stamp;
};

// The file at path with its bytes, or nothing: no regular file there, a link, a file that cannot
// be read or one larger than maxBytes. Never waits on a pipe or a device.
std::optional<PlacedFile> readPlacedFile(const QString& path, qint64 maxBytes);

// Whether nothing at all stands at path, not even a link leading nowhere; false too when that
// cannot be told (a folder that cannot be read).
bool nothingAt(const QString& path);

enum class PlacedFileRemoval {
    Removed,
    Changed, // something else stands at the name: another size or time, a link, a folder
    Missing, // nothing stands at the name
};

// Removes the file `name` of `folder` when it is a regular file with exactly the stamp the
// program recorded for it, looked at right before it goes. `name` is a plain name of the folder;
// any other is refused as Changed.
PlacedFileRemoval removePlacedFile(const QString& folder, const QString& name, const FileStamp& recorded);

} // namespace orvinet
