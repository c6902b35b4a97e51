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
//
// A page that keeps its file when unchanged is held whole until it is closed, and takes its place
// only when its bytes differ from those of the file at its name, the time of its "Last Update"
// text aside: a page that would say the same as before is left as it is, untouched, and its old
// date then tells when it last changed.
class PageFile
{
public:
    // Starts the file; raises cannotCreateFileError.
    explicit PageFile(QString path, PageEncoding encoding = PageEncoding::Cp932, bool keepUnchanged = false);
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

    // The page's "Last Update" text: the one piece that may differ from the file at the name
    // without the page counting as changed. At most one a page.
    void writeLastUpdate(QStringView text);

    // Bytes of a page written before, in the page's encoding already.
    void writeEncoded(const QByteArray& bytes) { writeBytes(bytes); }

    // Puts the page in its place, or leaves the file there when it is kept unchanged, and gives
    // the size and time of the file now at the name (as the synced file had them before it took
    // its place). Raises cannotWriteFileError when the bytes did not reach it.
    FileStamp close();
    // Whether close left the file at the name as it was.
    bool keptUnchanged() const { return m_kept; }
    // Where a piece written at `offset` stands in the file at the name once the page is closed:
    // a page kept unchanged may hold a "Last Update" text of another length.
    qint64 placedOffset(qint64 offset) const;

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
    const bool m_keepUnchanged;
    QByteArray m_held; // the whole page, while it may still be kept unchanged
    qint64 m_updateStart = -1;
    qint64 m_updateEnd = -1;
    bool m_kept = false;
    qint64 m_keptShift = 0;
};

} // namespace orvinet
