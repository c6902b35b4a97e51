#pragma once

#include <QString>

namespace orvinet {

// Texts that the run and the size check share.
inline QString tooSmallLogLine(const QString& picturePath, qint32 width, qint32 height)
{
    return QStringLiteral("%1 is too small.  X=%2  Y=%3").arg(picturePath).arg(width).arg(height);
}

inline QString tooSmallMessage(const QString& fileName, qint32 width, qint32 height)
{
    return QStringLiteral("%1\n画像のサイズが小さすぎます！\nX=%2 , Y=%3").arg(fileName).arg(width).arg(height);
}

// The last WorkLog line of a run the user stopped: how many of its pictures were dealt with.
inline QString stoppedLogLine(qint32 done, qint32 selected)
{
    return QStringLiteral("Run stopped after %1 of %2 selected files.").arg(done).arg(selected);
}

// A picture whose own file (thumbnail, picture page) cannot be written: the WorkLog line starts
// with the picture's path, the box names the picture and the file.
inline QString pictureWriteFailedLogLine(const QString& picturePath, const QString& error)
{
    return QStringLiteral("%1 is not converted: %2").arg(picturePath, error);
}

inline QString pictureWriteFailedMessage(const QString& fileName, const QString& error)
{
    return QStringLiteral("%1\n%2").arg(fileName, error);
}

// A selected file that the folder's record names as one of the program's own thumbnails.
inline QString ownThumbnailLogLine(const QString& picturePath)
{
    return picturePath + QStringLiteral(" is a thumbnail.");
}

// Why a picture's thumbnail is not written over the file at its place.
inline QString notAThumbnailError(const QString& thumbnailPath)
{
    return QStringLiteral("ファイル %1 はサムネイルではないので上書きしません！").arg(thumbnailPath);
}

// With OnlyChanged on, the conversion's last count: pictures whose thumbnails were kept as current.
inline QString keptThumbnailsLogLine(qint32 kept)
{
    return QStringLiteral("Number of Current Thumbnails : %1").arg(kept);
}

inline QString noSelectionMessage()
{
    return QStringLiteral("ファイルが選択されていません！");
}

} // namespace orvinet
