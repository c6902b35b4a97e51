#pragma once

namespace orvinet {

class OptionsSource;
class PageFile;
struct CatalogEnvironment;
struct ConversionRun;

// The opening block of every catalog page: head, body tag, the user's header, the heading,
// the date line and the comment. Options and the clock are read as the block is written.
void writePageOpening(
    PageFile& file, const OptionsSource& options, const ConversionRun& run, const CatalogEnvironment& environment);

// The pieces the program's own picture page shares with the catalog pages: the head up to the
// user's HEAD block, and the body tag with the user's BODY options.
void writeHeadStart(PageFile& file, const OptionsSource& options);
void writeBodyTag(PageFile& file, const OptionsSource& options);

// The closing block: the contact line, the user's footer and the end tags.
void writePageClosing(PageFile& file, const OptionsSource& options, const ConversionRun& run);

} // namespace orvinet
