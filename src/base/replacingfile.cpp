#include "replacingfile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include "base/error.h"

namespace orvinet {

namespace {

constexpr qsizetype kBufferSize = 64 * 1024;

// Errors of rename(2) that say the name cannot take a file, whatever the folder and the disk
// would allow: a folder stands there, the name is too long, or the entry is not ours to replace.
bool isNameFailure(int error)
{
    return error == EISDIR || error == ENOTEMPTY || error == EEXIST || error == ENAMETOOLONG || error == EBUSY
        || error == EPERM || error == EINVAL;
}

// A temporary file is held under an open file description lock while its writer has it open: the
// kernel lets the lock go when the writer ends in any way, a SIGKILL or a crash included, so a
// file nobody holds is a leftover whatever became of its writer. A process id could not say
// that: ids are reused, and a folder shared over the network or with a container sees writers
// whose ids mean nothing here. Locks of this kind, unlike the classic per-process ones, also
// keep two writers of one process (the thumbnail and the one at twice the box) apart.
#ifdef F_OFD_SETLK
constexpr int kSetLock = F_OFD_SETLK;
#else
constexpr int kSetLock = F_SETLK;
#endif

bool lockWhole(int fd, short type)
{
    struct flock lock
    {
    };
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return ::fcntl(fd, kSetLock, &lock) == 0;
}

bool isLowerHex(const char* text, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        if (!((text[i] >= '0' && text[i] <= '9') || (text[i] >= 'a' && text[i] <= 'f')))
            return false;
    }
    return true;
}

// Ours: ".orv" with 1 to 16 hexadecimal digits and "~", or ".orvinet-" with 16 digits and ".tmp"
// as earlier versions named them.
bool isTemporaryName(const char* name)
{
    const size_t length = std::strlen(name);
    if (length >= 6 && length <= 21 && std::strncmp(name, ".orv", 4) == 0 && name[length - 1] == '~')
        return isLowerHex(name + 4, length - 5);
    return length == 29 && std::strncmp(name, ".orvinet-", 9) == 0 && std::strcmp(name + 25, ".tmp") == 0
        && isLowerHex(name + 9, 16);
}

// A temporary name no longer than the name it stands in for (`length` bytes), so that a path the
// file system takes is never refused for its temporary file: a folder near the path length limit
// stays writable. The name is random and created exclusively, so writers side by side never share
// one; the shortest names (six bytes, "a.html") still have sixteen to choose from. At most 21
// bytes: a name too long for the file system fails at its own rename, as that file's failure.
QByteArray temporaryName(qsizetype length)
{
    const int digits = int(std::clamp<qsizetype>(length - 5, 1, 16));
    const QByteArray hex = QByteArray::number(QRandomGenerator::global()->generate64(), 16).rightJustified(16, '0');
    return ".orv" + hex.right(digits) + '~';
}

QString folderOf(const QString& path)
{
    QString trimmed = path;
    while (trimmed.size() > 1 && trimmed.endsWith(u'/'))
        trimmed.chop(1);
    return QFileInfo(trimmed).path();
}

} // namespace

ReplacingFile::ReplacingFile(QString path)
    : m_path(std::move(path))
{ }

ReplacingFile::~ReplacingFile()
{
    discard();
}

void ReplacingFile::open()
{
    discard();
    const QString folder = folderOf(m_path);
    const qsizetype nameLength = QFile::encodeName(QFileInfo(m_path).fileName()).size();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray temporary = QFile::encodeName(folder) + '/' + temporaryName(nameLength);
        const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno != EEXIST)
                break;
            continue;
        }
        // A run that starts while the file is being created may take it for a leftover and
        // remove it before the lock is held: then it is no longer ours, and another name is taken.
        struct stat created;
        const bool locked = lockWhole(fd, F_WRLCK);
        if (!locked && errno != EINVAL && errno != ENOLCK && errno != EOPNOTSUPP) {
            ::close(fd);
            continue;
        }
        if (::fstat(fd, &created) != 0 || created.st_nlink == 0) {
            ::close(fd);
            continue;
        }
        m_fd = fd;
        m_temporaryPath = temporary;
        m_buffer.reserve(kBufferSize);
        return;
    }
    throw cannotCreateFileError(m_path);
}

void ReplacingFile::write(const QByteArray& bytes)
{
    if (m_fd < 0)
        throw cannotWriteFileError(m_path);
    m_buffer.append(bytes);
    if (m_buffer.size() >= kBufferSize)
        flushBuffer();
}

void ReplacingFile::flushBuffer()
{
    const char* data = m_buffer.constData();
    qsizetype left = m_buffer.size();
    while (left > 0) {
        const ssize_t written = ::write(m_fd, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            throw cannotWriteFileError(m_path);
        data += written;
        left -= written;
    }
    m_buffer.clear();
}

void ReplacingFile::commit(const BeforeRename& beforeRename)
{
    if (m_fd < 0)
        throw cannotWriteFileError(m_path);
    flushBuffer();
    const QByteArray target = QFile::encodeName(m_path);
    // A file replaced keeps the permissions it had; a link or a new name gets the usual ones.
    struct stat existing;
    if (::lstat(target.constData(), &existing) == 0 && S_ISREG(existing.st_mode))
        ::fchmod(m_fd, existing.st_mode & 07777);
    if (::fdatasync(m_fd) != 0 && errno != EINVAL) {
        discard();
        throw cannotWriteFileError(m_path);
    }
    if (beforeRename) {
        struct stat written;
        if (::fstat(m_fd, &written) != 0) {
            discard();
            throw cannotWriteFileError(m_path);
        }
        try {
            beforeRename(FileStamp::ofStatus(written));
        } catch (...) {
            discard();
            throw;
        }
    }
    // The lock stays with a second descriptor until the file has its name, so no other run takes
    // the finished file for a leftover; closing the first still reports a write that failed.
    const int holder = ::dup(m_fd);
    const int closed = ::close(m_fd);
    m_fd = holder;
    if (closed != 0 || holder < 0) {
        discard();
        throw cannotWriteFileError(m_path);
    }
    if (::rename(m_temporaryPath.constData(), target.constData()) != 0) {
        const int error = errno;
        discard();
        if (isNameFailure(error))
            throw FileNameError(cannotCreateFileError(m_path));
        throw cannotWriteFileError(m_path);
    }
    m_temporaryPath.clear();
    ::close(m_fd);
    m_fd = -1;
}

void ReplacingFile::discard()
{
    // Removed while still held, so no other run can meet it unheld.
    if (!m_temporaryPath.isEmpty()) {
        ::unlink(m_temporaryPath.constData());
        m_temporaryPath.clear();
    }
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    m_buffer.clear();
}

void replaceFileWith(const QString& path, const QByteArray& bytes, const BeforeRename& beforeRename)
{
    ReplacingFile file(path);
    file.open();
    file.write(bytes);
    file.commit(beforeRename);
}

void removeLeftoverTemporaryFiles(const QString& folder)
{
    const int folderFd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    if (folderFd < 0)
        return;
    DIR* listing = ::fdopendir(folderFd);
    if (!listing) {
        ::close(folderFd);
        return;
    }
    while (const dirent* entry = ::readdir(listing)) {
        if (!isTemporaryName(entry->d_name))
            continue;
        const int fd = ::openat(folderFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        // Only a regular file nobody holds, and still the one at that name when it goes.
        struct stat held;
        struct stat named;
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && lockWhole(fd, F_RDLCK)
            && ::fstatat(folderFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == held.st_dev
            && named.st_ino == held.st_ino)
            ::unlinkat(folderFd, entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(listing);
}

} // namespace orvinet
