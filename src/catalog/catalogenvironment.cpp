/*
 * Gathers the clock and regional settings into one value and turns dates, sizes and serial numbers
 * into page text. The date functions build on each other: lastUpdateText reads the clock and
 * passes the moment to pageDateText, which adds the time from lastUpdateTime. Locale settings are
 * read once, when the environment is made, while the clock is asked at each call.
 */
#include "catalogenvironment.h"

#include <algorithm>

namespace orvinet {

namespace {

QString twoDigits(int value)
{
    return QString::number(value).rightJustified(2, u'0');
}

} // namespace

CatalogEnvironment CatalogEnvironment::system()
{
    return forLocale(QLocale::system());
}

CatalogEnvironment CatalogEnvironment::forLocale(const QLocale& locale)
{
    CatalogEnvironment environment;
    environment.now = [] { return QDateTime::currentDateTime(); };
    environment.locale = locale;
    environment.shortDateFormat = locale.dateFormat(QLocale::ShortFormat);
    environment.timeSeparator = timeSeparatorOf(locale);
    environment.thousandsSeparator = locale.groupSeparator();
    return environment;
}

QString lastUpdateTime(QTime time, const QString& separator)
{
    const int hour = time.hour();
    // Hours 0 and 12 both leave remainder 0 and read 12; 13 gives 1.
    const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
    return (hour < 12 ? QStringLiteral("AM ") : QStringLiteral("PM ")) + twoDigits(hour12) + separator
        + twoDigits(time.minute());
}

QString pageDateText(const QDateTime& moment, const CatalogEnvironment& environment)
{
    return environment.locale.toString(moment.date(), environment.shortDateFormat) + QStringLiteral(" (")
        + lastUpdateTime(moment.time(), environment.timeSeparator) + u')';
}

QString lastUpdateText(const CatalogEnvironment& environment)
{
    return QStringLiteral("Last Update: ") + pageDateText(environment.now(), environment);
}

QString timeSeparatorOf(const QLocale& locale)
{
    const QString format = locale.timeFormat(QLocale::ShortFormat);
    // The last hour letter is taken, so in "HH:mm" the search for minutes starts at index 1, finds
    // 3, and the slice between them is ":".
    const qsizetype hour = std::max(format.lastIndexOf(u'h'), format.lastIndexOf(u'H'));
    const qsizetype minute = hour < 0 ? -1 : format.indexOf(u'm', hour);
    if (minute < 0)
        return QStringLiteral(":");
    QString separator = format.sliced(hour + 1, minute - hour - 1);
    separator.remove(u'\''); // quoted literal text, as in "H 'h' mm"
    return separator.isEmpty() ? QStringLiteral(":") : separator;
}

QString sizeText(qint64 bytes, const QString& thousandsSeparator)
{
    const QString digits = QString::number(bytes < 0 ? -bytes : bytes);
    QString grouped;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // Counts the digits still to come: 456789 has six, so the separator goes in only at i = 3.
        // The i > 0 test keeps one from leading the number.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += thousandsSeparator;
        grouped += digits[i];
    }
    return (bytes < 0 ? QStringLiteral(" -") : QStringLiteral(" ")) + grouped + QStringLiteral(" Bytes");
}

QString serialText(qint32 serial)
{
    return u' ' + QString::number(serial).rightJustified(3, u'0');
}

} // namespace orvinet
