#include "modernhtmlcatalog.h"

#include <algorithm>
#include <utility>

#include "base/paths.h"
#include "engine/pagenames.h"
#include "modernpages.h"
#include "modernstylesheet.h"

namespace orvinet {

ModernHtmlCatalog::ModernHtmlCatalog(const OptionsSource& options, CatalogEnvironment environment)
    : HtmlCatalog(options, std::move(environment), PageEncoding::Utf8)
{ }

void ModernHtmlCatalog::openCatalogPage(const ConversionRun& run)
{
    // Every page links the one style sheet: it is there before the first page is.
    if (!m_styleSheetWritten) {
        placed(modernStyleSheetName(), writeModernStyleSheet(run.sourceFolder, run.keepUnchangedPages));
        m_styleSheetWritten = true;
    }
    HtmlCatalog::openCatalogPage(run);
    m_lastBeforeOpenPage = m_lastPicturePage;
}

void ModernHtmlCatalog::writeOpening(PageFile& file, const ConversionRun& run)
{
    writeModernPageOpening(file, m_options, run, m_environment);
    writeCarriedAlbumBlock(file, run);
    writePageNavigation(file, run, run.multiPage ? run.pageCount : 1);
    writeModernGridStart(file, m_options, run);
}

void ModernHtmlCatalog::writeCell(PageFile& file, const ConversionRun& run, const PictureValues* picture)
{
    writeModernCell(file, m_options, run, picture, m_environment);
}

void ModernHtmlCatalog::writeOwnPicturePage(const ConversionRun& run, const PictureValues& picture)
{
    PicturePageLinks links;
    links.catalogPage = catalogPageName(run, std::max(openPageNumber(), 1));
    if (m_lastPicturePage)
        links.previousPage = m_lastPicturePage->first.pageName;
    // A page kept when unchanged is written once it is whole, with its link forward: written
    // without it first, it would never be the same as the page there. Until then the page of the
    // run before stands at its name, so that no link leads nowhere.
    const bool deferred = run.keepUnchangedPages && FileStamp::of(joinPath(run.sourceFolder, picture.pageName));
    if (!deferred)
        placed(picture.pageName, writeModernPicturePage(m_options, run, picture, links));
    picturePageWritten(run, picture);
    if (m_lastPicturePage) {
        m_lastPicturePage->second.nextPage = picture.pageName;
        placed(m_lastPicturePage->first.pageName,
            writeModernPicturePage(m_options, run, m_lastPicturePage->first, m_lastPicturePage->second));
    }
    m_lastPicturePage.emplace(picture, links);
    m_lastPageDeferred = deferred;
}

void ModernHtmlCatalog::writeHeldPages(const ConversionRun& run)
{
    if (!m_lastPicturePage || !m_lastPageDeferred)
        return;
    m_lastPageDeferred = false;
    placed(m_lastPicturePage->first.pageName,
        writeModernPicturePage(m_options, run, m_lastPicturePage->first, m_lastPicturePage->second));
}

void ModernHtmlCatalog::picturePagesRemoved(const ConversionRun& run) noexcept
{
    // The last picture of the page before links forward to the first one removed.
    if (!m_lastBeforeOpenPage)
        return;
    try {
        placed(m_lastBeforeOpenPage->first.pageName,
            writeModernPicturePage(m_options, run, m_lastBeforeOpenPage->first, m_lastBeforeOpenPage->second));
    } catch (...) { }
}

void ModernHtmlCatalog::writeNavigation(PageFile& file, const ConversionRun& run, qint32 currentPage, qint32 pageCount)
{
    writeModernNavigation(file, run, currentPage, pageCount);
}

void ModernHtmlCatalog::writeClosing(PageFile& file, const ConversionRun& run)
{
    writeModernPageClosing(file, m_options, run);
}

} // namespace orvinet
