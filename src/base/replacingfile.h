#pragma once

#include <functional>

#include <QByteArray>
#include <QString>

#include "base/filestamp.h"

namespace orvinet {

// A file written beside its place under a temporary name and renamed over the name when it is
// complete, so whoever reads the name, or a run killed half-way, sees the old whole file or the
// new whole file, never a part. The rename replaces the entry at the name itself: a symbolic
// link standing there is replaced by the file, never written through, so a planted link cannot
// make the program write outside the folder. An existing regular file keeps its permissions.
//
// The temporary name is hidden, never longer than the name it stands in for, and held under a
// lock while the file is open, so that removeLeftoverTemporaryFiles can tell a killed writer's
// file from one being written.
//
// Failures raise cannotCreateFileError or cannotWriteFileError naming the path; those that
// belong to the name alone (a folder stands there, the name is too long for the file system)
// raise them as FileNameError, so a caller can tell them from a failing folder or disk.
// Told the size and time the file will have at its name (the rename keeps both) once the disk
// holds it and before it takes its place; raising there leaves the old file in place.
using BeforeRename = std::function<void(const FileStamp&)>;

class ReplacingFile
{
public:
    explicit ReplacingFile(QString path);
    ~ReplacingFile(); // removes the temporary file when it was never committed
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Creates the temporary file.
    void open();
    void write(const QByteArray& bytes);
    // Writes what is left, syncs and renames the file over the name.
    void commit(const BeforeRename& beforeRename = {});

    const QString& path() const { return m_path; }

private:
    void flushBuffer();
    void discard();

    QString m_path;
    QByteArray m_temporaryPath; // encoded for the file system
    QByteArray m_buffer;
    int m_fd = -1;
};

// Removes the temporary files of ReplacingFile in folder that no writer holds any longer: those
// of a run that was killed or crashed. Raises nothing; a folder that cannot be read is left as it is.
void removeLeftoverTemporaryFiles(const QString& folder);

// Writes bytes to path through a ReplacingFile.
void replaceFileWith(const QString& path, const QByteArray& bytes, const BeforeRename& beforeRename = {});

} // namespace orvinet
