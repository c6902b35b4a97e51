#include "htmlnames.h"

#include <initializer_list>

namespace orvinet {

namespace {

struct Replacement
{
    char16_t character;
    QStringView text;
};

QString replaceEach(QStringView name, std::initializer_list<Replacement> replacements)
{
    QString out;
    out.reserve(name.size());
    for (const QChar c : name) {
        const Replacement* found = nullptr;
        for (const Replacement& replacement : replacements) {
            if (c == replacement.character)
                found = &replacement;
        }
        if (found)
            out += found->text;
        else
            out += c;
    }
    return out;
}

} // namespace

QString htmlName(QStringView name)
{
    return replaceEach(name, { { u'&', u"&amp;" }, { u'<', u"&lt;" }, { u'>', u"&gt;" }, { u'"', u"&quot;" } });
}

QString htmlBreakableName(QStringView name)
{
    QString out;
    out.reserve(name.size() + name.size() / 4);
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        out += htmlName(QStringView(&c, 1));
        const bool breaksAfter = c == u'_' || c == u'-' || c == u'.' || c == u' ';
        if (breaksAfter && i + 1 < name.size())
            out += QStringLiteral("<wbr>");
    }
    return out;
}

namespace {

QString percentEncoded(QStringView name)
{
    QString encoded;
    encoded.reserve(name.size());
    for (const QChar c : name) {
        const char16_t unit = c.unicode();
        if (unit == u'%' || unit == u'#' || unit == u'?' || unit == u'\\' || unit < 0x20 || unit == 0x7F)
            encoded += QChar(u'%') + QString::number(unit, 16).rightJustified(2, u'0').toUpper();
        else
            encoded += c;
    }
    return encoded;
}

bool readsAsScheme(QStringView encoded)
{
    return encoded.left(encoded.indexOf(u'/')).contains(u':');
}

// One part of a link, a folder or a name. A browser drops blanks from either end of a link, so
// " lead.jpg" would load "lead.jpg", another picture: a blank at an end of the part is encoded.
// One inside a name stays, and so does a leading blank of a part that will be led by "./" (it no
// longer leads), so that a name reads the same alone and after its folder.
QString encodedPart(QStringView part)
{
    QString encoded = percentEncoded(part);
    if (encoded.endsWith(u' '))
        encoded.replace(encoded.size() - 1, 1, QStringLiteral("%20"));
    if (encoded.startsWith(u' ') && !readsAsScheme(encoded))
        encoded.replace(0, 1, QStringLiteral("%20"));
    return encoded;
}

// The first part of a link, so that a browser can never take its text before a colon for a
// scheme: "./" makes it a relative path whatever follows.
QString leadingPart(QStringView name)
{
    const QString encoded = encodedPart(name);
    return readsAsScheme(encoded) ? QStringLiteral("./") + encoded : encoded;
}

} // namespace

QString htmlLinkName(QStringView name)
{
    return htmlName(leadingPart(name));
}

QString htmlLinkPath(QStringView folder, QStringView name)
{
    if (folder.isEmpty())
        return htmlLinkName(name);
    return htmlName(leadingPart(folder) + u'/' + encodedPart(name));
}

QString htmlSrcsetPath(QStringView folder, QStringView name)
{
    return replaceEach(htmlLinkPath(folder, name), { { u' ', u"%20" }, { u',', u"%2C" } });
}

} // namespace orvinet
