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

QString htmlLinkName(QStringView name)
{
    return htmlName(replaceEach(name, { { u'%', u"%25" }, { u'#', u"%23" }, { u'?', u"%3F" } }));
}

} // namespace orvinet
