#pragma once

#include <memory>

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
// Use one per run. A page left open by an error is closed, unfinished, when the next page
// opens or the catalog is destroyed.
class HtmlCatalog : public CatalogWriter
{
public:
    void openCatalogPage(const ConversionRun& run) override;
    void writePicturePage(const ConversionRun& run, const PictureValues& picture) final;
    void closePage(const ConversionRun& run) final;
    void finishCatalog(const ConversionRun& run) override;

protected:
    HtmlCatalog(const OptionsSource& options, CatalogEnvironment environment, PageEncoding encoding);

    // The page open now; raises Error when there is none.
    PageFile& openPage();
    // The number of the catalog page opened last, -1 before the first.
    qint32 openPageNumber() const { return m_openPage; }
    void endPage(const ConversionRun& run);

    const OptionsSource& m_options;
    const CatalogEnvironment m_environment;

private:
    // Everything of a new catalog page before its first thumbnail.
    virtual void writeOpening(PageFile& file, const ConversionRun& run) = 0;
    // Everything of a catalog page after its last thumbnail.
    virtual void writeClosing(PageFile& file, const ConversionRun& run) = 0;
    // The picture's own page, whose name is known to be no catalog page's.
    virtual void writeOwnPicturePage(const ConversionRun& run, const PictureValues& picture) = 0;

    const PageEncoding m_encoding;
    std::unique_ptr<PageFile> m_page;
    qint32 m_openPage = -1;
};

// The catalog of a run in the style the user chose for it.
std::unique_ptr<CatalogWriter> makeHtmlCatalog(
    PageStyle style, const OptionsSource& options, CatalogEnvironment environment = CatalogEnvironment::system());

} // namespace orvinet
