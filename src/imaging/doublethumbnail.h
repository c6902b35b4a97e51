#pragma once

#include <QSize>
#include <QString>

namespace orvinet {

// The thumbnail for high-density screens that the modern pages offer beside each thumbnail: the
// same picture fitted into a box twice as wide and high, named by "@2x" before the extension
// ("_a.jpg" gives "_a@2x.jpg"). The run takes both names together, so neither can fall on a
// picture of the run or on another thumbnail, and the record names both as the program's own.
QString doubleThumbnailName(const QString& thumbnailName);
// The thumbnail's name with tag before its extension: the names of the files that go with it.
QString taggedThumbnailName(const QString& thumbnailName, QStringView tag);
QSize doubleBox(QSize box);

} // namespace orvinet
