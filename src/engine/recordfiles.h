#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace orvinet {

// A thumbnail record's journal grows until a run compacts it, which some file systems never let a
// run do; a larger one is not read.
inline constexpr qint64 kLargestJournal = qint64(512) << 20;

// A file the program only reads besides the pictures (the thumbnail record and its journal),
// read whole without ever waiting: a pipe, a device, a socket or a folder at its name is never
// opened for reading, so nothing there can hold a run up.
struct RegularFileReading
{
    enum class Status {
        Missing, // nothing at the name
        Read,
        NotRegular, // a folder, a pipe, a device, a socket, or a link to one
        Unreadable, // a regular file that cannot be read, or one larger than asked for
    };
    Status status = Status::Missing;
    QByteArray bytes;
    // The file read, told apart from one that has since taken its name.
    quint64 device = 0;
    quint64 inode = 0;
};

// Reads at most maxBytes from offset on (a larger file is Unreadable only when offset is 0).
RegularFileReading readRegularFile(const QString& path, qint64 maxBytes, qint64 offset = 0);

// An advisory lock on a folder (flock(2) on the folder itself, so that it needs no file of its
// own), held by one run over its thumbnail folder. Every run holds it shared from the moment it
// reads the record until it has written it; a reader holds it shared while it reads. Only a run
// that holds it alone may remove the journal, since then no other run can be writing thumbnails
// into the folder, nor reading its record. Where the file system has no such locks nothing is
// held, and the journal is never removed.
class FolderLock
{
public:
    explicit FolderLock(const QString& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Waits (a while at most) for the shared lock; false when none could be had.
    bool lockShared();
    // The lock alone, without waiting; a shared lock held may be lost when it cannot be had.
    bool tryLockExclusive();
    void unlock();
    // Makes the folder's entries (a rename, a removal) durable.
    void syncFolder();

private:
    int m_fd = -1;
};

// The journal a run appends one line to before each thumbnail takes its place: opened lazily,
// only as a regular file, appended to (O_APPEND, so that the lines of two runs never mix) and
// synced line by line. Raises Error naming the journal when it cannot be written.
class JournalFile
{
public:
    explicit JournalFile(QString path);
    ~JournalFile();
    JournalFile(const JournalFile&) = delete;
    JournalFile& operator=(const JournalFile&) = delete;

    void append(const QByteArray& line);
    void close();

private:
    void open();

    QString m_path;
    int m_fd = -1;
};

} // namespace orvinet
