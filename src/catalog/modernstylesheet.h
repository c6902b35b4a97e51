#pragma once

#include <QByteArray>
#include <QString>

namespace orvinet {

// The one style sheet of the modern pages, written beside them: the thumbnail grid that reflows
// to the window, the picture scaled to the window, light and dark colours. Nothing is fetched.
QString modernStyleSheetName();
QByteArray modernStyleSheet();

// Writes the style sheet into folder, replacing the one there whole; raises Error on failure.
void writeModernStyleSheet(const QString& folder);

} // namespace orvinet
