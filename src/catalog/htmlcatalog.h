#pragma once

#include <memory>
#include <vector>

#include <QHash>
#include <QStringList>

#include "catalogenvironment.h"
#include "engine/catalogwriter.h"
#include "engine/pagestyle.h"
#include "pagefile.h"

namespace orvinet {

class OptionsSource;

// The HTML catalog of one run, written into the run's source folder: numbered pages of
// thumbnails with their navigation, and a page of its own for each picture when the run asks
// for them. Options are read through the source as each piece is written, so an edit made
// while a run is going on shows in what is written after it.
//
// What the page styles share lives here: the page file open at a time, its opening and closing,
// and the refusal of a picture page that would take a catalog page's name. A style gives the
// pieces that make its pages.
//
// Use one per run. When the run ends on an error, the page open then is finished as a whole page
// with the cells written so far, as a stop would finish it, because the picture pages written for
// it link back to it. When it cannot be finished (its own write failed, the disk is full), it is
// given up and so are those picture pages, so that no page of the run links to one it left out.
//
// A run stopped before its last page ends with the page open then; the pages written before it
// are written again with the navigation of the pages there are, the rest of their bytes as they
// were.
class HtmlCatalog : public CatalogWriter
{
public:
    void openCatalogPage(const ConversionRun& run) override;
    void writeThumbnailCell(const ConversionRun& run, const PictureValues* picture) final;
    void writePicturePage(const ConversionRun& run, const PictureValues& picture) final;
    void closePage(const ConversionRun& run) final;
    void finishCatalog(const ConversionRun& run) final;
    void finishStopped(const ConversionRun& run) final;
    void endOnError(const ConversionRun& run) noexcept final;
    std::vector<RecordedFile> placedFiles() const final { return m_placed; }

protected:
    HtmlCatalog(const OptionsSource& options, CatalogEnvironment environment, PageEncoding encoding);

    // The page open now; raises Error when there is none.
    PageFile& openPage();
    // The number of the catalog page opened last, -1 before the first.
    qint32 openPageNumber() const { return m_openPage; }
    void endPage(const ConversionRun& run);
    // A picture page now stands at picture.pageName, linking back to the open page.
    void picturePageWritten(const ConversionRun& run, const PictureValues& picture);
    // A file of the catalog stands at `name` of the source folder with `stamp`, put there (or
    // kept unchanged) by this run.
    void placed(const QString& name, const FileStamp& stamp);
    // The page's line of links to the other pages, as writeNavigation makes it for the page
    // run.pageNumber of pageCount; where it stands in the file is noted.
    void writePageNavigation(PageFile& file, const ConversionRun& run, qint32 pageCount);
    // On the first page, the album block of the first page it replaces, so that a run of one
    // folder keeps the links its album pass wrote.
    void writeCarriedAlbumBlock(PageFile& file, const ConversionRun& run);

    const OptionsSource& m_options;
    const CatalogEnvironment m_environment;

private:
    // Everything of a new catalog page before its first thumbnail.
    virtual void writeOpening(PageFile& file, const ConversionRun& run) = 0;
    // One place of the catalog, the picture's or an empty one for nullptr.
    virtual void writeCell(PageFile& file, const ConversionRun& run, const PictureValues* picture) = 0;
    // Everything of a catalog page after its last thumbnail, the end of a row left short included.
    virtual void writeClosing(PageFile& file, const ConversionRun& run) = 0;
    // The line of links to the other pages of the catalog, on page currentPage of pageCount.
    virtual void writeNavigation(PageFile& file, const ConversionRun& run, qint32 currentPage, qint32 pageCount) = 0;
    // The picture's own page, whose name is known to be no catalog page's; picturePageWritten is
    // called once it stands.
    virtual void writeOwnPicturePage(const ConversionRun& run, const PictureValues& picture) = 0;
    // The picture pages of the open page are gone: a page written before them that links to
    // them is written again.
    virtual void picturePagesRemoved(const ConversionRun& run) noexcept { (void)run; }


    const PageEncoding m_encoding;
    std::unique_ptr<PageFile> m_page;
    QByteArray m_carriedAlbumBlock;
    qint32 m_openPage = -1;
    // Whether the open page ends between two pieces, so that its closing can follow.
    bool m_pageWhole = false;
    // picturesReached of the last cell written: the places the open page holds so far.
    qint32 m_cellsReached = 0;
    // The picture pages that link back to the open page.
    QStringList m_picturePages;

    // Where a page's navigation stands in the page as it was written.
    struct PageNavigation
    {
        QString path;
        qint32 page = 0;
        qint64 start = 0;
        qint64 end = 0;
        qint64 pageSize = -1; // once the page is in its place
    };
    // Every page of the run gets the navigation of the pages written, pageCount of them.
    void linkOnlyPagesWritten(const ConversionRun& run, qint32 pageCount);
    std::vector<PageNavigation> m_navigations;
    std::vector<RecordedFile> m_placed;
    QHash<QString, std::size_t> m_placedIndex; // by name, into m_placed
};

// The catalog of a run in the style the user chose for it.
std::unique_ptr<CatalogWriter> makeHtmlCatalog(
    PageStyle style, const OptionsSource& options, CatalogEnvironment environment = CatalogEnvironment::system());

} // namespace orvinet
