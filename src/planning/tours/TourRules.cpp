/*
 * Applies the tour rules to stored rows: next run dates, the match of services to tours,
 * duplication and the order of a tour's objects. The date rules change rows through a cursor and
 * partly leave the posting to its next move. The order of objects is the order of their row ids,
 * so moving and sorting read the rows into a vector, exchange contents there and write them back
 * under unchanged ids. Duplicating, moving and sorting each write in one transaction, after their
 * checks and reads.
 */
#include "planning/tours/TourRules.h"

#include "core/base/DateValue.h"
#include "core/base/PackedDate.h"
#include "core/data/CommonDB.h"
#include "core/data/RowValues.h"
#include "core/rules/DataModuleRulesStoredRows.h"
#include "platform/db/store/Session.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"

#include <QTime>
#include <QVariant>

#include <algorithm>
#include <utility>
#include <vector>

namespace
{

const QString kTouren = QStringLiteral("Touren.DB");
const QString kTourObjekte = QStringLiteral("TourObj.db");

// What moves between tour object rows; the id stays with the row.
struct TourObjektContent {
    // Kept as variants so that an empty time stays empty when it is carried to another row.
    QVariant objekt;
    QVariant von;
    QVariant bis;
};

TourObjektContent ReadContent(const Table& t)
{
    return {t.fieldByName(QStringLiteral("TO_Objekt"))->value(),
        t.fieldByName(QStringLiteral("TO_VonUhr"))->value(),
        t.fieldByName(QStringLiteral("TO_BisUhr"))->value()};
}

void WriteContent(Table& t, const TourObjektContent& c)
{
    t.edit();
    t.fieldByName(QStringLiteral("TO_Objekt"))->setValue(c.objekt);
    t.fieldByName(QStringLiteral("TO_VonUhr"))->setValue(c.von);
    t.fieldByName(QStringLiteral("TO_BisUhr"))->setValue(c.bis);
    t.post();
}

// The tour's object rows in their order (by id) with their contents.
std::vector<std::pair<int, TourObjektContent>> ReadTourObjekte(int tourNr)
{
    std::vector<std::pair<int, TourObjektContent>> rows;
    Table t(kTuloDB, kTourObjekte);
    if (!OpenStoredRows(t, {QStringLiteral("TO_TourNr")}, {tourNr}))
        return rows;
    for (t.first(); !t.eof(); t.next())
        rows.emplace_back(RowValue::Int(&t, "T_TourID"), ReadContent(t));
    // The id order is what defines "before" and "after" for MoveTourObjekt and
    // SortTourObjekteByTime, so it is established here and not left to the table.
    std::stable_sort(
        rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return rows;
}

// Writes contents into the rows with the given ids, inside the caller's transaction.
void WriteTourObjekte(const std::vector<std::pair<int, TourObjektContent>>& rows)
{
    Table t(kTuloDB, kTourObjekte);
    t.open();
    for (const auto& [id, content] : rows) {
        // A row that has gone since it was read is passed over.
        if (t.locate(QStringLiteral("T_TourID"), id))
            WriteContent(t, content);
    }
}

// A start time that counts for the order: neither empty nor midnight (the stored "no time").
bool HasStartTime(const QVariant& value)
{
    if (value.isNull())
        return false;
    const QTime time = value.toTime();
    return time.isValid() && time != QTime(0, 0);
}

} // namespace

void UpdateTourNextDate(Table& tours, const QDate& today)
{
    // A new tour is dated when it is stored: a new row nobody typed into leaves nothing behind.
    if (!tours.isActive() || tours.isEmpty() || tours.state() == dsInsert)
        return;
    const QDate stored = RowValue::Date(&tours, "TO_NextDate");
    const int weekday = RowValue::Int(&tours, "TO_Wochentag");
    QDate next = TourDateToStore(stored, weekday, today);
    // The later of the two dates wins: if the next run from today is in 3 days, a date 4 days back
    // moves there, while one 10 days ahead stays.
    if (weekday >= 1 && weekday <= 7)
        next = std::max(next, NextTourWeekday(today, weekday));
    // An unchanged date leaves the row out of edit state, so merely visiting a tour writes
    // nothing.
    if (next == stored)
        return;
    EnsureEditState(&tours);
    tours.fieldByName(QStringLiteral("TO_NextDate"))->setAsDate(next);
    // Qt counts Monday as 1 to Sunday as 7. A tour without a weekday in that range keeps its
    // value.
    if (weekday >= 1 && weekday <= 7)
        tours.fieldByName(QStringLiteral("TO_Wochentag"))->setAsInteger(next.dayOfWeek());
    // A tour without any date is stored at once; a moved date goes with the cursor's next move.
    if (!stored.isValid())
        tours.post();
}

void UpdateAllTourNextDates(Table& tours, const QDate& today)
{
    // Remembered so that a cursor the caller had open is left open; it does not return to its
    // former row.
    const bool wasOpen = tours.isActive();
    if (!wasOpen)
        tours.open();
    for (tours.first(); !tours.eof(); tours.next())
        UpdateTourNextDate(tours, today);
    // Settles a row still in edit state before the cursor is closed or handed back.
    tours.checkBrowseMode();
    if (!wasOpen)
        tours.close();
}

void DateUndatedTours(const QDate& today)
{
    Table rows(kTuloDB, kTouren);
    rows.open();
    for (rows.first(); !rows.eof(); rows.next()) {
        if (!RowValue::IsNull(rows, "TO_NextDate"))
            continue;
        try {
            // Edit reads the row again under its lock: it may have got a date meanwhile.
            rows.edit();
            // The first test saw the row before the lock, so the date is tested again and one
            // entered meanwhile is not overwritten.
            if (RowValue::IsNull(rows, "TO_NextDate")) {
                RowValue::SetDate(rows, "TO_NextDate",
                    TourDateToStore(QDate(), RowValue::Int(&rows, "TO_Wochentag"), today));
                rows.post();
            } else {
                rows.cancel();
            }
        } catch (const EDatabaseError& error) {
            // Held in another window, which dates it when it stores the tour.
            if (!IsLockError(error))
                throw;
            // If edit() worked and a later step failed, the row is still being edited; it is given
            // up before the loop moves on.
            if (rows.state() != dsBrowse)
                rows.cancel();
        }
    }
}

bool TourTakesTaetigkeit(
    int weekday, const QString& pattern, const QString& weekdayDigits, const QString& serviceId)
{
    if (weekday < 1 || weekday > 7)
        return false;
    // With weekday 3, the digits "135" match and "12" do not; an empty text or "*" stands for the
    // whole week.
    const QString days = weekdayDigits.isEmpty() || weekdayDigits == QLatin1String("*")
        ? QStringLiteral("1234567")
        : weekdayDigits;
    if (!days.contains(QString::number(weekday)))
        return false;
    const QString star = QStringLiteral("*");
    if (pattern.isEmpty() || serviceId.isEmpty() || pattern == star || serviceId == star)
        return true;
    // The pattern is a plain text search, not a wildcard match: "AB" takes service "B" but not
    // "C".
    return pattern.contains(serviceId);
}

bool TourNrUsed(int tourNr)
{
    return StoredRowExists(kTouren, {QStringLiteral("TO_Nr")}, {tourNr});
}

bool DuplicateTour(int oldNr, int newNr)
{
    Table source(kTuloDB, kTouren);
    // The last condition also places source on the old tour, from which the fields are copied
    // below.
    if (newNr == 0 || TourNrUsed(newNr) || !OpenFirstStoredRow(source, {QStringLiteral("TO_Nr")}, {oldNr}))
        return false;
    const auto objekte = ReadTourObjekte(oldNr);
    Transaction tx(Session::instance().database(kTuloDB));
    Table tours(kTuloDB, kTouren);
    tours.open();
    tours.append();
    // The id is asked for before the post, and for the objects below once per copy, after the
    // previous copy was posted and can be taken into account.
    RowValue::Set(tours, "TO_ID", NextFreeID(tours, QStringLiteral("TO_ID")));
    RowValue::Set(tours, "TO_Nr", newNr);
    RowValue::Set(tours, "TO_Kind", 0);
    for (const char* name : {"TO_Beschreibung", "TO_Wochentag", "TO_Person", "TO_NextDate"})
        tours.fieldByName(QLatin1String(name))->setValue(source.fieldByName(QLatin1String(name))->value());
    const QString pattern = RowValue::Str(&source, "TO_ServPatt");
    RowValue::Set(tours, "TO_ServPatt", pattern.isEmpty() ? QStringLiteral("*") : pattern);
    tours.post();
    Table copies(kTuloDB, kTourObjekte);
    copies.open();
    for (const auto& row : objekte) {
        const TourObjektContent& c = row.second;
        copies.append();
        RowValue::Set(copies, "T_TourID", NextFreeID(copies, QStringLiteral("T_TourID")));
        RowValue::Set(copies, "TO_TourNr", newNr);
        copies.fieldByName(QStringLiteral("TO_Objekt"))->setValue(c.objekt);
        // An empty time is not assigned, so the field of the new row stays untouched.
        if (!c.von.isNull())
            copies.fieldByName(QStringLiteral("TO_VonUhr"))->setValue(c.von);
        if (!c.bis.isNull())
            copies.fieldByName(QStringLiteral("TO_BisUhr"))->setValue(c.bis);
        copies.post();
    }
    tx.commit();
    return true;
}

int MoveTourObjekt(int tourNr, int tTourId, bool up)
{
    auto rows = ReadTourObjekte(tourNr);
    const auto it = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.first == tTourId; });
    if (it == rows.end())
        return 0;
    const std::size_t i = std::size_t(it - rows.begin());
    // The first row has nothing above it and the last nothing below. The order of the tests keeps
    // i - 1 from being computed for i = 0.
    if ((up && i == 0) || (!up && i + 1 >= rows.size()))
        return 0;
    const std::size_t j = up ? i - 1 : i + 1;
    // Only the contents change places. With ids 10 and 11 holding objects A and B, moving B up
    // gives 10 = B and 11 = A, and the result is 10.
    std::swap(rows[i].second, rows[j].second);
    Transaction tx(Session::instance().database(kTuloDB));
    WriteTourObjekte({rows[i], rows[j]});
    tx.commit();
    return rows[j].first;
}

void SortTourObjekteByTime(int tourNr)
{
    auto rows = ReadTourObjekte(tourNr);
    bool exchanged = false;
    // A pass compares neighbours and the sort ends with the first pass that exchanges nothing.
    // 10:00, 09:00, 08:00 becomes 09:00, 08:00, 10:00 and then 08:00, 09:00, 10:00.
    for (std::size_t pass = 0; pass < rows.size(); ++pass) {
        bool any = false;
        for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
            const QVariant& a = rows[i].second.von;
            const QVariant& b = rows[i + 1].second.von;
            // A row without start time also parts its neighbours: 09:00, empty, 08:00 stays as it
            // is, since the two times are never compared. Equal times are not exchanged either,
            // which keeps the sort stable.
            if (HasStartTime(a) && HasStartTime(b) && b.toTime() < a.toTime()) {
                std::swap(rows[i].second, rows[i + 1].second);
                any = true;
            }
        }
        exchanged = exchanged || any;
        if (!any)
            break;
    }
    // Rows already in order cause no transaction and no writes.
    if (!exchanged)
        return;
    Transaction tx(Session::instance().database(kTuloDB));
    WriteTourObjekte(rows);
    tx.commit();
}
