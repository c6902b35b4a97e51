#include "pagefile.h"

#include "htmlnames.h"
#include "settings/error.h"

namespace orvinet {

PageFile::PageFile(QString path)
    : m_path(std::move(path))
    , m_file(m_path)
{
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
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
    const bool flushed = m_file.flush();
    m_file.close();
    if (!flushed || m_file.error() != QFileDevice::NoError)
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
