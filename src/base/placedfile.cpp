/*
 * Reads and removes files that the program placed earlier. Reading takes a stamp from the open
 * descriptor before and after the bytes, so bytes and stamp belong together. Removal compares the
 * entry at the name with the recorded stamp, then opens it and compares again before unlinking.
 * Both open through openNoFollow.
 */
#include "base/placedfile.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

namespace orvinet {

namespace {

// A link as the last part of the name makes the open fail; links in the folders before it are
// still followed. O_NONBLOCK lets the open of a pipe without a writer return at once.
int openNoFollow(int folderFd, const char* name)
{
    int fd = -1;
    do
        fd = ::openat(folderFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// A read may bring fewer bytes than asked, so the loop goes on from done. End of file before size
// is reached gives false; a size of 0 reads nothing and gives true.
bool readAll(int fd, qint64 size, QByteArray& bytes)
{
    bytes.resize(qsizetype(size));
    qint64 done = 0;
    while (done < size) {
        const ssize_t got = ::read(fd, bytes.data() + done, size_t(size - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        done += got;
    }
    return true;
}

} // namespace

std::optional<PlacedFile> readPlacedFile(const QString& path, qint64 maxBytes)
{
    const int fd = openNoFollow(AT_FDCWD, QFile::encodeName(path).constData());
    if (fd < 0)
        return std::nullopt;
    std::optional<PlacedFile> placed;
    struct stat status;
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && qint64(status.st_size) <= maxBytes) {
        PlacedFile file;
        file.stamp = FileStamp::ofStatus(status);
        // A file that grew or shrank while it was read is not the one whose stamp was taken.
        struct stat after;
        if (readAll(fd, qint64(status.st_size), file.bytes) && ::fstat(fd, &after) == 0
            && FileStamp::ofStatus(after) == file.stamp)
            placed = std::move(file);
    }
    ::close(fd);
    return placed;
}

bool nothingAt(const QString& path)
{
    struct stat entry;
    return ::lstat(QFile::encodeName(path).constData(), &entry) != 0 && errno == ENOENT;
}

PlacedFileRemoval removePlacedFile(const QString& folder, const QString& name, const FileStamp& recorded)
{
    // The name is looked up relative to folderFd, so a slash could lead to another folder, and a
    // zero character would cut the C string short.
    if (name.isEmpty() || name == u"." || name == u".." || name.contains(u'/') || name.contains(QChar(0)))
        return PlacedFileRemoval::Changed;
    const int folderFd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0)
        return PlacedFileRemoval::Changed;
    const QByteArray entry = QFile::encodeName(name);
    PlacedFileRemoval result = PlacedFileRemoval::Changed;
    struct stat named;
    if (::fstatat(folderFd, entry.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0) {
        result = errno == ENOENT ? PlacedFileRemoval::Missing : PlacedFileRemoval::Changed;
    } else if (S_ISREG(named.st_mode) && FileStamp::ofStatus(named) == recorded) {
        // Opened and looked at again, so that what goes is the very file whose stamp matched.
        const int fd = openNoFollow(folderFd, entry.constData());
        struct stat held;
        if (fd >= 0 && ::fstat(fd, &held) == 0 && held.st_dev == named.st_dev && held.st_ino == named.st_ino
            && FileStamp::ofStatus(held) == recorded && ::unlinkat(folderFd, entry.constData(), 0) == 0)
            result = PlacedFileRemoval::Removed;
        if (fd >= 0)
            ::close(fd);
    }
    ::close(folderFd);
    return result;
}

} // namespace orvinet
