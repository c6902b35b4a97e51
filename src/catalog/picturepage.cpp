#include "picturepage.h"

#include "classicpicturepage.h"
#include "engine/conversionrun.h"
#include "optionlines.h"
#include "pagefile.h"
#include "pagenavigation.h"
#include "base/error.h"
#include "settings/optionssource.h"
#include "base/paths.h"

namespace orvinet {

namespace {

constexpr QStringView kMarkerLine = u"<!--**** IMAGE Insert ****-->";

} // namespace

void writePicturePage(
    const OptionsSource& options, const ConversionRun& run, qint32 openPage, const PictureValues& picture)
{
    const QStringList lines = splitOptionLines(options.text("ImgHTML"));
    const QString path = joinPath(run.sourceFolder, picture.pageName);
    // The picture "index.jpg" would have its page written into the catalog page "index.html"
    // while that is open, and "index2.jpg" over a page written before it or in place of one
    // to come: the catalog would be garbled or lose a page, with nothing said.
    if (isCatalogPageName(run, openPage, picture.pageName))
        throw Error(QStringLiteral("ファイル %1 はカタログのページなので上書きできません").arg(path));
    PageFile file(path);
    // Without a template of the user's the page would be empty, and every thumbnail would link
    // to a blank page: the program's own page stands in for it.
    if (lines.isEmpty())
        writeClassicPicturePage(file, options, run, openPage, picture);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        file.writeLine(lines[i]);
        if (lines[i] == kMarkerLine) {
            writePictureLine(file, picture);
            ++i; // the template line after the marker gives way to the picture
        }
    }
    file.close();
}

void writePictureLine(PageFile& file, const PictureValues& picture)
{
    // The picture shown at its full size.
    file.write(u"<IMG SRC=\"");
    file.writeLinkName(picture.fileName);
    file.write(QStringLiteral("\" BORDER=0 WIDTH=%1 HEIGHT=%2>").arg(picture.sourceWidth).arg(picture.sourceHeight));
    file.endLine();
}

} // namespace orvinet
