/*
 * Builds the fonts of the windows from lists of families in order of preference, sized in pixels
 * to go with pixel layouts, and supplies the style sheet for group boxes.
 */
#include "dialogfonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace orvinet {

namespace {

// Qt tries the families from left to right, so a generic name stands last where there is one. A
// pixel size does not follow the screen's DPI as a point size would.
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
    QFont font = fontOf(
        { QStringLiteral("Liberation Serif"), QStringLiteral("Nimbus Roman"), QStringLiteral("Times New Roman"),
            QStringLiteral("DejaVu Serif"), QStringLiteral("IPAMincho"), QStringLiteral("serif") },
        12);
    font.setBold(bold);
    return font;
}

QFont logFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // The system family stays first; the Japanese faces serve for characters it has no glyph for.
    font.setFamilies({ font.family(), QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic") });
    font.setPixelSize(19);
    return font;
}

QString groupBoxStyleSheet()
{
    return QStringLiteral("QGroupBox { border: 1px solid palette(mid); margin-top: 6px; }"
                          "QGroupBox::title { subcontrol-origin: margin; left: 6px; padding: 0 2px; }");
}

} // namespace orvinet
