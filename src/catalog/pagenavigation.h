#pragma once

#include <QString>

#include "engine/pagenames.h"

namespace orvinet {

class OptionsSource;
class PageFile;
struct ConversionRun;

// The line of page links at the top of each page of a multi-page catalog: every page number,
// or Previous and Next, as PageNum says when the line is written.
void writeNavigation(
    PageFile& file, const OptionsSource& options, const ConversionRun& run, qint32 currentPage, qint32 pageCount);

} // namespace orvinet
