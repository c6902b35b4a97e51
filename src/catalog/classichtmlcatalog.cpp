/*
 * Fills in the page parts that HtmlCatalog calls for, in the classic table layout. The base class
 * opens, closes and records the page files; the overrides here write into the file they are
 * handed. The one state added is the first-row flag, shared by the cells and the closing of a
 * page.
 */
#include "classichtmlcatalog.h"

#include <utility>

#include "engine/conversionrun.h"
#include "pageframe.h"
#include "pagenavigation.h"
#include "picturepage.h"
#include "thumbnailtable.h"

namespace orvinet {

ClassicHtmlCatalog::ClassicHtmlCatalog(const OptionsSource& options, CatalogEnvironment environment)
    : HtmlCatalog(options, std::move(environment), PageEncoding::Cp932)
{ }

void ClassicHtmlCatalog::openCatalogPage(const ConversionRun& run)
{
    HtmlCatalog::openCatalogPage(run);
    // The object serves page after page, so the flag is set anew for each one.
    m_firstRowPending = true;
}

void ClassicHtmlCatalog::writeOpening(PageFile& file, const ConversionRun& run)
{
    writePageOpening(file, m_options, run, m_environment);
    writeCarriedAlbumBlock(file, run);
    // Going through writePageNavigation records where the navigation stands in the file, which
    // finishStopped needs to rewrite its links after a stopped run.
    if (run.multiPage)
        writePageNavigation(file, run, run.pageCount);
    writeTableStart(file, m_options);
}

void ClassicHtmlCatalog::writeCell(PageFile& file, const ConversionRun& run, const PictureValues* picture)
{
    orvinet::writeThumbnailCell(file, m_options, run, picture, m_environment, m_firstRowPending);
}

void ClassicHtmlCatalog::writeOwnPicturePage(const ConversionRun& run, const PictureValues& picture)
{
    // The stamp recorded by placed is what endOnError compares before it removes a picture page.
    placed(picture.pageName, orvinet::writePicturePage(m_options, run, openPageNumber(), picture));
    picturePageWritten(run, picture);
}

void ClassicHtmlCatalog::writeNavigation(PageFile& file, const ConversionRun& run, qint32 currentPage, qint32 pageCount)
{
    orvinet::writeNavigation(file, m_options, run, currentPage, pageCount);
}

// With 4 columns and 10 pictures reached, 10 % 4 leaves 2 cells in an unfinished row, which must
// end before the table does.
void ClassicHtmlCatalog::writeClosing(PageFile& file, const ConversionRun& run)
{
    // A full page ends with its last row; the last page of a run may end in the middle of one.
    if (run.picturesReached % tableColumns(run) > 0)
        endPartialRow(file, run, m_firstRowPending);
    writeTableEnd(file);
    writePageClosing(file, m_options, run);
}

} // namespace orvinet
