#include "replacingfile.h"

#include <cerrno>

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
    // A short name of our own, not one made from the target's: a name near the file system's
    // length limit must fail at its own rename, as that picture's failure, not here.
    const QString folder = folderOf(m_path);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name
            = QStringLiteral(".orvinet-%1.tmp").arg(QRandomGenerator::global()->generate64(), 16, 16, QChar(u'0'));
        const QByteArray temporary = QFile::encodeName(folder + u'/' + name);
        const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            m_fd = fd;
            m_temporaryPath = temporary;
            m_buffer.reserve(kBufferSize);
            return;
        }
        if (errno != EEXIST)
            break;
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
    const int closed = ::close(m_fd);
    m_fd = -1;
    if (closed != 0) {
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
}

void ReplacingFile::discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporaryPath.isEmpty()) {
        ::unlink(m_temporaryPath.constData());
        m_temporaryPath.clear();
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

} // namespace orvinet
