#pragma once

#include <QFont>

namespace orvinet {

// The faces of the dialogs and the log viewer: a proportional Japanese Gothic for the windows,
// a Mincho for the HTML memos, a serif for the minimum-size dialog's labels and boxes. Each falls
// back to the desktop's own face when the Japanese one is not installed.
QFont windowFont();
QFont memoFont();
QFont serifFont(bool bold = false);
// The log's text: the system face at 19 pixels, able to show Japanese.
QFont logFont();

} // namespace orvinet
