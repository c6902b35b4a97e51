#pragma once

#include <QFile>
#include <QString>
#include <QStringView>

#include "cp932encoder.h"

namespace orvinet {

// One page file of the catalog being written: pieces that continue the current line, line
// ends of CR LF, bytes in CP932 without a byte order mark. Every failure raises Error, so a
// full disk ends the run instead of leaving a page that only looks finished.
class PageFile
{
public:
    // Creates (or empties) the file; raises cannotCreateFileError.
    explicit PageFile(QString path);
    PageFile(const PageFile&) = delete;
    PageFile& operator=(const PageFile&) = delete;

    // Text of the program or of the user's HTML, written as it is.
    void write(QStringView text);
    // Text that is data, not markup, shown as text or inside an attribute: a name from the disk,
    // the maintainer's address.
    void writeName(QStringView name);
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

    // Flushes and closes; raises cannotWriteFileError when the bytes did not reach the file.
    void close();

    const QString& path() const { return m_path; }

private:
    void writeBytes(const QByteArray& bytes);

    QString m_path;
    QFile m_file;
    Cp932Encoder m_encoder;
};

} // namespace orvinet
