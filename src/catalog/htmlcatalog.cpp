#include "htmlcatalog.h"

#include <utility>

#include <QFile>
#include <QFileInfo>

#include "albumblock.h"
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
    const QString path = joinPath(run.sourceFolder, catalogPageName(run, run.pageNumber));
    if (run.pageNumber == 1)
        m_carriedAlbumBlock = albumBlockOfPage(path, m_encoding);
    m_page = std::make_unique<PageFile>(path, m_encoding, run.keepUnchangedPages);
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

void HtmlCatalog::finishStopped(const ConversionRun& run)
{
    if (m_page)
        endPage(run);
    if (run.multiPage && m_openPage >= 1 && m_openPage < run.pageCount)
        linkOnlyPagesWritten(run, m_openPage);
}

void HtmlCatalog::writePageNavigation(PageFile& file, const ConversionRun& run, qint32 pageCount)
{
    PageNavigation navigation { file.path(), run.pageNumber, file.size(), 0 };
    writeNavigation(file, run, run.pageNumber, pageCount);
    navigation.end = file.size();
    m_navigations.push_back(navigation);
}

void HtmlCatalog::writeCarriedAlbumBlock(PageFile& file, const ConversionRun& run)
{
    if (run.pageNumber == 1)
        file.writeEncoded(m_carriedAlbumBlock);
}

void HtmlCatalog::linkOnlyPagesWritten(const ConversionRun& run, qint32 pageCount)
{
    for (const PageNavigation& navigation : m_navigations) {
        if (navigation.pageSize < 0 || navigation.page > pageCount)
            continue;
        QFile written(navigation.path);
        if (!written.open(QIODevice::ReadOnly))
            throw cannotWriteFileError(navigation.path);
        const QByteArray bytes = written.readAll();
        written.close();
        // Another run has written the page since: it is that run's page now.
        if (bytes.size() != navigation.pageSize)
            continue;
        ConversionRun page = run;
        page.pageNumber = navigation.page;
        page.pageCount = pageCount;
        PageFile file(navigation.path, m_encoding, run.keepUnchangedPages);
        file.writeEncoded(bytes.left(navigation.start));
        writeNavigation(file, page, navigation.page, pageCount);
        file.writeEncoded(bytes.mid(navigation.end));
        placed(QFileInfo(navigation.path).fileName(), file.close());
    }
}

void HtmlCatalog::endOnError(const ConversionRun& run) noexcept
{
    try {
        writeHeldPages(run);
    } catch (...) { }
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
    // Only the pages this run put there: one another run has written since is left to it.
    for (const QString& path : std::as_const(m_picturePages)) {
        const auto it = m_placedIndex.constFind(QFileInfo(path).fileName());
        if (it != m_placedIndex.cend() && FileStamp::of(path) == m_placed[*it].stamp)
            QFile::remove(path);
    }
    m_picturePages.clear();
    picturePagesRemoved(run);
}

void HtmlCatalog::picturePageWritten(const ConversionRun& run, const PictureValues& picture)
{
    m_picturePages.append(joinPath(run.sourceFolder, picture.pageName));
}

void HtmlCatalog::placed(const QString& name, const FileStamp& stamp)
{
    const auto it = m_placedIndex.constFind(name);
    if (it == m_placedIndex.cend()) {
        m_placedIndex.insert(name, m_placed.size());
        m_placed.push_back({ name, stamp });
    } else {
        m_placed[*it].stamp = stamp;
    }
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
    const FileStamp stamp = file.close();
    placed(QFileInfo(file.path()).fileName(), stamp);
    // A page kept unchanged is the file that was there: its navigation is found where it stands
    // in that file.
    if (!m_navigations.empty() && m_navigations.back().path == file.path()) {
        PageNavigation& navigation = m_navigations.back();
        navigation.start = file.placedOffset(navigation.start);
        navigation.end = file.placedOffset(navigation.end);
        navigation.pageSize = stamp.size;
    }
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
