#include <cstddef>

#include <QDir>
#include <QFileInfo>

#include "imaging/jpegcodec.h"
#include "imaging/jpegcompressor.h"
#include "base/error.h"
#include "base/replacingfile.h"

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

// The directory entry a write to path replaces: the folder resolved, the last name as it stands,
// since the file takes the place of whatever is at that name, a link included.
QString entryPath(const QString& path)
{
    QString trimmed = path;
    while (trimmed.size() > 1 && trimmed.endsWith(u'/'))
        trimmed.chop(1);
    const QFileInfo entry(trimmed);
    const QString folder = entry.dir().canonicalPath();
    if (folder.isEmpty())
        return QString();
    return QDir(folder).filePath(entry.fileName());
}

FileNameError wouldOverwriteSourceError(const QString& path)
{
    return FileNameError(QStringLiteral("ファイル %1 は変換元の画像なので上書きできません").arg(path));
}

} // namespace

namespace {

QByteArray encoded(const Raster& raster, int quality, JpegScans scans)
{
    if (raster.rgb.size() < std::size_t(qMax(raster.width, 0)) * std::size_t(qMax(raster.height, 0)) * 3)
        throw Error(QStringLiteral("JPEG: the thumbnail raster is smaller than its size"));
    const CompressorPtr compressor(openCompressor());
    if (!compressor)
        throw Error(QStringLiteral("JPEG: cannot start the encoder"));
    if (!compressPicture(compressor.get(), raster.rgb.data(), raster.width, raster.height, quality, scans))
        throw Error(QStringLiteral("JPEG: %1").arg(QString::fromLatin1(compressor->trap.message)));
    return QByteArray(reinterpret_cast<const char*>(compressor->output), qsizetype(compressor->outputSize));
}

} // namespace

QByteArray encodeThumbnail(const Raster& raster)
{
    return encoded(raster, 90, JpegScans::Baseline);
}

QByteArray encodeScreenCopy(const Raster& raster)
{
    return encoded(raster, 85, JpegScans::Baseline);
}

namespace {

// A thumbnail written over its own picture would destroy the picture; however the two paths
// are spelled ("./", a trailing separator, a linked folder), the resolved paths tell. The write
// replaces the entry at the target's name: that entry must be neither the picture's own entry
// nor the file the picture's entry leads to. A link at the target's name that leads to the
// picture is harmless, as the link is replaced and the picture left alone.
void refuseSourceAsTarget(const QString& path, const QString& sourcePicturePath)
{
    const QString target = entryPath(path);
    if (target.isEmpty())
        return;
    if (target == resolvedFilePath(sourcePicturePath) || target == entryPath(sourcePicturePath))
        throw wouldOverwriteSourceError(path);
}

void replaceFile(const QByteArray& bytes, const QString& path, const BeforeRename& beforeRename)
{
    replaceFileWith(path, bytes, beforeRename);
}

} // namespace

void writeThumbnailFile(
    const Raster& raster, const QString& path, const QString& sourcePicturePath, const BeforeRename& beforeRename)
{
    refuseSourceAsTarget(path, sourcePicturePath);
    replaceFile(encodeThumbnail(raster), path, beforeRename);
}

void writeThumbnailFile(
    const QByteArray& jpeg, const QString& path, const QString& sourcePicturePath, const BeforeRename& beforeRename)
{
    refuseSourceAsTarget(path, sourcePicturePath);
    replaceFile(jpeg, path, beforeRename);
}

} // namespace orvinet
