#include "planning/reports/BerichtTermin.h"

#include "core/documents/DataTool.h"
#include "planning/reports/BerichtObjekt.h"

namespace
{

QDate BerichtMonthEnd(const QDate& d)
{
    return QDate(d.year(), d.month(), d.daysInMonth());
}

// Steps through the mask from the execution's day; past its end it goes on from the 1st of the
// next month. A day beyond the month's length falls on its last day.
QDate DayMaskTermin(QString mask, const QDate& d)
{
    const int start = d.day();
    if (mask.size() < start)
        mask = mask.leftJustified(start, QLatin1Char('0'));
    QDate month(d.year(), d.month(), 1);
    int k = start;
    // The mask holds a "*", so the second pass finds it at the latest.
    for (int pass = 0; pass < 3; ++pass) {
        for (; k <= mask.size(); ++k)
            if (mask.at(k - 1) == QLatin1Char('*'))
                return QDate(month.year(), month.month(), qMin(k, month.daysInMonth()));
        month = month.addMonths(1);
        k = 1;
    }
    return BerichtMonthEnd(d);
}

// The first "dd.mm" entry in list order whose date in d's year (then the next year) is not
// before d; entries that are no date of that year are passed over.
QDate DateListTermin(QString list, const QDate& d)
{
    if (!list.endsWith(QLatin1Char(';')))
        list += QLatin1Char(';');
    for (int year = d.year(); year <= d.year() + 1; ++year) {
        for (int i = 0; i + 5 <= list.size(); i += 6) {
            bool dayOk = false;
            bool monthOk = false;
            const int day = list.mid(i, 2).toInt(&dayOk);
            const int month = list.mid(i + 3, 2).toInt(&monthOk);
            const QDate candidate(year, month, day);
            if (dayOk && monthOk && candidate.isValid() && candidate >= d)
                return candidate;
        }
    }
    return BerichtMonthEnd(d);
}

} // namespace

QDate BerichtDruckTerminByPattern(const QString& pattern, const QDate& tourDate)
{
    if (!tourDate.isValid())
        return tourDate;
    if (pattern.isEmpty())
        return BerichtMonthEnd(tourDate);
    if (pattern.contains(QLatin1Char('*')))
        return DayMaskTermin(pattern, tourDate);
    return DateListTermin(pattern, tourDate);
}

QDate BerichtDruckTerminForInterval(int intervalId, const QDate& tourDate)
{
    return BerichtDruckTerminByPattern(GetZahlIntervPattern(intervalId > 0 ? intervalId : 1), tourDate);
}

bool CalcBerichtDruckTermin(int objektNr, QDate& printDate, const QDate& tourDate)
{
    printDate = BerichtDruckTerminForInterval(ReadBerichtObjekt(objektNr).intervall, tourDate);
    return true;
}
