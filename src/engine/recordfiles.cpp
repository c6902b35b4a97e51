#include "engine/recordfiles.h"

#include <cerrno>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

#include "base/error.h"
#include "base/replacingfile.h"

namespace orvinet {

namespace {

QByteArray encodedPath(const QString& path)
{
    return QFile::encodeName(path);
}

// O_NONBLOCK keeps open(2) from waiting for a pipe's writer or a device; the file is then read
// only once fstat(2) has shown it to be a regular file.
int openForReading(const QByteArray& path)
{
    int fd = -1;
    do
        fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    while (fd < 0 && errno == EINTR);
    return fd;
}

} // namespace

RegularFileReading readRegularFile(const QString& path, qint64 maxBytes, qint64 offset)
{
    RegularFileReading reading;
    const QByteArray name = encodedPath(path);
    const int fd = openForReading(name);
    if (fd < 0) {
        struct stat entry;
        if (errno == ENOENT || ::stat(name.constData(), &entry) != 0)
            return reading; // nothing there (a link leading nowhere included)
        reading.status
            = S_ISREG(entry.st_mode) ? RegularFileReading::Status::Unreadable : RegularFileReading::Status::NotRegular;
        return reading;
    }
    struct stat status;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        reading.status = RegularFileReading::Status::NotRegular;
        return reading;
    }
    reading.device = quint64(status.st_dev);
    reading.inode = quint64(status.st_ino);
    const qint64 left = qint64(status.st_size) - offset;
    if ((offset == 0 && left > maxBytes) || ::lseek(fd, off_t(offset), SEEK_SET) < 0) {
        ::close(fd);
        reading.status = RegularFileReading::Status::Unreadable;
        return reading;
    }
    // The file may still grow while it is read (another run appending): what is there is read, up
    // to the limit.
    QByteArray bytes;
    bytes.resize(qsizetype(qBound<qint64>(0, left, maxBytes)) + 4096);
    qsizetype filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (filled >= maxBytes)
                break;
            bytes.resize(qsizetype(qMin<qint64>(maxBytes, qint64(bytes.size()) * 2)));
        }
        const ssize_t n = ::read(fd, bytes.data() + filled, size_t(bytes.size() - filled));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            reading.status = RegularFileReading::Status::Unreadable;
            return reading;
        }
        if (n == 0)
            break;
        filled += n;
    }
    ::close(fd);
    bytes.truncate(filled);
    reading.bytes = std::move(bytes);
    reading.status = RegularFileReading::Status::Read;
    return reading;
}

FolderLock::FolderLock(const QString& folder)
{
    m_fd = ::open(encodedPath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

FolderLock::~FolderLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool FolderLock::lockShared()
{
    if (m_fd < 0)
        return false;
    // A run that compacts holds the lock alone for a moment; a process stopped while it holds it
    // must not hold this one up for ever, so the wait has an end.
    using namespace std::chrono_literals;
    const auto giveUp = std::chrono::steady_clock::now() + 30s;
    for (;;) {
        if (::flock(m_fd, LOCK_SH | LOCK_NB) == 0)
            return true;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return false;
        if (std::chrono::steady_clock::now() > giveUp)
            return false;
        std::this_thread::sleep_for(5ms);
    }
}

bool FolderLock::tryLockExclusive()
{
    if (m_fd < 0)
        return false;
    int result = -1;
    do
        result = ::flock(m_fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    return result == 0;
}

void FolderLock::unlock()
{
    if (m_fd >= 0)
        ::flock(m_fd, LOCK_UN);
}

void FolderLock::syncFolder()
{
    if (m_fd >= 0)
        ::fsync(m_fd);
}

JournalFile::JournalFile(QString path)
    : m_path(std::move(path))
{ }

JournalFile::~JournalFile()
{
    close();
}

void JournalFile::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

void JournalFile::open()
{
    const QByteArray name = encodedPath(m_path);
    // Whatever else stands at the name (a pipe, a socket, a link) is replaced by an empty journal
    // once; a folder there stops the run, as a folder the record cannot be written into would.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd = ::open(
            name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
        struct stat status;
        if (fd >= 0 && ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
            m_fd = fd;
            return;
        }
        if (fd >= 0)
            ::close(fd);
        else if (errno == ENOENT || errno == ENOSPC || errno == EDQUOT || errno == EROFS || errno == EACCES)
            break;
        if (attempt == 0) {
            try {
                replaceFileWith(m_path, QByteArray());
            } catch (const Error& error) {
                // Not the failure of one picture's name: no thumbnail can be placed without it.
                throw Error(error.message());
            }
        }
    }
    throw cannotCreateFileError(m_path);
}

void JournalFile::append(const QByteArray& line)
{
    if (m_fd < 0)
        open();
    // One write, so that the line lands whole after whatever another run has appended. A write
    // cut short (the disk full) leaves a piece of a line: it is an error, the file it was for is
    // not put in place, and the line feed that starts every entry keeps the next one whole.
    ssize_t written = -1;
    do
        written = ::write(m_fd, line.constData(), size_t(line.size()));
    while (written < 0 && errno == EINTR);
    if (written != ssize_t(line.size()) || (::fdatasync(m_fd) != 0 && errno != EINVAL))
        throw cannotWriteFileError(m_path);
}

} // namespace orvinet
