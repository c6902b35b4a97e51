#pragma once

#include <optional>

#include <QString>
#include <QtGlobal>

struct stat;

namespace orvinet {

// A file's size and modification time (milliseconds since the epoch): what tells that a file is
// still the one seen before.
struct FileStamp
{
    qint64 size = 0;
    qint64 modified = 0;

    static std::optional<FileStamp> of(const QString& path); // nothing when there is no regular file
    // Of whatever stands at path, a pipe or a device too: a picture may be read from one, and
    // its time tells when it was written to. Nothing when nothing stands there.
    static std::optional<FileStamp> ofEntry(const QString& path);
    // From what fstat(2) or stat(2) told, by the same rule as the two above.
    static FileStamp ofStatus(const struct stat& status);
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

} // namespace orvinet
