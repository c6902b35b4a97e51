#include "pagefile.h"

#include "htmlnames.h"
#include "base/error.h"

namespace orvinet {

PageFile::PageFile(QString path)
    : m_path(std::move(path))
    , m_file(m_path)
{
    if (!m_file.open(QIODevice::WriteOnly))
        throw cannotCreateFileError(m_path);
}

void PageFile::write(QStringView text)
{
    writeBytes(m_encoder.encode(text));
}

void PageFile::writeName(QStringView name)
{
    writeBytes(m_encoder.encode(htmlName(name)));
}

void PageFile::writeLinkName(QStringView name)
{
    writeBytes(m_encoder.encode(htmlLinkName(name)));
}

void PageFile::writeLinkPath(QStringView folder, QStringView name)
{
    writeBytes(m_encoder.encode(htmlLinkPath(folder, name)));
}

void PageFile::endLine()
{
    writeBytes(QByteArrayLiteral("\r\n"));
}

void PageFile::close()
{
    // QSaveFile::commit (Qt 6.4) renames the file even when flushing its buffer fails, so the
    // buffer is flushed first; an uncommitted file is removed and the old page stays.
    if (!m_file.flush() || !m_file.commit())
        throw cannotWriteFileError(m_path);
}

void PageFile::writeBytes(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return;
    if (m_file.write(bytes) != bytes.size())
        throw cannotWriteFileError(m_path);
}

} // namespace orvinet
