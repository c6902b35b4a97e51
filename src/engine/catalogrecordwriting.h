#pragma once

#include <QStringList>

#include "engine/catalogrecord.h"
#include "engine/catalogwriter.h"

namespace orvinet {

// Passes every call on to the run's catalog and notes what the folder's catalog record tells:
// the pages that were put in place, how many pictures have a cell with a thumbnail, the first of
// them as the cover.
class CatalogRecording final : public CatalogWriter
{
public:
    explicit CatalogRecording(CatalogWriter& catalog)
        : m_catalog(catalog)
    { }

    void openCatalogPage(const ConversionRun& run) override;
    void writeThumbnailCell(const ConversionRun& run, const PictureValues* picture) override;
    void writePicturePage(const ConversionRun& run, const PictureValues& picture) override;
    void closePage(const ConversionRun& run) override { m_catalog.closePage(run); }
    void finishCatalog(const ConversionRun& run) override { m_catalog.finishCatalog(run); }
    void finishStopped(const ConversionRun& run) override { m_catalog.finishStopped(run); }
    void endOnError(const ConversionRun& run) noexcept override { m_catalog.endOnError(run); }
    QStringList sharedFileNames() const override { return m_catalog.sharedFileNames(); }

    // The folder's record once its catalog run has ended, through its list or stopped: the files
    // of an earlier record that are still as the program left them stay named, so that they stay
    // known as its own. Raises Error when the record cannot be written.
    void writeRecord(const QString& sourceFolder, bool modernPages, const QString& firstPage) const;

private:
    CatalogWriter& m_catalog;
    QStringList m_written; // in the order they were first put
    qint32 m_pictureCount = 0;
    CatalogRecord m_cover;
};

} // namespace orvinet
