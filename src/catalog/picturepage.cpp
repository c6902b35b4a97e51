#include "picturepage.h"

#include "classicpicturepage.h"
#include "engine/conversionrun.h"
#include "modernpages.h"
#include "optionlines.h"
#include "pagefile.h"
#include "settings/optionssource.h"
#include "base/paths.h"

namespace orvinet {

namespace {

constexpr QStringView kMarkerLine = u"<!--**** IMAGE Insert ****-->";

} // namespace

FileStamp writePicturePage(
    const OptionsSource& options, const ConversionRun& run, qint32 openPage, const PictureValues& picture)
{
    const QStringList lines = splitOptionLines(options.text("ImgHTML"));
    PageFile file(joinPath(run.sourceFolder, picture.pageName), PageEncoding::Cp932, run.keepUnchangedPages);
    // Without a template of the user's the page would be empty, and every thumbnail would link
    // to a blank page: the program's own page stands in for it.
    if (lines.isEmpty())
        writeClassicPicturePage(file, options, run, openPage, picture);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        file.writeLine(lines[i]);
        if (lines[i] == kMarkerLine) {
            writePictureLine(file, run, picture);
            ++i; // the template line after the marker gives way to the picture
        }
    }
    return file.close();
}

void writePictureLine(PageFile& file, const ConversionRun& run, const PictureValues& picture)
{
    file.write(u"<IMG SRC=\"");
    if (picture.screenCopyName.isEmpty()) {
        file.writeLinkName(picture.fileName);
        file.write(
            QStringLiteral("\" BORDER=0 WIDTH=%1 HEIGHT=%2>").arg(picture.sourceWidth).arg(picture.sourceHeight));
    } else {
        file.writeLinkPath(thumbnailLinkFolder(run), picture.screenCopyName);
        file.write(QStringLiteral("\" BORDER=0 WIDTH=%1 HEIGHT=%2>")
                       .arg(picture.screenCopyWidth)
                       .arg(picture.screenCopyHeight));
    }
    file.endLine();
}

} // namespace orvinet
