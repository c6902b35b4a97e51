#pragma once

#include <QString>

namespace orvinet {

// The record of one conversion run, as the catalog reads it. The catalog keeps its own page state.
struct ConversionRun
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
    qint32 minWidth = 0;
    qint32 minHeight = 0;
    QString indexName;
    QString indexExt;
    QString maintainerName;
    QString maintainerEmail;
    qint32 columns = 0;
    qint32 rows = 0;
    qint32 perPage = 0;
    bool multiPage = false;
    qint32 pageCount = 0;
    qint32 index = 0;
    qint32 met = 0;
    qint32 pageNumber = 0;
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
    QString pageName; // set only when picture pages are written
};

} // namespace orvinet
