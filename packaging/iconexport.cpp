// Writes the program's icon, as the program draws it, into a hicolor icon theme tree:
// DIR/<side>x<side>/apps/orvinet.png for each side given, and DIR/scalable/apps/orvinet.svg for
// "scalable".
#include <cstdio>

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QSvgGenerator>

#include "ui/pictures.h"

namespace {

bool writeScalable(const QString& path)
{
    // Only the units of the drawing: with size and view box alike, one painter unit is one SVG
    // unit, and viewers can scale the result.
    constexpr int side = 256;
    QSvgGenerator svg;
    svg.setFileName(path);
    svg.setSize(QSize(side, side));
    svg.setViewBox(QRect(0, 0, side, side));
    svg.setTitle(QStringLiteral("Orvinet"));
    QPainter painter;
    if (!painter.begin(&svg))
        return false;
    orvinet::paintProgramIcon(painter, QRectF(0, 0, side, side));
    // Ended by hand, as the painter's destructor could not tell the caller whether finishing the
    // drawing failed.
    return painter.end();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Read after QApplication has taken its own options, such as -platform, so they are not
    // mistaken for sizes.
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() < 3) {
        std::fputs("usage: orvinet-icon-export DIR SIDE|scalable...\n", stderr);
        return 2;
    }
    const QDir root(arguments[1]);
    // Each argument is checked only when its turn comes: DIR 48 abc writes the 48x48 icon, then
    // stops with status 2.
    for (qsizetype i = 2; i < arguments.size(); ++i) {
        const bool scalable = arguments[i] == u"scalable";
        bool isNumber = false;
        const int side = arguments[i].toInt(&isNumber);
        if (!scalable && (!isNumber || side < 1)) {
            std::fprintf(stderr, "orvinet-icon-export: '%s' is not a size\n", qPrintable(arguments[i]));
            return 2;
        }
        const QString folder = scalable ? QStringLiteral("scalable/apps") : QStringLiteral("%1x%1/apps").arg(side);
        const QString path = root.filePath(folder + (scalable ? u"/orvinet.svg"_qs : u"/orvinet.png"_qs));
        // The folder must exist before either writer opens its file; if it cannot be made, nothing
        // is drawn.
        const bool written = root.mkpath(folder)
            && (scalable ? writeScalable(path) : orvinet::programIconPicture(side).save(path, "PNG"));
        if (!written) {
            std::fprintf(stderr, "orvinet-icon-export: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
