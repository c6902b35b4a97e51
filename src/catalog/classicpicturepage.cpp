#include "classicpicturepage.h"

#include "engine/conversionrun.h"
#include "engine/pagenames.h"
#include "optionlines.h"
#include "pagefile.h"
#include "picturepage.h"
#include "settings/optionssource.h"

namespace orvinet {

void writeClassicPicturePage(PageFile& file, const OptionsSource& options, const ConversionRun& run, qint32 openPage,
    const PictureValues& picture)
{
    file.writeLine(u"<HTML>");
    file.writeLine(u"<HEAD>");
    file.writeLine(u"<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; CHARSET=x-sjis\">");
    file.writeLine(u"<META NAME=\"GENERATOR\" CONTENT=\"Orvinet 2.0J Win\">");
    // The user's style sheet and BODY options make the page look like the catalog it belongs to.
    for (const QString& line : splitOptionLines(options.text("HEADBlock")))
        file.writeLine(line);
    file.write(u"<TITLE>");
    file.writeName(picture.fileName);
    file.writeLine(u"</TITLE>");
    file.writeLine(u"</HEAD>");
    file.write(u"<BODY");
    const QString bodyOption = options.text("BODYOption");
    if (!bodyOption.isEmpty()) {
        file.write(u" ");
        file.write(bodyOption);
    }
    file.writeLine(u">");
    const bool centred = options.flag("Centering");
    if (centred)
        file.writeLine(u"<CENTER>");
    // The way back stands above the picture: a picture at its full size fills the window.
    file.write(u"<P><B>");
    file.writeName(picture.fileName);
    file.write(u"</B> [<A HREF=\"");
    file.writeLinkName(catalogPageName(run, openPage));
    file.writeLine(u"\">Back</A>]</P>");
    writePictureLine(file, picture);
    if (centred)
        file.writeLine(u"</CENTER>");
    file.writeLine(u"</BODY>");
    file.writeLine(u"</HTML>");
}

} // namespace orvinet
