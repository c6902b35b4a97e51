#pragma once

#include <cstdio>

#include <QString>
#include <QStringView>

namespace orvinet {

// Text as it may be shown on a terminal: control characters (C0, DEL, C1) and the characters that
// reorder text (bidirectional overrides and isolates) become "\xHH" or "\uHHHH", so a file name
// can neither drive the terminal (retitle it, clear it, move the cursor) nor disguise a line.
// Line breaks are kept when `keepLineBreaks` is set, for messages whose text has lines of its own.
QString terminalSafeText(QStringView text, bool keepLineBreaks);

// Whether the stream is a terminal, where status lines are drawn and names shown escaped.
bool isTerminal(std::FILE* file);

} // namespace orvinet
