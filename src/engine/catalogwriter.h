#pragma once

#include <QStringList>

namespace orvinet {

struct ConversionRun;
struct PictureValues;

// The catalog operations the run calls when the catalog is on. Each raises Error when a page
// cannot be created or written.
class CatalogWriter
{
public:
    virtual ~CatalogWriter() = default;
    virtual void openCatalogPage(const ConversionRun& run) = 0;
    // picture is nullptr for a picture that failed or was too small: it keeps its place, empty.
    virtual void writeThumbnailCell(const ConversionRun& run, const PictureValues* picture) = 0;
    virtual void writePicturePage(const ConversionRun& run, const PictureValues& picture) = 0;
    virtual void closePage(const ConversionRun& run) = 0;
    virtual void finishCatalog(const ConversionRun& run) = 0;
    // The run stopped before the end of its plan: the open page, if any, is finished as the last
    // one, and the pages written link to none after it.
    virtual void finishStopped(const ConversionRun& run) = 0;
    // The run ends on an error: what the catalog leaves must link only to pages that are there.
    // Raises nothing; the run's own error is the one to tell.
    virtual void endOnError(const ConversionRun& run) noexcept { (void)run; }
    // Files of the folder every page of the catalog links to (a style sheet), once written.
    virtual QStringList sharedFileNames() const { return {}; }
};

} // namespace orvinet
