#pragma once

#include <QString>
#include <QStringList>

#include "engine/catalogwriter.h"
#include "engine/conversionrun.h"

namespace orvinet::test {

// Records what the run asks of the catalog, with the counters it passes.
class RecordingCatalog : public CatalogWriter
{
public:
    QStringList calls;
    QStringList pictureSizes; // of each cell with a picture, as its caption shows it
    QStringList doubleThumbnails; // of each cell with a picture: the name at twice the box, or ""

    QString relThumbFolder;

    void openCatalogPage(const ConversionRun& run) override
    {
        calls.append(QStringLiteral("open %1").arg(run.pageNumber));
        relThumbFolder = run.relThumbFolder;
    }
    void writeThumbnailCell(const ConversionRun& run, const PictureValues* picture) override
    {
        if (picture) {
            pictureSizes.append(QStringLiteral("%1x%2").arg(picture->sourceWidth).arg(picture->sourceHeight));
            doubleThumbnails.append(picture->doubleThumbName);
        }
        calls.append(picture ? QStringLiteral("cell %1 %2 %3x%4")
                                   .arg(run.picturesReached)
                                   .arg(picture->thumbName)
                                   .arg(picture->thumbWidth)
                                   .arg(picture->thumbHeight)
                             : QStringLiteral("cell %1 empty").arg(run.picturesReached));
    }
    void writePicturePage(const ConversionRun& run, const PictureValues& picture) override
    {
        calls.append(QStringLiteral("page %1 %2").arg(run.picturesReached).arg(picture.pageName));
    }
    void closePage(const ConversionRun& run) override
    {
        calls.append(QStringLiteral("close %1").arg(run.picturesReached));
    }
    void finishCatalog(const ConversionRun& run) override
    {
        calls.append(QStringLiteral("finish %1").arg(run.picturesReached));
    }
    void finishStopped(const ConversionRun& run) override
    {
        calls.append(QStringLiteral("stopped %1").arg(run.picturesReached));
    }
};

} // namespace orvinet::test
