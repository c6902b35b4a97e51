#pragma once

#include <QByteArray>
#include <QString>

#include "base/filestamp.h"

namespace orvinet {

class PageFile;

// The one style sheet of the modern pages, written beside them: the thumbnail grid that reflows
// to the window, the picture scaled to the window, light and dark colours. Nothing is fetched.
QString modernStyleSheetName();
QByteArray modernStyleSheet();

// Writes the style sheet into folder, replacing the one there whole (or, keepUnchanged, leaving
// one of the same bytes as it is); raises Error on failure. Gives the stamp of the file there.
FileStamp writeModernStyleSheet(const QString& folder, bool keepUnchanged = false);

// The lines every modern page starts with, up to its viewport line inside the head.
void writeModernHeadStart(PageFile& file);
// The head's link to the style sheet beside the pages.
void writeStyleSheetLink(PageFile& file);

} // namespace orvinet
