#include "picturepage.h"

#include "engine/conversionrun.h"
#include "optionlines.h"
#include "pagefile.h"
#include "settings/optionssource.h"
#include "settings/paths.h"

namespace orvinet {

namespace {

constexpr QStringView kMarkerLine = u"<!--**** IMAGE Insert ****-->";

} // namespace

void writePicturePage(const OptionsSource& options, const ConversionRun& run, const PictureValues& picture)
{
    const QStringList lines = splitOptionLines(options.text("ImgHTML"));
    PageFile file(joinPath(run.sourceFolder, picture.pageName));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        file.writeLine(lines[i]);
        if (lines[i] == kMarkerLine) {
            // The picture shown at its full size; the template line after the marker gives
            // way to it.
            file.write(u"<IMG SRC=\"");
            file.writeLinkName(picture.fileName);
            file.write(
                QStringLiteral("\" BORDER=0 WIDTH=%1 HEIGHT=%2>").arg(picture.sourceWidth).arg(picture.sourceHeight));
            file.endLine();
            ++i;
        }
    }
    file.close();
}

} // namespace orvinet
