// Writes the program's icon, as the program draws it, into a hicolor icon theme tree:
// DIR/<side>x<side>/apps/orvinet.png for each side given.
#include <cstdio>

#include <QApplication>
#include <QDir>

#include "ui/pictures.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() < 3) {
        std::fputs("usage: orvinet-icon-export DIR SIDE...\n", stderr);
        return 2;
    }
    const QDir root(arguments[1]);
    for (qsizetype i = 2; i < arguments.size(); ++i) {
        bool isNumber = false;
        const int side = arguments[i].toInt(&isNumber);
        if (!isNumber || side < 1) {
            std::fprintf(stderr, "orvinet-icon-export: '%s' is not a size\n", qPrintable(arguments[i]));
            return 2;
        }
        const QString folder = QStringLiteral("%1x%1/apps").arg(side);
        const QString path = root.filePath(folder + QStringLiteral("/orvinet.png"));
        if (!root.mkpath(folder) || !orvinet::programIconPicture(side).save(path, "PNG")) {
            std::fprintf(stderr, "orvinet-icon-export: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
