#pragma once

#include <QString>

namespace orvinet {

class OptionsSource;
class PageFile;
struct ConversionRun;

// IndexName, the page number from the second page of a multi-page catalog on, ".", IndexExt.
QString catalogPageName(const QString& indexName, const QString& indexExt, bool multiPage, qint32 page);
QString catalogPageName(const ConversionRun& run, qint32 page);

// Whether the name is that of a page of the run's catalog: written, open (openPage, -1 for
// none yet), or still to come.
bool isCatalogPageName(const ConversionRun& run, qint32 openPage, QStringView name);

// The line of page links at the top of each page of a multi-page catalog: every page number,
// or Previous and Next, as PageNum says when the line is written.
void writeNavigation(
    PageFile& file, const OptionsSource& options, const ConversionRun& run, qint32 currentPage, qint32 pageCount);

} // namespace orvinet
