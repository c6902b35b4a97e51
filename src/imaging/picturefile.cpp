#include "imaging/picturefile.h"

#include <sys/stat.h>

#include <QFile>

namespace orvinet {

std::shared_ptr<PictureFile> PictureFile::open(const QString& path)
{
    std::FILE* stream = std::fopen(QFile::encodeName(path).constData(), "rbe");
    if (!stream)
        return nullptr;
    struct stat facts = {};
    if (fstat(fileno(stream), &facts) != 0) {
        std::fclose(stream);
        return nullptr;
    }
    // The decoder reads through its own buffer; a second one in stdio would only copy twice.
    std::setvbuf(stream, nullptr, _IONBF, 0);
    return std::shared_ptr<PictureFile>(new PictureFile(stream, qint64(facts.st_size), S_ISREG(facts.st_mode)));
}

PictureFile::PictureFile(std::FILE* stream, qint64 size, bool regular)
    : m_stream(stream)
    , m_size(size)
    , m_regular(regular)
{ }

PictureFile::~PictureFile()
{
    std::fclose(m_stream);
}

bool PictureFile::rewind()
{
    std::clearerr(m_stream);
    return std::fseek(m_stream, 0, SEEK_SET) == 0;
}

} // namespace orvinet
