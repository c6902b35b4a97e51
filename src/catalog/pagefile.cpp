#include "pagefile.h"

#include <algorithm>
#include <optional>

#include "htmlnames.h"
#include "base/error.h"
#include "base/placedfile.h"

namespace orvinet {

namespace {

// No page of a catalog comes near this; a larger file at the name is simply written anew.
constexpr qint64 kLargestComparedPage = qint64(256) << 20;

// Whether `old` is the page `fresh` but for its "Last Update" text, which stands in fresh at
// start..end; how many bytes longer old is, when it is.
std::optional<qint64> sameButForUpdate(const QByteArray& old, const QByteArray& fresh, qint64 start, qint64 end)
{
    if (start < 0)
        return old == fresh ? std::optional<qint64>(0) : std::nullopt;
    const qint64 tail = fresh.size() - end;
    if (old.size() < start + tail)
        return std::nullopt;
    const QByteArrayView oldView(old);
    const QByteArrayView freshView(fresh);
    if (oldView.first(start) != freshView.first(start) || oldView.last(tail) != freshView.last(tail))
        return std::nullopt;
    // The old text in its place must be a "Last Update" text too: one line, no markup.
    const QByteArrayView oldUpdate = oldView.sliced(start, old.size() - tail - start);
    const QByteArrayView prefix = freshView.sliced(start, std::min<qint64>(end - start, 13));
    if (!oldUpdate.startsWith(prefix) || !oldUpdate.endsWith(')'))
        return std::nullopt;
    for (const char c : oldUpdate) {
        if (c == '\r' || c == '\n' || c == '<' || c == '>')
            return std::nullopt;
    }
    return qint64(old.size()) - qint64(fresh.size());
}

} // namespace

PageFile::PageFile(QString path, PageEncoding encoding, bool keepUnchanged)
    : m_path(std::move(path))
    , m_file(m_path)
    , m_encoding(encoding)
    , m_keepUnchanged(keepUnchanged)
{
    if (!m_keepUnchanged)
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

void PageFile::writeLastUpdate(QStringView text)
{
    m_updateStart = m_size;
    writeText(text);
    m_updateEnd = m_size;
}

void PageFile::endLine()
{
    writeBytes(QByteArrayLiteral("\r\n"));
}

FileStamp PageFile::close()
{
    if (m_keepUnchanged) {
        if (const std::optional<PlacedFile> old = readPlacedFile(m_path, kLargestComparedPage)) {
            if (const auto shift = sameButForUpdate(old->bytes, m_held, m_updateStart, m_updateEnd)) {
                m_kept = true;
                m_keptShift = *shift;
                m_held.clear();
                return old->stamp;
            }
        }
        m_file.open();
        m_file.write(m_held);
        m_held.clear();
    }
    FileStamp placed;
    m_file.commit([&placed](const FileStamp& stamp) { placed = stamp; });
    return placed;
}

qint64 PageFile::placedOffset(qint64 offset) const
{
    return m_kept && m_updateEnd >= 0 && offset >= m_updateEnd ? offset + m_keptShift : offset;
}

void PageFile::writeText(QStringView text)
{
    writeBytes(m_encoding == PageEncoding::Utf8 ? text.toUtf8() : m_encoder.encode(text));
}

void PageFile::writeBytes(const QByteArray& bytes)
{
    if (m_keepUnchanged)
        m_held.append(bytes);
    else
        m_file.write(bytes);
    m_size += bytes.size();
}

} // namespace orvinet
