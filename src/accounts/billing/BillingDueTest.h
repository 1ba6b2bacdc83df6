#pragma once

#include <QDate>
#include <QString>

#include <vector>

// Which periods of a billing calendar fall due in a date range. Headless: the recurring-invoice
// run and the invoice plan share it; the differences between callers are in BillingDuePolicy.

// One row of a billing calendar (IvDef.DB), dated in its reference years.
struct BillingCalendarRow {
    QDate createDate; // the run creates the invoice on this date
    QDate billDate; // the invoice's date
    QDate rangeStart; // first billed day
    QDate rangeEnd; // last billed day
};

// One billing event: a calendar row moved into the year of the range it was found in.
struct BillingEvent {
    QDate planDate; // the shifted creation date
    QDate billDate;
    QDate rangeStart;
    QDate rangeEnd;
    // "dd.mm.yyyy - dd.mm.yyyy" of the billing range.
    QString periodText() const;
};

struct BillingDuePolicy {
    // Events before this date are passed over (a template's first billing date); invalid: none.
    QDate notBefore;
    // Only events whose plan date is exactly the range's first day (one invoice from a plan row).
    bool exactPlanDate = false;
};

// The date moved by whole years; 29 February becomes 28 February on the way, and a month's last
// day stays the last day of its month (28.02.2023 + 1 = 29.02.2024). Years <= 0 leave the date
// as it is apart from the month-end rule.
QDate AddYearsKeepMonthEnd(int years, const QDate& date);

// The rows of calendar I_DefNo in the order of their key ID; none for 0 or an unknown calendar.
std::vector<BillingCalendarRow> LoadBillingCalendar(int calendarNr);

// Every event whose shifted creation date lies in [from, to] and passes the policy, by plan date,
// each plan date once. Every calendar year the range touches is tried for every row, so a range
// across the turn of the year finds the events of both years.
std::vector<BillingEvent> DueBillingEvents(const std::vector<BillingCalendarRow>& rows, const QDate& from,
    const QDate& to, const BillingDuePolicy& policy);
