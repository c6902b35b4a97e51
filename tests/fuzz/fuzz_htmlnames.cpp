// The catalog's name writer, checked for what it promises rather than for crashes alone: every
// name comes back exactly from what a browser reads, no name adds markup or cuts a link short,
// no link reads as a URL scheme, and names without a colon keep their bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <iconv.h>

#include <QString>

#include "catalog/cp932encoder.h"
#include "catalog/htmlnames.h"
// Last: its macro would clash with names in the headers above.
#include "fuzzcheck.h"

namespace {

// What an HTML parser reads from the text of an attribute or an element: the four entities the
// writer uses and numeric character references. Anything else is left as it stands.
QString unescaped(const QString& html)
{
    QString out;
    for (qsizetype i = 0; i < html.size();) {
        if (html[i] != u'&') {
            out += html[i++];
            continue;
        }
        const qsizetype end = html.indexOf(u';', i);
        check(end > i); // every ampersand starts a reference
        const QStringView name = QStringView(html).mid(i + 1, end - i - 1);
        if (name == u"amp")
            out += u'&';
        else if (name == u"lt")
            out += u'<';
        else if (name == u"gt")
            out += u'>';
        else if (name == u"quot")
            out += u'"';
        else if (name.startsWith(u'#')) {
            bool ok = false;
            const uint codePoint = name.mid(1).toUInt(&ok);
            check(ok && codePoint <= 0x10FFFF);
            // Built by hand: Qt's UCS-4 and UTF-16 decoders drop U+FEFF as a byte order mark.
            if (QChar::requiresSurrogates(codePoint)) {
                out += QChar(QChar::highSurrogate(codePoint));
                out += QChar(QChar::lowSurrogate(codePoint));
            } else {
                out += QChar(char16_t(codePoint));
            }
        } else {
            check(false);
        }
        i = end + 1;
    }
    return out;
}

bool isHex(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F');
}

// The link text with its percent-escapes undone; every "%" must start one.
QString percentDecoded(const QString& link)
{
    QString out;
    for (qsizetype i = 0; i < link.size(); ++i) {
        if (link[i] != u'%') {
            out += link[i];
            continue;
        }
        check(i + 2 < link.size() && isHex(link[i + 1]) && isHex(link[i + 2]));
        out += QChar(char16_t(link.mid(i + 1, 2).toUInt(nullptr, 16)));
        i += 2;
    }
    return out;
}

bool firstPartHasColon(const QString& text)
{
    return text.left(text.indexOf(u'/')).contains(u':');
}

void checkNoMarkup(const QString& html)
{
    check(!html.contains(u'<') && !html.contains(u'>') && !html.contains(u'"'));
}

// A link as written, checked and taken apart: the text after any scheme guard.
QString checkedLink(const QString& html, bool guarded)
{
    checkNoMarkup(html);
    const QString link = unescaped(html);
    for (const QChar c : link)
        check(c != u'#' && c != u'?' && c != u'\\' && c.unicode() >= 0x20 && c.unicode() != 0x7F);
    check(!firstPartHasColon(link));
    if (guarded)
        check(link.startsWith(u"./"));
    return guarded ? link.mid(2) : link;
}

QString cp932Decoded(const QByteArray& bytes)
{
    static const iconv_t cd = iconv_open("UTF-16LE", "CP932");
    QByteArray out(bytes.size() * 4 + 4, '\0');
    char* in = const_cast<char*>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    char* to = out.data();
    size_t outLeft = size_t(out.size());
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    check(iconv(cd, &in, &inLeft, &to, &outLeft) != size_t(-1) && inLeft == 0);
    QString text;
    for (qsizetype i = 0; i + 1 < out.size() - qsizetype(outLeft); i += 2)
        text += QChar(char16_t(static_cast<unsigned char>(out[i]) | static_cast<unsigned char>(out[i + 1]) << 8));
    return text;
}

// Half a surrogate pair is no character; the page gets U+FFFD for it.
QString asCharacters(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += c;
            out += text[++i];
        } else if (c.isSurrogate()) {
            out += QChar(QChar::ReplacementCharacter);
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace orvinet;
    // Two names (a folder and a file), UTF-16 code units split at the first zero unit, so any
    // character a name can hold, paired or not, is reached.
    QString input;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        input += QChar(char16_t(data[i] | data[i + 1] << 8));
    const qsizetype split = input.indexOf(QChar(u'\0'));
    const QString folder = split < 0 ? QString() : input.left(split);
    const QString name = split < 0 ? input : input.mid(split + 1);

    const QString text = htmlName(name);
    checkNoMarkup(text);
    check(unescaped(text) == name);
    if (!name.contains(u'&') && !name.contains(u'<') && !name.contains(u'>') && !name.contains(u'"'))
        check(text == name);

    const bool guarded = firstPartHasColon(name);
    const QString encodedName = checkedLink(htmlLinkName(name), guarded);
    check(percentDecoded(encodedName) == name);

    const QString path = htmlLinkPath(folder, name);
    if (folder.isEmpty()) {
        check(path == htmlLinkName(name));
    } else {
        const QString encodedPath = checkedLink(path, firstPartHasColon(folder));
        check(encodedPath.endsWith(u'/' + encodedName));
        check(percentDecoded(encodedPath.chopped(encodedName.size() + 1)) == folder);
    }

    // The page's bytes read back as the very same characters.
    Cp932Encoder encoder;
    const QByteArray bytes = encoder.encode(text);
    check(unescaped(cp932Decoded(bytes)) == asCharacters(name));
    bool ascii = true;
    for (const QChar c : text)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii)
        check(bytes == text.toLatin1());
    return 0;
}
