#include "dialogfonts.h"

#include <QStringList>

namespace orvinet {

namespace {

QFont fontOf(const QStringList& families, int pixelSize)
{
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace

QFont windowFont()
{
    return fontOf({ QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans CJK JP"),
                      QStringLiteral("sans-serif") },
        12);
}

QFont memoFont()
{
    return fontOf({ QStringLiteral("IPAMincho"), QStringLiteral("IPAPMincho"), QStringLiteral("Noto Serif CJK JP"),
                      QStringLiteral("IPAGothic"), QStringLiteral("serif") },
        13);
}

QFont serifFont(bool bold)
{
    QFont font = fontOf({ QStringLiteral("DejaVu Serif"), QStringLiteral("Liberation Serif"),
                            QStringLiteral("IPAMincho"), QStringLiteral("serif") },
        13);
    font.setBold(bold);
    return font;
}

QFont logFont()
{
    QFont font = QFont();
    font.setFamilies({ font.family(), QStringLiteral("IPAGothic"), QStringLiteral("IPAPGothic") });
    font.setPixelSize(19);
    return font;
}

} // namespace orvinet
