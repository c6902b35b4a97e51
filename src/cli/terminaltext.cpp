/*
 * Replaces characters that could steer a terminal or reorder its text with visible codes, one
 * UTF-16 unit at a time. Surrogate pairs pass through unchanged, as no tested range covers them.
 */
#include "terminaltext.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace orvinet {

namespace {

bool reordersText(char16_t unit)
{
    return unit == 0x061C || unit == 0x200E || unit == 0x200F || (unit >= 0x202A && unit <= 0x202E)
        || (unit >= 0x2066 && unit <= 0x2069);
}

} // namespace

QString terminalSafeText(QStringView text, bool keepLineBreaks)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        const bool control = unit < 0x20 || (unit >= 0x7F && unit <= 0x9F);
        // Padding keeps two digits: a tab becomes \x09, an escape \x1B. A line feed stays only
        // with keepLineBreaks; a carriage return is escaped either way.
        if (control && !(keepLineBreaks && unit == u'\n'))
            shown += QStringLiteral("\\x") + QString::number(unit, 16).rightJustified(2, u'0').toUpper();
        else if (reordersText(unit))
            shown += QStringLiteral("\\u") + QString::number(unit, 16).toUpper();
        else
            shown += c;
    }
    return shown;
}

bool isTerminal(std::FILE* file)
{
#ifdef _WIN32
    return _isatty(_fileno(file)) != 0;
#else
    return isatty(fileno(file)) != 0;
#endif
}

} // namespace orvinet
