#include "pagefile.h"

#include "htmlnames.h"
#include "base/error.h"

namespace orvinet {

PageFile::PageFile(QString path, PageEncoding encoding)
    : m_path(std::move(path))
    , m_file(m_path)
    , m_encoding(encoding)
{
    m_file.open();
}

void PageFile::write(QStringView text)
{
    writeText(text);
}

void PageFile::writeName(QStringView name)
{
    writeText(htmlName(name));
}

void PageFile::writeBreakableName(QStringView name)
{
    writeText(htmlBreakableName(name));
}

void PageFile::writeLinkName(QStringView name)
{
    writeText(htmlLinkName(name));
}

void PageFile::writeLinkPath(QStringView folder, QStringView name)
{
    writeText(htmlLinkPath(folder, name));
}

void PageFile::endLine()
{
    writeBytes(QByteArrayLiteral("\r\n"));
}

void PageFile::close()
{
    m_file.commit();
}

void PageFile::writeText(QStringView text)
{
    writeBytes(m_encoding == PageEncoding::Utf8 ? text.toUtf8() : m_encoder.encode(text));
}

void PageFile::writeBytes(const QByteArray& bytes)
{
    m_file.write(bytes);
    m_size += bytes.size();
}

} // namespace orvinet
