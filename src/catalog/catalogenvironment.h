#pragma once

#include <functional>

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace orvinet {

// What the catalog takes from the system besides the options and the run: the clock and the
// regional settings. Tests put fixed values in their place.
struct CatalogEnvironment
{
    std::function<QDateTime()> now;
    QLocale locale; // month and day names, when the date format spells them out
    QString shortDateFormat; // a QDate format pattern
    QString timeSeparator;
    QString thousandsSeparator;

    // The system's clock and regional settings.
    static CatalogEnvironment system();
    // The same with another locale's regional settings.
    static CatalogEnvironment forLocale(const QLocale& locale);
};

// The time of the "Last Update" line: "AM" or "PM", a blank, the hour on the 12-hour clock in
// two digits (0 reads 12), the separator, the minutes in two digits.
QString lastUpdateTime(QTime time, const QString& separator);

// "<date> (<time>)": a moment as the pages show it, the date in the short date format of the
// environment's regional settings, the time as lastUpdateTime gives it.
QString pageDateText(const QDateTime& moment, const CatalogEnvironment& environment);

// "Last Update: <date> (<time>)" as the pages show it, for the environment's present moment.
QString lastUpdateText(const CatalogEnvironment& environment);

// The separator between hours and minutes in a locale's short time format; ":" when the
// format has none.
QString timeSeparatorOf(const QLocale& locale);

// " 456,789 Bytes": the size with its digits grouped by threes.
QString sizeText(qint64 bytes, const QString& thousandsSeparator);

// " 007": the serial number zero-padded to three digits, never cut.
QString serialText(qint32 serial);

} // namespace orvinet
