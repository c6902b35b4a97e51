#pragma once

#include <QString>
#include <QStringView>

namespace orvinet {

struct CatalogPlan;

// The name of catalog page `page`: IndexName, the page number from the second page of a
// multi-page catalog on, ".", IndexExt.
QString catalogPageName(const QString& indexName, const QString& indexExt, bool multiPage, qint32 page);
QString catalogPageName(const CatalogPlan& run, qint32 page);

// Whether name is the name of one of the pages 1..lastPage.
bool isCatalogPageName(
    const QString& indexName, const QString& indexExt, bool multiPage, qint32 lastPage, QStringView name);
// Whether name is a page the run has written or will write: up to the larger of its page count
// and the page open now.
bool isCatalogPageName(const CatalogPlan& run, qint32 openPage, QStringView name);

} // namespace orvinet
