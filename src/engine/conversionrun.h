#pragma once

#include <QString>

#include "imaging/picturedetails.h"

namespace orvinet {

// How a run lays out its catalog: fixed once the size check has settled which pictures remain.
struct CatalogPlan
{
    bool catalogOn = false;
    bool picturePagesOn = false;
    // PageStyle 1: UTF-8 pages that reflow, with a thumbnail at twice the box beside each one.
    bool modernPages = false;
    QString sourceFolder;
    QString sourceFolderName; // the source folder's own name, for the page titles
    QString relThumbFolder; // "" or "<thumbnail folder name>/"
    qint32 entryCount = 0;
    qint32 selectedCount = 0;
    QString indexName;
    QString indexExt;
    QString maintainerName;
    QString maintainerEmail;
    qint32 columns = 0;
    qint32 rows = 0;
    qint32 perPage = 0;
    bool multiPage = false;
    qint32 pageCount = 0;
    // OnlyChanged: a page that would say what the file at its name says (its "Last Update" time
    // aside) leaves that file untouched.
    bool keepUnchangedPages = false;
};

// The thumbnail folder as the pages beside the pictures link into it: "" for the source folder.
inline QString thumbnailLinkFolder(const CatalogPlan& run)
{
    return run.relThumbFolder.endsWith(u'/') ? run.relThumbFolder.chopped(1) : run.relThumbFolder;
}

// Where the run stands in its list.
struct RunPosition
{
    qint32 index = 0; // the list entry
    // The selected pictures reached so far, the one at hand included: each holds one place in the
    // catalog, whether it is converted, too small or failed.
    qint32 picturesReached = 0;
    qint32 pageNumber = 0; // the catalog page the picture at hand falls on
};

// The run as the catalog reads it: the plan and the position. The catalog keeps its own page
// state.
struct ConversionRun : CatalogPlan, RunPosition
{
};

// What the run knows of the current picture when it hands it to the catalog.
struct PictureValues
{
    QString fileName;
    QString picturePath;
    qint32 sourceWidth = 0;
    qint32 sourceHeight = 0;
    qint32 thumbWidth = 0;
    qint32 thumbHeight = 0;
    QString thumbName;
    // The thumbnail at twice the box beside it; empty when the run has none for this picture.
    QString doubleThumbName;
    // The screen-size copy beside it, which the modern picture page shows, and its size; empty
    // when the run makes none.
    QString screenCopyName;
    qint32 screenCopyWidth = 0;
    qint32 screenCopyHeight = 0;
    QString pageName; // set only when picture pages are written
    // What the picture says of itself, for the captions that show it; empty when no caption does.
    PictureDetails details;
};

} // namespace orvinet
