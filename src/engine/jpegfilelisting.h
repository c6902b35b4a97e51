#pragma once

#include <QString>
#include <QStringList>

namespace orvinet {

// Which files are the pictures of a folder: the JPEG files ("*.jpg;*.jpeg"), and with HEIF on
// (the stored value HeifPictures) the HEIF files beside them ("*.heic;*.heif;*.hif").
enum class ListedPictures { Jpeg, JpegAndHeif };

// The names a file list shows for a folder: plain, non-hidden files matching the pictures'
// patterns without regard to letter case, sorted by name with letter case ignored.
QStringList listJpegFiles(const QString& folder, ListedPictures listed = ListedPictures::Jpeg);

// The order of that list: by name with letter case ignored, names equal but for it by their code
// units. Folders of a tree are taken in the same order, so that a tree reads like its lists.
void sortByListName(QStringList& names);

// The pictures of the folder (as listJpegFiles counts them) whose names are not valid UTF-8.
// Such a name has no exact form in the program's text, so the file cannot be opened by it and is
// left out of listJpegFiles. Each comes back readable, the bytes that are not UTF-8 as "\xHH".
QStringList listUnreadableJpegNames(const QString& folder, ListedPictures listed = ListedPictures::Jpeg);

// The work log line for such a file, by its path.
inline QString unreadableNameLogLine(const QString& path)
{
    return QStringLiteral("%1 is skipped: its name is not valid UTF-8.").arg(path);
}

} // namespace orvinet
