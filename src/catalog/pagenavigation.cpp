/*
 * Writes one paragraph that tells the reader's place in the catalog and links to its other pages.
 * Page numbers count from 1, and catalogPageName turns each into the file name to link to. On page
 * 2 of 3, PageNum gives "[ 1 2 3 ]" with 1 and 3 as links, and without it "[Previous] [Next]".
 */
#include "pagenavigation.h"

#include "engine/conversionrun.h"
#include "pagefile.h"
#include "settings/optionssource.h"

namespace orvinet {

namespace {

void writePageLink(PageFile& file, const ConversionRun& run, qint32 page, QStringView text)
{
    file.write(u"<A HREF=\"");
    file.writeLinkName(catalogPageName(run, page));
    file.write(u"\">");
    file.write(text);
    file.write(u"</A>");
}

} // namespace

void writeNavigation(
    PageFile& file, const OptionsSource& options, const ConversionRun& run, qint32 currentPage, qint32 pageCount)
{
    file.write(QStringLiteral("<P><FONT SIZE=\"+1\"><B>Page %1</B>/%2</FONT>").arg(currentPage).arg(pageCount));
    if (options.flag("PageNum")) {
        // A single page has nothing to link to, so only "Page 1/1" is shown.
        if (pageCount > 1) {
            file.write(u" [");
            for (qint32 page = 1; page <= pageCount; ++page) {
                file.write(u" ");
                if (page == currentPage)
                    file.write(QString::number(page));
                else
                    writePageLink(file, run, page, QString::number(page));
            }
            file.write(u" ]");
        }
    } else {
        if (currentPage > 1) {
            file.write(u" [");
            writePageLink(file, run, currentPage - 1, u"Previous");
            file.write(u"]");
        }
        // The first page gets no Previous and the last no Next, so no link leads outside 1 to
        // pageCount.
        if (currentPage < pageCount) {
            file.write(u" [");
            writePageLink(file, run, currentPage + 1, u"Next");
            file.write(u"]");
        }
    }
    file.writeLine(u"</P>");
}

} // namespace orvinet
