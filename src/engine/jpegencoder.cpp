#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <jpeglib.h>

#include "engine/jpegcodec.h"
#include "engine/jpegerrortrap.h"
#include "settings/error.h"

namespace orvinet {

namespace {

// All libjpeg state of one encode, made by openCompressor and ended by closeCompressor, with the
// output buffer libjpeg grows with malloc. The functions that call libjpeg arm the trap
// themselves and hold nothing with a destructor.
struct Compressor
{
    jpeg_compress_struct info;
    JpegErrorTrap trap;
    unsigned char* output;
    unsigned long outputSize;
};

Compressor* openCompressor()
{
    auto* compressor = static_cast<Compressor*>(std::calloc(1, sizeof(Compressor)));
    if (!compressor)
        return nullptr;
    compressor->info.err = installErrorTrap(compressor->trap);
    if (setjmp(compressor->trap.jump)) {
        jpeg_destroy_compress(&compressor->info);
        std::free(compressor->output);
        std::free(compressor);
        return nullptr;
    }
    jpeg_create_compress(&compressor->info);
    jpeg_mem_dest(&compressor->info, &compressor->output, &compressor->outputSize);
    return compressor;
}

void closeCompressor(Compressor* compressor)
{
    if (!compressor)
        return;
    jpeg_destroy_compress(&compressor->info);
    std::free(compressor->output);
    std::free(compressor);
}

// Encodes rows of three bytes a pixel with libjpeg's defaults at quality 90, baseline tables
// forced: a sequential JFIF file, YCbCr with 2x2 chroma subsampling, standard Huffman tables,
// no restart markers and no other markers.
bool compressRgb(Compressor* compressor, const std::uint8_t* rgb, int width, int height)
{
    if (setjmp(compressor->trap.jump))
        return false;
    jpeg_compress_struct& info = compressor->info;
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    const std::size_t stride = std::size_t(width) * 3;
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb + std::size_t(info.next_scanline) * stride);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    return true;
}

struct CloseCompressor
{
    void operator()(Compressor* compressor) const { closeCompressor(compressor); }
};

// The path a file has or would have with every symbolic link, "." and ".." resolved; empty when
// its folder does not exist.
QString resolvedFilePath(const QString& path)
{
    const QFileInfo file(path);
    if (file.exists())
        return file.canonicalFilePath();
    QString trimmed = path;
    while (trimmed.size() > 1 && trimmed.endsWith(u'/'))
        trimmed.chop(1);
    const QFileInfo withoutTrailingSeparator(trimmed);
    if (withoutTrailingSeparator.exists())
        return withoutTrailingSeparator.canonicalFilePath();
    const QString folder = withoutTrailingSeparator.dir().canonicalPath();
    if (folder.isEmpty())
        return QString();
    return QDir(folder).filePath(withoutTrailingSeparator.fileName());
}

Error wouldOverwriteSourceError(const QString& path)
{
    return Error(QStringLiteral("ファイル %1 は変換元の画像なので上書きできません").arg(path));
}

} // namespace

QByteArray encodeThumbnail(const Raster& raster)
{
    if (raster.rgb.size() < std::size_t(qMax(raster.width, 0)) * std::size_t(qMax(raster.height, 0)) * 3)
        throw Error(QStringLiteral("JPEG: the thumbnail raster is smaller than its size"));
    const std::unique_ptr<Compressor, CloseCompressor> compressor(openCompressor());
    if (!compressor)
        throw Error(QStringLiteral("JPEG: cannot start the encoder"));
    if (!compressRgb(compressor.get(), raster.rgb.data(), raster.width, raster.height))
        throw Error(QStringLiteral("JPEG: %1").arg(QString::fromLatin1(compressor->trap.message)));
    return QByteArray(reinterpret_cast<const char*>(compressor->output), qsizetype(compressor->outputSize));
}

void saveThumbnail(const Raster& raster, const QString& path, const QString& sourcePicturePath)
{
    // A thumbnail written over its own picture would destroy the picture; however the two paths
    // are spelled (symbolic links, "./", a trailing separator), the resolved paths tell.
    const QString source = resolvedFilePath(sourcePicturePath);
    if (!source.isEmpty() && source == resolvedFilePath(path))
        throw wouldOverwriteSourceError(path);

    const QByteArray bytes = encodeThumbnail(raster);

    // The new file is written beside the target and renamed over it, so an existing thumbnail is
    // replaced whole or not at all.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw cannotCreateFileError(path);
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw cannotWriteFileError(path);
}

} // namespace orvinet
