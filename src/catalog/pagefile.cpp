#include "pagefile.h"

#include "htmlnames.h"
#include "base/error.h"

namespace orvinet {

PageFile::PageFile(QString path)
    : m_path(std::move(path))
    , m_file(m_path)
{
    m_file.open();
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
    m_file.commit();
}

void PageFile::writeBytes(const QByteArray& bytes)
{
    m_file.write(bytes);
}

} // namespace orvinet
