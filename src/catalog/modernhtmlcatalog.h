#pragma once

#include <optional>
#include <utility>

#include "engine/conversionrun.h"
#include "htmlcatalog.h"
#include "modernpicturepage.h"

namespace orvinet {

// The catalog in the modern style: UTF-8 pages whose grid reflows to the window, with their
// style sheet beside them, and picture pages that each link to the ones before and after it.
// A picture page is written linking back, and the page before it is written again to link
// forward, so no page ever links to one that is not there.
class ModernHtmlCatalog final : public HtmlCatalog
{
public:
    explicit ModernHtmlCatalog(
        const OptionsSource& options, CatalogEnvironment environment = CatalogEnvironment::system());

    void openCatalogPage(const ConversionRun& run) override;
    QStringList sharedFileNames() const override;

private:
    void writeOpening(PageFile& file, const ConversionRun& run) override;
    void writeCell(PageFile& file, const ConversionRun& run, const PictureValues* picture) override;
    void writeClosing(PageFile& file, const ConversionRun& run) override;
    void writeNavigation(PageFile& file, const ConversionRun& run, qint32 currentPage, qint32 pageCount) override;
    void writeOwnPicturePage(const ConversionRun& run, const PictureValues& picture) override;
    void picturePagesRemoved(const ConversionRun& run) noexcept override;

    bool m_styleSheetWritten = false;
    // The picture page written last, to be given its link forward.
    std::optional<std::pair<PictureValues, PicturePageLinks>> m_lastPicturePage;
    // The picture page written last before the open catalog page, as it stood then: without
    // its link forward.
    std::optional<std::pair<PictureValues, PicturePageLinks>> m_lastBeforeOpenPage;
};

} // namespace orvinet
