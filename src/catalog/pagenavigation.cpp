#include "pagenavigation.h"

#include <algorithm>

#include "engine/conversionrun.h"
#include "pagefile.h"
#include "settings/optionssource.h"

namespace orvinet {

namespace {

void writePageLink(PageFile& file, const ConversionRun& run, qint32 page, QStringView text)
{
    file.write(u"<A HREF=\"");
    file.writeLinkName(catalogPageName(run, page));
    file.write(u"\">");
    file.write(text);
    file.write(u"</A>");
}

} // namespace

QString catalogPageName(const QString& indexName, const QString& indexExt, bool multiPage, qint32 page)
{
    QString name = indexName;
    if (multiPage && page > 1)
        name += QString::number(page);
    return name + u'.' + indexExt;
}

QString catalogPageName(const ConversionRun& run, qint32 page)
{
    return catalogPageName(run.indexName, run.indexExt, run.multiPage, page);
}

bool isCatalogPageName(const ConversionRun& run, qint32 openPage, QStringView name)
{
    if (name == catalogPageName(run, 1))
        return true;
    if (!run.multiPage)
        return false;
    const QString suffix = u'.' + run.indexExt;
    if (name.size() <= run.indexName.size() + suffix.size() || !name.startsWith(run.indexName)
        || !name.endsWith(suffix))
        return false;
    const QStringView number = name.sliced(run.indexName.size(), name.size() - run.indexName.size() - suffix.size());
    bool isNumber = false;
    const qint32 page = number.toInt(&isNumber);
    // Only the number as the page names spell it: "index02.html" is no page of the catalog.
    return isNumber && page >= 2 && page <= std::max(run.pageCount, openPage) && QString::number(page) == number;
}

void writeNavigation(
    PageFile& file, const OptionsSource& options, const ConversionRun& run, qint32 currentPage, qint32 pageCount)
{
    file.write(QStringLiteral("<P><FONT SIZE=\"+1\"><B>Page %1</B>/%2</FONT>").arg(currentPage).arg(pageCount));
    if (options.flag("PageNum")) {
        if (pageCount > 1) {
            file.write(u" [");
            for (qint32 page = 1; page <= pageCount; ++page) {
                file.write(u" ");
                if (page == currentPage)
                    file.write(QString::number(page));
                else
                    writePageLink(file, run, page, QString::number(page));
            }
            file.write(u" ]");
        }
    } else {
        if (currentPage > 1) {
            file.write(u" [");
            writePageLink(file, run, currentPage - 1, u"Previous");
            file.write(u"]");
        }
        if (currentPage < pageCount) {
            file.write(u" [");
            writePageLink(file, run, currentPage + 1, u"Next");
            file.write(u"]");
        }
    }
    file.writeLine(u"</P>");
}

} // namespace orvinet
