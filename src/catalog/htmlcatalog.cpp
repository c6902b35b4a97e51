#include "htmlcatalog.h"

#include <utility>

#include <QFile>

#include "base/error.h"
#include "base/paths.h"
#include "classichtmlcatalog.h"
#include "engine/conversionrun.h"
#include "engine/pagenames.h"
#include "modernhtmlcatalog.h"

namespace orvinet {

HtmlCatalog::HtmlCatalog(const OptionsSource& options, CatalogEnvironment environment, PageEncoding encoding)
    : m_options(options)
    , m_environment(std::move(environment))
    , m_encoding(encoding)
{ }

void HtmlCatalog::openCatalogPage(const ConversionRun& run)
{
    m_pageWhole = false;
    m_picturePages.clear();
    m_page.reset();
    m_page = std::make_unique<PageFile>(joinPath(run.sourceFolder, catalogPageName(run, run.pageNumber)), m_encoding);
    writeOpening(*m_page, run);
    m_openPage = run.pageNumber;
    m_pageWhole = true;
}

void HtmlCatalog::writeThumbnailCell(const ConversionRun& run, const PictureValues* picture)
{
    PageFile& file = openPage();
    m_pageWhole = false;
    writeCell(file, run, picture);
    m_pageWhole = true;
    m_cellsReached = run.picturesReached;
}

void HtmlCatalog::writePicturePage(const ConversionRun& run, const PictureValues& picture)
{
    // The picture "index.jpg" would have its page written into the catalog page "index.html"
    // while that is open, and "index2.jpg" over a page written before it or in place of one
    // to come: the catalog would be garbled or lose a page, with nothing said.
    if (isCatalogPageName(run, m_openPage, picture.pageName))
        throw Error(QStringLiteral("ファイル %1 はカタログのページなので上書きできません")
                        .arg(joinPath(run.sourceFolder, picture.pageName)));
    writeOwnPicturePage(run, picture);
}

void HtmlCatalog::closePage(const ConversionRun& run)
{
    // A full page: the row end on its last position has just been written.
    endPage(run);
}

void HtmlCatalog::finishCatalog(const ConversionRun& run)
{
    endPage(run);
}

void HtmlCatalog::endOnError(const ConversionRun& run) noexcept
{
    if (!m_page)
        return;
    if (m_pageWhole) {
        try {
            // The picture the error came at has no cell: the page ends after the last one written.
            ConversionRun reached = run;
            reached.picturesReached = m_cellsReached;
            endPage(reached);
            return;
        } catch (...) { }
    }
    m_page.reset();
    if (m_picturePages.isEmpty())
        return;
    for (const QString& path : std::as_const(m_picturePages))
        QFile::remove(path);
    m_picturePages.clear();
    picturePagesRemoved(run);
}

void HtmlCatalog::picturePageWritten(const ConversionRun& run, const PictureValues& picture)
{
    m_picturePages.append(joinPath(run.sourceFolder, picture.pageName));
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
    m_pageWhole = false;
    writeClosing(file, run);
    file.close();
    m_page.reset();
}

std::unique_ptr<CatalogWriter> makeHtmlCatalog(
    PageStyle style, const OptionsSource& options, CatalogEnvironment environment)
{
    switch (style) {
    case PageStyle::Modern:
        return std::make_unique<ModernHtmlCatalog>(options, std::move(environment));
    case PageStyle::Classic:
        break;
    }
    return std::make_unique<ClassicHtmlCatalog>(options, std::move(environment));
}

} // namespace orvinet
