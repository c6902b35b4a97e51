#pragma once

#include <QString>
#include <QStringView>

#include "base/replacingfile.h"
#include "cp932encoder.h"

namespace orvinet {

// How a page's text becomes bytes: CP932 for the classic pages, UTF-8 for the modern ones.
enum class PageEncoding { Cp932, Utf8 };

// One page file of the catalog being written: pieces that continue the current line, line
// ends of CR LF, bytes in the page's encoding without a byte order mark. Every failure raises Error, so a
// full disk ends the run instead of leaving a page that only looks finished. The page is written
// beside its place and takes it whole when closed: a page given up half-way (an error, another
// run writing the same page at the same time, a killed run) never shows cut off, and a link
// standing at the page's name is replaced, not written through.
class PageFile
{
public:
    // Starts the file; raises cannotCreateFileError.
    explicit PageFile(QString path, PageEncoding encoding = PageEncoding::Cp932);
    PageFile(const PageFile&) = delete;
    PageFile& operator=(const PageFile&) = delete;

    // Text of the program or of the user's HTML, written as it is.
    void write(QStringView text);
    // Text that is data, not markup, shown as text or inside an attribute: a name from the disk,
    // the maintainer's address.
    void writeName(QStringView name);
    // A name shown as text that may wrap between its parts (htmlBreakableName).
    void writeBreakableName(QStringView name);
    // A name from the disk as an HREF or SRC value.
    void writeLinkName(QStringView name);
    // A name from the disk in a folder below the page's as an HREF or SRC value.
    void writeLinkPath(QStringView folder, QStringView name);
    void endLine();
    void writeLine(QStringView text)
    {
        write(text);
        endLine();
    }

    // Bytes of a page written before, in the page's encoding already.
    void writeEncoded(const QByteArray& bytes) { writeBytes(bytes); }

    // Puts the page in its place; raises cannotWriteFileError when the bytes did not reach it.
    void close();

    // The bytes written so far: where the next piece will stand in the file.
    qint64 size() const { return m_size; }

    const QString& path() const { return m_path; }

private:
    void writeBytes(const QByteArray& bytes);
    void writeText(QStringView text);

    QString m_path;
    ReplacingFile m_file;
    PageEncoding m_encoding;
    Cp932Encoder m_encoder;
    qint64 m_size = 0;
};

} // namespace orvinet
