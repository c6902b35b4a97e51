#include "htmlcatalog.h"

#include "engine/conversionrun.h"
#include "pagefile.h"
#include "pageframe.h"
#include "modernpages.h"
#include "modernstylesheet.h"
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
    const QString path = joinPath(run.sourceFolder, catalogPageName(run, run.pageNumber));
    if (run.modernPages) {
        if (!m_styleSheetWritten) {
            writeModernStyleSheet(run.sourceFolder);
            m_styleSheetWritten = true;
        }
        m_page = std::make_unique<PageFile>(path, PageEncoding::Utf8);
        writeModernPageOpening(
            *m_page, m_options, run, m_environment, run.pageNumber, run.multiPage ? run.pageCount : 1);
        writeModernGridStart(*m_page, m_options, run);
        m_openPage = run.pageNumber;
        return;
    }
    m_page = std::make_unique<PageFile>(path);
    writePageOpening(*m_page, m_options, run, m_environment);
    if (run.multiPage)
        writeNavigation(*m_page, m_options, run, run.pageNumber, run.pageCount);
    writeTableStart(*m_page, m_options);
    m_openPage = run.pageNumber;
    m_firstRowPending = true;
}

void HtmlCatalog::writeThumbnailCell(const ConversionRun& run, const PictureValues* picture)
{
    if (run.modernPages) {
        writeModernCell(openPage(), m_options, run, picture, m_environment.thousandsSeparator);
        return;
    }
    orvinet::writeThumbnailCell(
        openPage(), m_options, run, picture, m_environment.thousandsSeparator, m_firstRowPending);
}

void HtmlCatalog::writePicturePage(const ConversionRun& run, const PictureValues& picture)
{
    if (run.modernPages)
        writeModernPicturePages(run, picture);
    else
        orvinet::writePicturePage(m_options, run, m_openPage, picture);
}

void HtmlCatalog::writeModernPicturePages(const ConversionRun& run, const PictureValues& picture)
{
    // A picture page in place of a catalog page would garble the catalog.
    if (isCatalogPageName(run, m_openPage, picture.pageName))
        throw Error(QStringLiteral("ファイル %1 はカタログのページなので上書きできません")
                        .arg(joinPath(run.sourceFolder, picture.pageName)));
    PicturePageLinks links;
    links.catalogPage = catalogPageName(run, std::max(m_openPage, 1));
    if (m_lastPicturePage)
        links.previousPage = m_lastPicturePage->first.pageName;
    writeModernPicturePage(m_options, run, picture, links);
    if (m_lastPicturePage) {
        m_lastPicturePage->second.nextPage = picture.pageName;
        writeModernPicturePage(m_options, run, m_lastPicturePage->first, m_lastPicturePage->second);
    }
    m_lastPicturePage.emplace(picture, links);
}

void HtmlCatalog::closePage(const ConversionRun& run)
{
    // A full page: the row end on its last position has just been written.
    endPage(run);
}

void HtmlCatalog::finishCatalog(const ConversionRun& run)
{
    if (!run.modernPages && run.met % tableColumns(run) > 0)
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
    if (run.modernPages) {
        writeModernPageClosing(file, m_options, run);
    } else {
        writeTableEnd(file);
        writePageClosing(file, m_options, run);
    }
    file.close();
    m_page.reset();
}

} // namespace orvinet
