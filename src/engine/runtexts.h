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

// A file at a thumbnail's place that is not what the program writes there: it stays, and the
// picture's thumbnail takes the next free name.
inline QString usersFileKeptLogLine(const QString& picturePath, const QString& keptPath, const QString& thumbnailPath)
{
    return QStringLiteral("%1 has its thumbnail written as %3: %2 is not a thumbnail of this program and is kept.")
        .arg(picturePath, keptPath, thumbnailPath);
}

// A file the record did not name, replaced as an earlier thumbnail of the picture.
inline QString unrecordedThumbnailReplacedLogLine(const QString& picturePath, const QString& replacedPath)
{
    return QStringLiteral("%1 replaces %2, a thumbnail of its size that the record did not name.")
        .arg(picturePath, replacedPath);
}

// A selected file that the record names as a thumbnail but that has changed since it was written.
inline QString changedThumbnailLogLine(const QString& picturePath)
{
    return picturePath + QStringLiteral(" has changed since it was recorded as a thumbnail: it is taken as a picture.");
}

// A file at the name of the thumbnail record or its journal that is not a regular file.
inline QString recordFileIgnoredLogLine(const QString& path)
{
    return path + QStringLiteral(" is not a regular file and is not read as the thumbnail record.");
}

// With OnlyChanged on, the conversion's last count: pictures whose thumbnails were kept as current.
inline QString keptThumbnailsLogLine(qint32 kept)
{
    return QStringLiteral("Number of Current Thumbnails : %1").arg(kept);
}

// The program's own files that no longer belong, at the end of a run that went through: removed
// when they are as the program wrote them, named and kept when they have changed since.
inline QString pictureGoneRemovedLogLine(const QString& path)
{
    return path + QStringLiteral(" is removed: its picture is gone.");
}

inline QString fewerPagesRemovedLogLine(const QString& path)
{
    return path + QStringLiteral(" is removed: the catalog has fewer pages now.");
}

inline QString changedPageKeptLogLine(const QString& path)
{
    return path + QStringLiteral(" is no longer part of the catalog but has changed since it was written: it is kept.");
}

inline QString changedThumbnailKeptLogLine(const QString& path)
{
    return path
        + QStringLiteral(" belongs to a picture that is gone but has changed since it was written: it is kept.");
}

inline QString noSelectionMessage()
{
    return QStringLiteral("ファイルが選択されていません！");
}

} // namespace orvinet
