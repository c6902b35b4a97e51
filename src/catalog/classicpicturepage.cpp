#include "classicpicturepage.h"

#include "engine/conversionrun.h"
#include "engine/pagenames.h"
#include "pagefile.h"
#include "pageframe.h"
#include "picturepage.h"
#include "settings/optionssource.h"

namespace orvinet {

void writeClassicPicturePage(PageFile& file, const OptionsSource& options, const ConversionRun& run, qint32 openPage,
    const PictureValues& picture)
{
    // The user's HEAD block and BODY options make the page look like the catalog it belongs to.
    writeHeadStart(file, options);
    file.write(u"<TITLE>");
    file.writeName(picture.fileName);
    file.writeLine(u"</TITLE>");
    file.writeLine(u"</HEAD>");
    writeBodyTag(file, options);
    const bool centred = options.flag("Centering");
    if (centred)
        file.writeLine(u"<CENTER>");
    // The way back stands above the picture: a picture at its full size fills the window.
    file.write(u"<P><B>");
    file.writeName(picture.fileName);
    file.write(u"</B> [<A HREF=\"");
    file.writeLinkName(catalogPageName(run, openPage));
    file.writeLine(u"\">Back</A>]</P>");
    writePictureLine(file, run, picture);
    if (centred)
        file.writeLine(u"</CENTER>");
    file.writeLine(u"</BODY>");
    file.writeLine(u"</HTML>");
}

} // namespace orvinet
