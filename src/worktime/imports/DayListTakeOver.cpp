/*
 * Turns the tours an employee drove on a day into time records that add up to at least his daily
 * hours. CollectDayListObjects gathers the visits, SpreadDailyHours gives them hours, and
 * TakeOverDayList replaces the day's stored records with the result. Questions to the user come
 * before the transaction opens, so the file is not held while a dialog waits; the stored ids are
 * therefore read twice and compared.
 */
#include "worktime/imports/DayListTakeOver.h"

#include "core/base/Common.h"
#include "core/data/CommonDB.h"
#include "core/data/RowValues.h"
#include "core/startup/Rights.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "worktime/WorkTimeRights.h"
#include "worktime/entry/ZeiterfAppend.h"
#include "worktime/kinds/ZeitartRules.h"

#include <QList>
#include <QTime>

#include <algorithm>

namespace
{

int MinuteOf(const Table& t, const char* field)
{
    // -1 marks a missing or invalid time, since 0 is midnight; 07:30 gives 450.
    if (RowValue::IsNull(t, field))
        return -1;
    const QTime time = t.fieldByName(QString::fromLatin1(field))->asTime();
    return time.isValid() ? time.hour() * 60 + time.minute() : -1;
}

bool DrivesTour(int personalNr, int tourNr)
{
    Table tours(kTuloDB, QStringLiteral("Touren.DB"));
    tours.setReadOnly(true);
    // The tour itself must exist: an entry in TourPers alone does not count.
    if (!OpenFirstStoredRow(tours, {QStringLiteral("TO_Nr")}, {tourNr}))
        return false;
    if (RowValue::Int(tours, "TO_Person") == personalNr)
        return true;
    return RecordExistsInt2(
        kTuloDB, QStringLiteral("TourPers.DB"), QStringLiteral("TP_TourNr;TP_Pnr"), tourNr, personalNr);
}

// The ids of the employee's records of the day as stored now.
QList<int> StoredDayRecordIds(int personalNr, const QDate& day)
{
    Table existing(kTuloDB, QStringLiteral("Zeiterf.DB"));
    existing.setReadOnly(true);
    existing.setIndexName(QStringLiteral("I_PersDatObj"));
    existing.setRange({personalNr, day}, {personalNr, day});
    existing.open();
    QList<int> ids;
    for (existing.first(); !existing.eof(); existing.next())
        ids.append(RowValue::Int(existing, "Z_ID"));
    // Sorted by id, so that two readings can be compared as plain lists whatever order the index
    // delivers.
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace

QVector<ObjektZeit> CollectDayListObjects(int personalNr, const QDate& day)
{
    QVector<ObjektZeit> visits;
    Table tours(kTuloDB, QStringLiteral("TglTour.DB"));
    tours.setReadOnly(true);
    tours.setIndexName(QStringLiteral("I_DateTour"));
    tours.setRange({day}, {day});
    tours.open();
    Table objects(kTuloDB, QStringLiteral("TglObj.DB"));
    objects.setReadOnly(true);
    objects.setIndexName(QStringLiteral("I_TourID"));
    objects.open();
    for (tours.first(); !tours.eof(); tours.next()) {
        if (!DrivesTour(personalNr, RowValue::Int(tours, "A_TourNr")))
            continue;
        const int tourId = RowValue::Int(tours, "A_TourID");
        // One cursor serves all tours; setting the range again moves it to the objects of this
        // tour.
        objects.setRange({tourId}, {tourId});
        for (objects.first(); !objects.eof(); objects.next())
            visits.append({RowValue::Int(objects, "A_ObjektNr"), MinuteOf(objects, "A_VonUhr"),
                MinuteOf(objects, "A_BisUhr"), 0});
    }
    return visits;
}

void SpreadDailyHours(QVector<ObjektZeit>& visits, double stundenProTag)
{
    double rest = stundenProTag;
    for (ObjektZeit& visit : visits) {
        // A visit without both times, or ending no later than it starts, keeps 0 hours here and
        // can only receive a share of the rest.
        if (visit.vonMinute < 0 || visit.bisMinute < 0 || visit.bisMinute <= visit.vonMinute)
            continue;
        const int minutes = (visit.bisMinute - visit.vonMinute) % (24 * 60);
        // The whole hours come from integer division, the remainder from the fraction: 150 minutes
        // give 2 + 30 / 60.0 = 2.5.
        visit.hours = minutes / 60 + (minutes % 60) / 60.0;
        rest -= visit.hours;
    }
    // With 8 daily hours, a visit of 2.5 and one without times, the rest of 5.5 adds 2.75 to each:
    // 5.25 and 2.75. If the visits already reach the daily hours, they keep their lengths, even
    // when the sum is higher.
    if (rest > 0 && !visits.isEmpty())
        for (ObjektZeit& visit : visits)
            visit.hours += rest / visits.size();
}

TakeOverOutcome TakeOverDayList(
    Table& zeiterf, int personalNr, double stundenProTag, const QDate& day, bool allMode, int* written)
{
    if (written)
        *written = 0;
    QVector<ObjektZeit> visits = CollectDayListObjects(personalNr, day);
    if (visits.isEmpty()) {
        if (!allMode)
            ShowErrorBox(QStringLiteral("Keine Einträge gefunden!"));
        return TakeOverOutcome::NothingFound;
    }
    SpreadDailyHours(visits, stundenProTag);

    // Remembered as the state the user decides on; the check inside the transaction compares
    // against it.
    const QList<int> seen = StoredDayRecordIds(personalNr, day);
    const bool hasRecords = !seen.isEmpty();
    if (hasRecords) {
        if (!CheckDeleteRight(kZeiterfRight))
            return TakeOverOutcome::NoRight;
        if (!allMode && !AskYesNo(QStringLiteral("Möchten Sie vorhandene Datensätze löschen?")))
            return TakeOverOutcome::Declined;
    }

    const ZeitartCatalog kinds;
    const StaffCostData staff = ReadStaffCostData(personalNr);
    ZeitRecord record;
    record.date = day;
    record.personalNr = personalNr;
    // The same kind must be passed to the rate and cost-type lookups below.
    record.kind = 1;
    record.text = QStringLiteral("Objekt-Arbeitszeit");
    record.rate = StundensatzOf(kinds, staff, 1);
    record.kostart = ZeitKostartOf(kinds, staff, 1);
    int count = 0;
    Transaction tx(zeiterf.database());
    // Decided again inside the transaction, which holds the file: records another workstation
    // wrote or removed for the day since they were looked at are neither deleted unasked nor
    // doubled.
    if (StoredDayRecordIds(personalNr, day) != seen)
        throw EDatabaseError(kDayListTakeOverChangedText);
    if (hasRecords) {
        // Brings the cursor up to date before it looks for the ids. Deleting record by record
        // through it lets the table's delete events run for each one.
        zeiterf.refresh();
        for (int id : seen)
            if (zeiterf.locate(QStringLiteral("Z_ID"), id))
                zeiterf.deleteRecord();
    }
    for (const ObjektZeit& visit : visits) {
        // Visits left without hours get no record, so the outcome can be Written with a count of
        // 0.
        if (visit.hours <= 0)
            continue;
        record.objektNr = visit.objektNr;
        record.hours = visit.hours;
        AppendZeitRecord(zeiterf, record);
        ++count;
    }
    tx.commit();
    // Set only after the commit; every earlier way out leaves the caller's count at 0.
    if (written)
        *written = count;
    return TakeOverOutcome::Written;
}
