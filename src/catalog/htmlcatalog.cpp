#include "htmlcatalog.h"

#include "engine/conversionrun.h"
#include "pagefile.h"
#include "pageframe.h"
#include "pagenavigation.h"
#include "picturepage.h"
#include "base/error.h"
#include "base/paths.h"
#include "thumbnailtable.h"

namespace orvinet {

HtmlCatalog::HtmlCatalog(const OptionsSource& options, CatalogEnvironment environment)
    : m_options(options)
    , m_environment(std::move(environment))
{ }

HtmlCatalog::~HtmlCatalog() = default;

void HtmlCatalog::openCatalogPage(const ConversionRun& run)
{
    m_page.reset();
    m_page = std::make_unique<PageFile>(joinPath(run.sourceFolder, catalogPageName(run, run.pageNumber)));
    writePageOpening(*m_page, m_options, run, m_environment);
    if (run.multiPage)
        writeNavigation(*m_page, m_options, run, run.pageNumber, run.pageCount);
    writeTableStart(*m_page, m_options);
    m_openPage = run.pageNumber;
    m_firstRowPending = true;
}

void HtmlCatalog::writeThumbnailCell(const ConversionRun& run, const PictureValues* picture)
{
    orvinet::writeThumbnailCell(
        openPage(), m_options, run, picture, m_environment.thousandsSeparator, m_firstRowPending);
}

void HtmlCatalog::writePicturePage(const ConversionRun& run, const PictureValues& picture)
{
    orvinet::writePicturePage(m_options, run, m_openPage, picture);
}

void HtmlCatalog::closePage(const ConversionRun& run)
{
    // A full page: the row end on its last position has just been written.
    endPage(run);
}

void HtmlCatalog::finishCatalog(const ConversionRun& run)
{
    if (run.met % tableColumns(run) > 0)
        endPartialRow(openPage(), run, m_firstRowPending);
    endPage(run);
}

PageFile& HtmlCatalog::openPage()
{
    // The run opens a page before it hands over the first picture; anything else is a fault
    // of the program, which must not pass as a catalog written.
    if (!m_page)
        throw Error(QStringLiteral("カタログのページが開かれていません"));
    return *m_page;
}

void HtmlCatalog::endPage(const ConversionRun& run)
{
    PageFile& file = openPage();
    writeTableEnd(file);
    writePageClosing(file, m_options, run);
    file.close();
    m_page.reset();
}

} // namespace orvinet
