/*
 * Turns the rows of a billing calendar into the events that fall due between two dates. The caller
 * loads the rows first and passes them on; each creation date is then moved into the years of the
 * range, and the row's other three dates move by the same number of years. What remains after the
 * policy checks is sorted by plan date and freed of duplicates.
 */
#include "accounts/billing/BillingDueTest.h"

#include "core/data/RowValues.h"
#include "platform/db/table/Table.h"

#include <algorithm>

namespace
{

QString BillingDateText(const QDate& d)
{
    return d.toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace

QString BillingEvent::periodText() const
{
    return BillingDateText(rangeStart) + QStringLiteral(" - ") + BillingDateText(rangeEnd);
}

QDate AddYearsKeepMonthEnd(int years, const QDate& date)
{
    if (!date.isValid())
        return date;
    const bool monthEnd = date.day() == date.daysInMonth();
    int year = date.year();
    int day = date.day();
    for (int i = 0; i < years; ++i) {
        ++year;
        if (date.month() == 2 && day == 29)
            day = 28;
    }
    QDate result(year, date.month(), std::min(day, QDate(year, date.month(), 1).daysInMonth()));
    // 29.02.2024 + 4 counts on with day 28 and would end at 28.02.2028; this step makes it
    // 29.02.2028.
    if (monthEnd)
        result = QDate(year, date.month(), result.daysInMonth());
    return result;
}

std::vector<BillingCalendarRow> LoadBillingCalendar(int calendarNr)
{
    std::vector<BillingCalendarRow> rows;
    if (calendarNr == 0)
        return rows;
    Table t(kTuloDB, QStringLiteral("IvDef.DB"));
    t.setIndexFieldNames(QStringLiteral("Def;ID"));
    t.open();
    t.setRange({calendarNr}, {calendarNr});
    for (t.first(); !t.eof(); t.next()) {
        rows.push_back({RowValue::Date(t, "CreateDate"), RowValue::Date(t, "BillDate"),
            RowValue::Date(t, "RangeStart"), RowValue::Date(t, "RangeEnd")});
    }
    return rows;
}

std::vector<BillingEvent> DueBillingEvents(const std::vector<BillingCalendarRow>& rows, const QDate& from,
    const QDate& to, const BillingDuePolicy& policy)
{
    std::vector<BillingEvent> events;
    if (!from.isValid() || !to.isValid() || to < from)
        return events;
    for (const BillingCalendarRow& row : rows) {
        if (!row.createDate.isValid())
            continue;
        for (int year = from.year(); year <= to.year(); ++year) {
            // The creation date sets the shift for the whole row, so a bill date beyond the turn
            // of the year stays there: created 30.12.2002 and billed 02.01.2003 gives 30.12.2025
            // and 02.01.2026 for 2025.
            const int shift = year - row.createDate.year();
            const QDate plan = AddYearsKeepMonthEnd(shift, row.createDate);
            if (plan < from || plan > to)
                continue;
            if (policy.notBefore.isValid() && plan < policy.notBefore)
                continue;
            if (policy.exactPlanDate && plan != from)
                continue;
            events.push_back({plan, AddYearsKeepMonthEnd(shift, row.billDate),
                AddYearsKeepMonthEnd(shift, row.rangeStart), AddYearsKeepMonthEnd(shift, row.rangeEnd)});
        }
    }
    // Stable, because unique() keeps the first of equal plan dates: the row that came earlier in
    // the calendar wins.
    std::stable_sort(events.begin(), events.end(),
        [](const BillingEvent& a, const BillingEvent& b) { return a.planDate < b.planDate; });
    events.erase(std::unique(events.begin(), events.end(),
                     [](const BillingEvent& a, const BillingEvent& b) { return a.planDate == b.planDate; }),
        events.end());
    return events;
}
