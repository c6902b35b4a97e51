#pragma once

#include <QtGlobal>

class QString;

namespace orvinet {

class OptionsSource;
class PageFile;
struct CatalogEnvironment;
struct ConversionRun;
struct PictureValues;

// Cells per row as the table divides by them. The run refuses a count below 1 before the
// first page; this keeps the table from ever dividing by one that slipped through.
qint32 tableColumns(const ConversionRun& run);

void writeTableStart(PageFile& file, const OptionsSource& options);

// The row start that falls on the run's Met, the cell when the picture got a thumbnail
// (picture is nullptr otherwise: its position stays empty), and the row end that falls on Met.
// firstRowPending, set when a page opens, is cleared by the page's first row end.
void writeThumbnailCell(PageFile& file, const OptionsSource& options, const ConversionRun& run,
    const PictureValues* picture, const CatalogEnvironment& environment, bool& firstRowPending);

// Ends a last row holding fewer than Columns positions.
void endPartialRow(PageFile& file, const ConversionRun& run, bool firstRowPending);

void writeEmptyCells(PageFile& file, qint32 count);

void writeTableEnd(PageFile& file);

} // namespace orvinet
