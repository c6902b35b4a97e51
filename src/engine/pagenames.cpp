/*
 * Builds the file names of catalog pages and recognises them again. Both directions rest on the
 * same builder, so the spelling of a page name is settled in one place, and the CatalogPlan
 * overloads just pass on the plan's fields.
 */
#include "pagenames.h"

#include <algorithm>

#include "engine/conversionrun.h"

namespace orvinet {

QString catalogPageName(const QString& indexName, const QString& indexExt, bool multiPage, qint32 page)
{
    QString name = indexName;
    if (multiPage && page > 1)
        name += QString::number(page);
    return name + u'.' + indexExt;
}

QString catalogPageName(const CatalogPlan& run, qint32 page)
{
    return catalogPageName(run.indexName, run.indexExt, run.multiPage, page);
}

bool isCatalogPageName(
    const QString& indexName, const QString& indexExt, bool multiPage, qint32 lastPage, QStringView name)
{
    // Page 1 carries no number, so it is matched whole here and the number below starts at 2.
    if (name == catalogPageName(indexName, indexExt, multiPage, 1))
        return true;
    if (!multiPage)
        return false;
    const QString suffix = u'.' + indexExt;
    // The strict length test leaves at least one character for the number and keeps prefix and
    // suffix from overlapping, so the slice length is positive.
    if (name.size() <= indexName.size() + suffix.size() || !name.startsWith(indexName) || !name.endsWith(suffix))
        return false;
    const QStringView number = name.sliced(indexName.size(), name.size() - indexName.size() - suffix.size());
    bool isNumber = false;
    const qint32 page = number.toInt(&isNumber);
    // Only the number as the page names spell it: "index02.html" is no page of the catalog.
    return isNumber && page >= 2 && page <= lastPage && QString::number(page) == number;
}

bool isCatalogPageName(const CatalogPlan& run, qint32 openPage, QStringView name)
{
    // With a page count of 3 and page 4 open, the name of page 4 still counts.
    return isCatalogPageName(run.indexName, run.indexExt, run.multiPage, std::max(run.pageCount, openPage), name);
}

} // namespace orvinet
