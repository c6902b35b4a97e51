#pragma once

#include <memory>
#include <optional>
#include <utility>

#include "catalogenvironment.h"
#include "engine/catalogwriter.h"
#include "engine/conversionrun.h"
#include "modernpicturepage.h"

namespace orvinet {

class OptionsSource;
class PageFile;

// The HTML catalog of one run, written into the run's source folder: numbered pages of
// thumbnails with their navigation, and a page of its own for each picture when the run asks
// for them. Options are read through the source as each piece is written, so an edit made
// while a run is going on shows in what is written after it.
//
// With the run's modernPages the pages are those of the modern style, and each picture page
// links to the ones before and after it: a page is written linking back, and the page before it
// is written again to link forward, so no page ever links to one that is not there.
//
// Use one per run. A page left open by an error is closed, unfinished, when the next page
// opens or the catalog is destroyed.
class HtmlCatalog : public CatalogWriter
{
public:
    explicit HtmlCatalog(const OptionsSource& options, CatalogEnvironment environment = CatalogEnvironment::system());
    ~HtmlCatalog() override;

    void openCatalogPage(const ConversionRun& run) override;
    void writeThumbnailCell(const ConversionRun& run, const PictureValues* picture) override;
    void writePicturePage(const ConversionRun& run, const PictureValues& picture) override;
    void closePage(const ConversionRun& run) override;
    void finishCatalog(const ConversionRun& run) override;

private:
    PageFile& openPage();
    void endPage(const ConversionRun& run);
    void writeModernPicturePages(const ConversionRun& run, const PictureValues& picture);

    const OptionsSource& m_options;
    CatalogEnvironment m_environment;
    std::unique_ptr<PageFile> m_page;
    // The page state: which page is open, and whether its first row is still to end.
    qint32 m_openPage = -1;
    bool m_firstRowPending = false;
    bool m_styleSheetWritten = false;
    // The modern picture page written last, to be given its link forward.
    std::optional<std::pair<PictureValues, PicturePageLinks>> m_lastPicturePage;
};

} // namespace orvinet
