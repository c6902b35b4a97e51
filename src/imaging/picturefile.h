#pragma once

#include <cstdio>
#include <memory>

#include <QString>
#include <QtGlobal>

namespace orvinet {

// A picture file open for reading as a stream: decoding holds a small buffer of it at a time,
// never the whole file, however large the file is.
class PictureFile
{
public:
    // Null when the file cannot be opened.
    static std::shared_ptr<PictureFile> open(const QString& path);
    ~PictureFile();
    PictureFile(const PictureFile&) = delete;
    PictureFile& operator=(const PictureFile&) = delete;

    // Back to the first byte; false when the file cannot be repositioned.
    bool rewind();
    std::FILE* stream() const { return m_stream; }
    // The size when the file was opened.
    qint64 size() const { return m_size; }
    // False for a pipe or a device, which can be read only once, from where it stands.
    bool isRegular() const { return m_regular; }

private:
    PictureFile(std::FILE* stream, qint64 size, bool regular);

    std::FILE* m_stream;
    qint64 m_size;
    bool m_regular;
};

} // namespace orvinet
