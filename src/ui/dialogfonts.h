#pragma once

#include <QFont>
#include <QString>

namespace orvinet {

// The faces of the dialogs and the log viewer: a proportional Japanese Gothic for the windows,
// a Mincho for the HTML memos, a serif for the minimum-size dialog's labels and boxes. Each falls
// back to the desktop's own face when the Japanese one is not installed.
QFont windowFont();
QFont memoFont();
QFont serifFont(bool bold = false);
// The log's text: the system face at 19 pixels, able to show Japanese.
QFont logFont();

// Group captions that sit on the group's frame line, the frame drawn all round: the look the
// windows' pixel places were laid out for. For a window's style sheet.
QString groupBoxStyleSheet();

} // namespace orvinet
