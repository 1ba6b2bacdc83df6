/*
 * Picks the planned date of a template by projecting the creation days of a billing calendar onto
 * the reference year and the next, and keeping the earliest one that fits.
 */
#include "schema/CnvRgvPlanDate.h"

#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"

#include <algorithm>

QDate CnvRgvNextPlanDate(const QList<QDate>& createDates, const QDate& reference, const QDate& today)
{
    const QDate ref = reference.isValid() && reference.year() >= 2000 ? reference : today;
    QDate limit = today.addDays(730);
    QDate result;
    // The second year is needed when the day has passed: for reference 15.11.2023, a row of 10.03
    // gives 10.03.2024.
    for (int year : {ref.year(), ref.year() + 1}) {
        for (const QDate& created : createDates) {
            if (!created.isValid())
                continue;
            const int day = std::min(created.day(), QDate(year, created.month(), 1).daysInMonth());
            const QDate candidate(year, created.month(), day);
            // Each hit lowers the limit, so the earliest date wins whatever the row order. A date
            // equal to the reference is not taken.
            if (candidate > ref && candidate < limit) {
                result = candidate;
                limit = candidate;
            }
        }
    }
    return result;
}

QDate CnvRgvPlanDate(int calendar, const QDate& nextBilling, const QDate& lastBilling,
    const QDate& contractStart, const QDate& today)
{
    if (calendar == 0)
        return {};
    QDate reference;
    for (const QDate& d : {lastBilling, contractStart, nextBilling}) {
        if (d.isValid() && (!reference.isValid() || d > reference))
            reference = d;
    }
    QList<QDate> dates;
    Table rows(QStringLiteral("TuloDB"), QStringLiteral("IvDef.DB"));
    rows.setIndexName(QStringLiteral("I_DefCr"));
    rows.open();
    // Limits the rows to this calendar through the index chosen above.
    rows.setRange({calendar}, {calendar});
    Field* created = rows.fieldByName(QStringLiteral("CreateDate"));
    for (rows.first(); !rows.eof(); rows.next())
        dates << (created->isNull() ? QDate() : created->asDate());
    return CnvRgvNextPlanDate(dates, reference, today);
}
