#include "worktime/entry/ZeitSums.h"

#include "core/base/Common.h"
#include "core/base/Money.h"
#include "core/data/CommonDB.h"
#include "core/data/RowValues.h"
#include "platform/db/Table.h"
#include "worktime/kinds/ZeitartRules.h"

namespace
{

// The employee's records in the order of I_PersDatObj; rows without a date come first.
void OpenStaffRecords(Table& records, int personalNr)
{
    records.setReadOnly(true);
    records.setIndexName(QStringLiteral("I_PersDatObj"));
    // The range before the open: the view holds only the employee's rows.
    records.setRange({personalNr}, {personalNr});
    records.open();
}

} // namespace

ZeitSums ComputeMonthSums(int personalNr, const QDate& dayOfMonth)
{
    ZeitSums sums;
    const QDate first(dayOfMonth.year(), dayOfMonth.month(), 1);
    const QDate last(dayOfMonth.year(), dayOfMonth.month(), dayOfMonth.daysInMonth());
    Table records(kTuloDB, QStringLiteral("Zeiterf.DB"));
    OpenStaffRecords(records, personalNr);
    for (records.first(); !records.eof(); records.next()) {
        const QDate date = RowValue::Date(records, "Z_Datum");
        if (date.isValid() && (date < first || date > last))
            continue;
        const double hours = RoundMoney(RowValue::Float(records, "Z_Stunden"));
        const double rate = RoundMoney(RowValue::Float(records, "Z_EkPreis"));
        const double cost = hours * rate;
        int kind = RowValue::Int(records, "Z_Art");
        if (kind < 1 || kind > kZeitartCount)
            kind = 1;
        sums.std[kind] += hours;
        sums.ek[kind] += cost;
        sums.std[0] += hours;
        sums.ek[0] += cost;
    }
    return sums;
}

void StoreMonthSums(int personalNr, int year, int month, const ZeitSums& sums)
{
    Table totals(kTuloDB, QStringLiteral("Zeitsum.DB"));
    totals.open();
    if (totals.locate(QStringLiteral("ZS_PersNo;ZS_Jahr;ZS_Monat"), {personalNr, year, month})) {
        totals.edit();
    } else {
        totals.append();
        RowValue::SetInt(totals, "ZS_ID", NextFreeID(totals, QStringLiteral("ZS_ID")));
    }
    RowValue::SetInt(totals, "ZS_PersNo", personalNr);
    RowValue::SetInt(totals, "ZS_Monat", month);
    RowValue::SetInt(totals, "ZS_Jahr", year);
    for (int kind = 0; kind <= kZeitartCount; ++kind) {
        RowValue::SetFloat(totals, ZeitsumStdField(kind), RoundMoney(sums.std[kind]));
        RowValue::SetMoney(totals, ZeitsumEkField(kind), sums.ek[kind]);
    }
    totals.post();
}

void RecalcZeitsumMonth(int personalNr, const QDate& dayOfMonth)
{
    if (personalNr == 0 || !dayOfMonth.isValid())
        return;
    StoreMonthSums(
        personalNr, dayOfMonth.year(), dayOfMonth.month(), ComputeMonthSums(personalNr, dayOfMonth));
}

QDate WeekMondayOf(const QDate& day)
{
    return day.addDays(1 - day.dayOfWeek());
}

WeekDaySums ComputeWeekDaySums(int personalNr, const QDate& day)
{
    WeekDaySums sums;
    if (personalNr == 0 || !day.isValid())
        return sums;
    const QDate monday = WeekMondayOf(day);
    const QDate sunday = monday.addDays(6);
    Table records(kTuloDB, QStringLiteral("Zeiterf.DB"));
    OpenStaffRecords(records, personalNr);
    records.setRange({personalNr, monday}, {personalNr, sunday});
    for (records.first(); !records.eof(); records.next()) {
        const double hours = RowValue::Float(records, "Z_Stunden");
        const int kind = RowValue::Int(records, "Z_Art");
        if (hours == 0 || kind < 1 || kind > kZeitartCount)
            continue;
        sums.week += hours;
        if (RowValue::Date(records, "Z_Datum") == day)
            sums.day += hours;
    }
    return sums;
}

QString StundenSummeText(double hours)
{
    return FloatToStrWidth(6, 2, hours) + QStringLiteral(" Std");
}
