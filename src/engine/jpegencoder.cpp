#include <cstddef>

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include "engine/jpegcodec.h"
#include "engine/jpegcompressor.h"
#include "base/error.h"

namespace orvinet {

namespace {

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
    const CompressorPtr compressor(openCompressor());
    if (!compressor)
        throw Error(QStringLiteral("JPEG: cannot start the encoder"));
    if (!compressThumbnail(compressor.get(), raster.rgb.data(), raster.width, raster.height))
        throw Error(QStringLiteral("JPEG: %1").arg(QString::fromLatin1(compressor->trap.message)));
    return QByteArray(reinterpret_cast<const char*>(compressor->output), qsizetype(compressor->outputSize));
}

namespace {

// A thumbnail written over its own picture would destroy the picture; however the two paths
// are spelled (symbolic links, "./", a trailing separator), the resolved paths tell.
void refuseSourceAsTarget(const QString& path, const QString& sourcePicturePath)
{
    const QString source = resolvedFilePath(sourcePicturePath);
    if (!source.isEmpty() && source == resolvedFilePath(path))
        throw wouldOverwriteSourceError(path);
}

// The new file is written beside the target and renamed over it, so an existing thumbnail is
// replaced whole or not at all.
void replaceFile(const QByteArray& bytes, const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw cannotCreateFileError(path);
    // QSaveFile::commit (Qt 6.4) renames the file even when flushing its buffer fails, which
    // would put a cut-off thumbnail in place; flushing first catches that, and the unrenamed
    // file is removed when `file` goes.
    if (file.write(bytes) != bytes.size() || !file.flush() || !file.commit())
        throw cannotWriteFileError(path);
}

} // namespace

void writeThumbnailFile(const Raster& raster, const QString& path, const QString& sourcePicturePath)
{
    refuseSourceAsTarget(path, sourcePicturePath);
    replaceFile(encodeThumbnail(raster), path);
}

void writeThumbnailFile(const QByteArray& jpeg, const QString& path, const QString& sourcePicturePath)
{
    refuseSourceAsTarget(path, sourcePicturePath);
    replaceFile(jpeg, path);
}

} // namespace orvinet
