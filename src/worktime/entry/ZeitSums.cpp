/*
 * Adds up an employee's hours and labour costs from the time records and keeps them as one
 * Zeitsum.DB row per month. For one employee the records are read through an index range, for many
 * through one query into a hash of sums; both ways add through the same rounding helper and write
 * through the same row writer, so they agree on how a record counts. The week and day sums are
 * worked out apart from this, from unrounded hours, and are returned without being stored.
 */
#include "worktime/entry/ZeitSums.h"

#include "core/base/Common.h"
#include "core/base/Money.h"
#include "core/data/CommonDB.h"
#include "core/data/IdSequence.h"
#include "core/data/RowValues.h"
#include "platform/db/store/NamedStatements.h"
#include "platform/db/store/Query.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "worktime/entry/RepeatedMoney.h"
#include "worktime/kinds/ZeitartRules.h"

#include <QHash>

namespace
{

// The employee's records in the order of I_PersDatObj; rows without a date come first.
void OpenStaffRecords(Table& records, int personalNr)
{
    // The index is chosen before the range, since the range values are matched to its leading
    // fields; a caller can narrow the range by date afterwards.
    records.setReadOnly(true);
    records.setIndexName(QStringLiteral("I_PersDatObj"));
    // The range before the open: the view holds only the employee's rows.
    records.setRange({personalNr}, {personalNr});
    records.open();
}

} // namespace

void ZeitSums::add(int kind, double hours, double cost)
{
    // Index 0 is the total, so kind 0 must not reach the additions below: it would count twice
    // there.
    if (kind < 1 || kind > kZeitartCount)
        kind = 1;
    std[kind] += hours;
    ek[kind] += cost;
    std[0] += hours;
    ek[0] += cost;
}

namespace
{

// Hours and rate rounded to the cent before they are multiplied; a kind outside 1..8 counts as 1.
void AddToZeitSums(ZeitSums& sums, double storedHours, double storedRate, int kind)
{
    // 7.333 h at 21.50 count as 7.33 * 21.50 = 157.595; the product itself is not rounded here.
    const double hours = RoundRepeatedMoney(storedHours);
    const double rate = RoundRepeatedMoney(storedRate);
    sums.add(kind, hours, hours * rate);
}

void AddRecordToSums(const Table& records, ZeitSums& sums)
{
    AddToZeitSums(sums, RowValue::Float(records, "Z_Stunden"), RowValue::Float(records, "Z_EkPreis"),
        RowValue::Int(records, "Z_Art"));
}

// New rows take their ids from the sequence when one is given (many rows in one transaction).
void WriteMonthRow(
    Table& totals, int personalNr, int year, int month, const ZeitSums& sums, IdSequence* ids = nullptr)
{
    if (totals.locate(QStringLiteral("ZS_PersNo;ZS_Jahr;ZS_Monat"), {personalNr, year, month})) {
        totals.edit();
    } else {
        totals.append();
        RowValue::SetInt(totals, "ZS_ID",
            ids ? ids->next(totals, QStringLiteral("ZS_ID")) : NextFreeID(totals, QStringLiteral("ZS_ID")));
    }
    RowValue::SetInt(totals, "ZS_PersNo", personalNr);
    SetZeitSumsFields(totals, year, month, sums);
    totals.post();
}

} // namespace

void SetZeitSumsFields(Table& totals, int year, int month, const ZeitSums& sums)
{
    RowValue::SetInt(totals, "ZS_Monat", month);
    RowValue::SetInt(totals, "ZS_Jahr", year);
    // Starts at 0 to write the total columns too; the total is rounded from its own sum, not added
    // up from rounded kinds.
    for (int kind = 0; kind <= kZeitartCount; ++kind) {
        RowValue::SetFloat(totals, ZeitsumStdField(kind), RoundMoney(sums.std[kind]));
        RowValue::SetMoney(totals, ZeitsumEkField(kind), sums.ek[kind]);
    }
}

ZeitSums ComputeMonthSums(int personalNr, const QDate& dayOfMonth)
{
    ZeitSums sums;
    const QDate first(dayOfMonth.year(), dayOfMonth.month(), 1);
    const QDate last(dayOfMonth.year(), dayOfMonth.month(), dayOfMonth.daysInMonth());
    Table records(kTuloDB, QStringLiteral("Zeiterf.DB"));
    OpenStaffRecords(records, personalNr);
    for (records.first(); !records.eof(); records.next()) {
        const QDate date = RowValue::Date(records, "Z_Datum");
        // The month is picked here and not by the range, because a range of dates would leave out
        // the rows without one.
        if (date.isValid() && (date < first || date > last))
            continue;
        AddRecordToSums(records, sums);
    }
    return sums;
}

void StoreMonthSums(int personalNr, int year, int month, const ZeitSums& sums)
{
    Table totals(kTuloDB, QStringLiteral("Zeitsum.DB"));
    totals.open();
    WriteMonthRow(totals, personalNr, year, month, sums);
}

void RecalcZeitsumMonth(int personalNr, const QDate& dayOfMonth)
{
    if (personalNr == 0 || !dayOfMonth.isValid())
        return;
    StoreMonthSums(
        personalNr, dayOfMonth.year(), dayOfMonth.month(), ComputeMonthSums(personalNr, dayOfMonth));
}

void RecalcZeitsumMonths(const QSet<int>& personalNrs, int year, int month)
{
    // Each number but 0 starts with zero sums, so an employee without records still gets a row and
    // an outdated total is overwritten with 0.
    QHash<int, ZeitSums> sums;
    for (int personalNr : personalNrs)
        if (personalNr != 0)
            sums.insert(personalNr, ZeitSums{});
    if (sums.isEmpty())
        return;
    // The month's rows in one read; rows without a date count in every month.
    const QDate first(year, month, 1);
    Query rows(kTuloDB);
    rows.setStatement(NamedStatement::ZeiterfMonthRows, {first, QDate(year, month, first.daysInMonth())});
    rows.open();
    for (rows.first(); !rows.eof(); rows.next())
        if (auto it = sums.find(int(rows.asInteger(QStringLiteral("Z_PersNr")))); it != sums.end())
            AddToZeitSums(*it, rows.asFloat(QStringLiteral("Z_Stunden")),
                rows.asFloat(QStringLiteral("Z_EkPreis")), int(rows.asInteger(QStringLiteral("Z_Art"))));
    Table totals(kTuloDB, QStringLiteral("Zeitsum.DB"));
    totals.open();
    // The rows become permanent together at the commit, and one id sequence serves the rows
    // appended in it.
    Transaction tx(totals.database());
    IdSequence ids;
    for (auto it = sums.cbegin(); it != sums.cend(); ++it)
        WriteMonthRow(totals, it.key(), year, month, it.value(), &ids);
    tx.commit();
}

QDate WeekMondayOf(const QDate& day)
{
    // Qt counts Monday as 1 and Sunday as 7: a Wednesday goes back 2 days, a Sunday 6.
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
    // Replaces the range over all the employee's rows, so rows without a date fall out here,
    // unlike in the month sums.
    records.setRange({personalNr, monday}, {personalNr, sunday});
    for (records.first(); !records.eof(); records.next()) {
        const double hours = RowValue::Float(records, "Z_Stunden");
        const int kind = RowValue::Int(records, "Z_Art");
        // A kind outside 1..8 is dropped here, whereas the month sums count it as kind 1.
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
    return FloatToStrLocal(6, 2, hours) + QStringLiteral(" Std");
}
