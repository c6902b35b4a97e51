#pragma once

#include "htmlcatalog.h"

namespace orvinet {

// The catalog in the classic style: CP932 pages with the thumbnails in a table of Column cells
// to a row, and picture pages made from the user's template.
class ClassicHtmlCatalog final : public HtmlCatalog
{
public:
    explicit ClassicHtmlCatalog(
        const OptionsSource& options, CatalogEnvironment environment = CatalogEnvironment::system());

    void openCatalogPage(const ConversionRun& run) override;

private:
    void writeOpening(PageFile& file, const ConversionRun& run) override;
    void writeCell(PageFile& file, const ConversionRun& run, const PictureValues* picture) override;
    void writeClosing(PageFile& file, const ConversionRun& run) override;
    void writeNavigation(PageFile& file, const ConversionRun& run, qint32 currentPage, qint32 pageCount) override;
    void writeOwnPicturePage(const ConversionRun& run, const PictureValues& picture) override;

    // Whether the open page's first row is still to end.
    bool m_firstRowPending = false;
};

} // namespace orvinet
