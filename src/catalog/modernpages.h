#pragma once

#include <QtGlobal>

class QString;

namespace orvinet {

class OptionsSource;
class PageFile;
struct CatalogEnvironment;
struct ConversionRun;
struct PictureValues;

// The catalog pages of the modern style (PageStyle 1): UTF-8 HTML that reflows to the window.
// The same options as the classic pages are read as each piece is written.

// Head, body tag, the user's header, the heading, the date line and the comment.
void writeModernPageOpening(
    PageFile& file, const OptionsSource& options, const ConversionRun& run, const CatalogEnvironment& environment);

// The page navigation after the opening: first, previous, every page number, next, last.
void writeModernNavigation(PageFile& file, const ConversionRun& run, qint32 currentPage, qint32 pageCount);

// The grid of thumbnail cells: Column is the most cells a row holds, fewer on a narrow window.
void writeModernGridStart(PageFile& file, const OptionsSource& options, const ConversionRun& run);

// One position of the grid: one link around the thumbnail, centred in its box, and the captions
// as plain text; picture is nullptr for a picture without a thumbnail, whose place stays empty.
void writeModernCell(PageFile& file, const OptionsSource& options, const ConversionRun& run,
    const PictureValues* picture, const CatalogEnvironment& environment);

// The grid's end, the contact line, the user's footer and the end tags.
void writeModernPageClosing(PageFile& file, const OptionsSource& options, const ConversionRun& run);
// What follows the grid: the contact line, the user's footer and the end tags.
void writeModernPageEnd(PageFile& file, const OptionsSource& options, const ConversionRun& run);

} // namespace orvinet
