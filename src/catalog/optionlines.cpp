/*
 * Cuts the text of a multi-line option into lines and writes them to a page one at a time, so the
 * page's own line ends replace whatever breaks the stored text had.
 */
#include "optionlines.h"

#include "pagefile.h"
#include "settings/optionssource.h"

namespace orvinet {

QStringList splitOptionLines(QStringView text)
{
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    if (nul >= 0)
        text = text.first(nul);

    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.sliced(start, i - start).toString());
        // CR LF counts as one break: "a\r\n\nb" gives "a", an empty line and "b".
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.sliced(start).toString());
    return lines;
}

void writeOptionLines(PageFile& file, const OptionsSource& options, OptionName name)
{
    for (const QString& line : splitOptionLines(options.text(name)))
        file.writeLine(line);
}

} // namespace orvinet
