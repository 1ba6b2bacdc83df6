#pragma once

#include <QDate>
#include <QList>

// The planned date of a converted recurring-invoice template: the first day of its billing
// calendar after the reference date (the latest of last billing, contract start and next
// billing; today when none of them lies in 2000 or later) and before today + 730 days. Each
// calendar row contributes its creation day and month in the reference year and the year after;
// a day beyond the month's end becomes its last day (29.02 gives 28.02 outside leap years). A row
// without a creation date contributes nothing. Invalid QDate when no day fits.
QDate CnvRgvNextPlanDate(const QList<QDate>& createDates, const QDate& reference, const QDate& today);

// The same for calendar number `calendar` of IvDef.DB in the working database; calendar 0 has no
// date. Invalid dates stand for empty fields.
QDate CnvRgvPlanDate(int calendar, const QDate& nextBilling, const QDate& lastBilling,
    const QDate& contractStart, const QDate& today);
