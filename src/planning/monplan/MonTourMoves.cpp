/*
 * Carries out the changes the monthly plan makes to the stored day lists and chooses the commands
 * offered for a cell. MonTourDrop checks a move with MonTourDropAllowed and hands it to the
 * function for its kind, which looks the tour days up in the tables and writes in one transaction.
 * Objects and activities hang on a tour day through A_TourID, while special functions and
 * appointments are told the new date and tour separately. Moves keep the number of due executions:
 * a row with A_Rueckstand n stands for n + 1. Moves refuse entries whose source is
 * kTglSourceTermin.
 */
#include "planning/monplan/MonTourMoves.h"

#include "core/base/Common.h"
#include "core/data/CommonDB.h"
#include "core/data/RowValues.h"
#include "core/documents/DataTool.h"
#include "core/rules/DataModuleRulesDayLists.h"
#include "core/rules/DataModuleRulesStoredRows.h"
#include "planning/daylist/TaglistRules.h"
#include "planning/daylist/TglActivityAppend.h"
#include "planning/monplan/MonTourModel.h"
#include "platform/db/store/Session.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/PassOnRefusal.h"

#include <QTime>

namespace
{

using RowValue::Int;
using RowValue::Set;
using RowValue::Str;

std::shared_ptr<Database> MtDatabase()
{
    return Session::instance().database(kTuloDB);
}

// The A_TourID of the tour's day list on that date, 0 when there is none.
int MtTourDayId(int tourNr, const QDate& date)
{
    Table t(kTuloDB, kTglTourDB);
    if (!OpenFirstStoredRow(t, {QStringLiteral("A_TourNr"), QStringLiteral("A_Date")}, {tourNr, date}))
        return 0;
    return Int(t, "A_TourID");
}

bool MtOpenObject(Table& t, int tourId, int objektNr)
{
    return OpenFirstStoredRow(
        t, {QStringLiteral("A_TourID"), QStringLiteral("A_ObjektNr")}, {tourId, objektNr});
}

bool MtOpenActivity(Table& t, int tourId, int objektNr, int taetigNr)
{
    return OpenFirstStoredRow(t,
        {QStringLiteral("A_TourID"), QStringLiteral("A_ObjNr"), QStringLiteral("A_TaetigNr")},
        {tourId, objektNr, taetigNr});
}

bool MtOpenActivities(Table& t, int tourId, int objektNr)
{
    return OpenStoredRows(t, {QStringLiteral("A_TourID"), QStringLiteral("A_ObjNr")}, {tourId, objektNr});
}

// These rows are found by date, tour, object and service number, not by A_TourID, so a change of
// date or tour must be written into each of them.
bool MtOpenFunctions(Table& t, const QDate& date, int tourNr, int objektNr, int taetigNr)
{
    return OpenStoredRows(t,
        {QStringLiteral("FL_Date"), QStringLiteral("FL_TourNr"), QStringLiteral("FL_ObjNr"),
            QStringLiteral("FL_TaetigNr")},
        {date, tourNr, objektNr, taetigNr});
}

// Where an activity sits: its tour day and object.
struct MtPlace {
    int tourNr;
    QDate date;
    int tourId;
    int objektNr;
};

// The key values of every row of the open table.
QList<int> MtIds(Table& t, const char* keyField)
{
    // The ids are gathered first because the callers then change or delete the very rows the table
    // was opened on, and a cursor walking them could skip some.
    QList<int> ids;
    for (t.first(); !t.eof(); t.next())
        ids.append(Int(t, keyField));
    return ids;
}

// The special-function rows of the activity follow it to its new place (keepSource: a copy goes
// there); where that place has its own already, they merge into it.
void MtCarryFunctions(const MtPlace& from, const MtPlace& to, int taetigNr, bool keepSource)
{
    Table src(kTuloDB, kTglFuncDB);
    if (!MtOpenFunctions(src, from.date, from.tourNr, from.objektNr, taetigNr) || src.isEmpty())
        return;
    Table dst(kTuloDB, kTglFuncDB);
    // Asked once, before anything is written: otherwise the first row moved there would count as
    // the target's own and the remaining ones would be deleted.
    const bool targetHasOwn
        = MtOpenFunctions(dst, to.date, to.tourNr, to.objektNr, taetigNr) && !dst.isEmpty();
    if (keepSource) {
        if (targetHasOwn)
            return;
        // Only the first source row is copied, under a new FL_ID and with FL_Included off; the
        // source rows stay with the executions left behind.
        src.first();
        Table add(kTuloDB, kTglFuncDB);
        add.open();
        add.append();
        Set(add, "FL_ID", NextFreeID(add, QStringLiteral("FL_ID")));
        add.fieldByName(QStringLiteral("FL_Date"))->setAsDate(to.date);
        Set(add, "FL_TourNr", to.tourNr);
        Set(add, "FL_ObjNr", to.objektNr);
        Set(add, "FL_TaetigNr", taetigNr);
        Set(add, "FL_Type", Int(src, "FL_Type"));
        Set(add, "FL_Param", RowValue::Value(src, "FL_Param"));
        Set(add, "FL_Included", false);
        add.post();
        return;
    }
    for (const int id : MtIds(src, "FL_ID")) {
        Table row(kTuloDB, kTglFuncDB);
        if (!OpenFirstStoredRow(row, {QStringLiteral("FL_ID")}, {id}))
            continue;
        if (targetHasOwn) {
            row.deleteRecord();
            continue;
        }
        row.edit();
        row.fieldByName(QStringLiteral("FL_Date"))->setAsDate(to.date);
        // The object number is not rewritten, because the moves here change the tour and the date
        // but keep the object.
        Set(row, "FL_TourNr", to.tourNr);
        row.post();
    }
}

// The texts and links of an activity moved, for its new occurrence.
TglNewActivity MtTextOf(const Table& activity)
{
    TglNewActivity text;
    text.zusatzText = Str(activity, "A_ZusatzText");
    text.tourText = RowValue::Value(activity, "A_TourText");
    text.kontrollText = RowValue::Value(activity, "A_KontrollText");
    text.serviceId = Str(activity, "A_ServiceID");
    text.param = RowValue::Value(activity, "A_Param");
    return text;
}

// The add of one occurrence with the text given (null: the service's).
int MtAddOccurrence(
    int tourNr, int objektNr, const QDate& date, int taetigNr, int backlog, const TglNewActivity* from)
{
    // The result is 0 when nothing could be added, 1 when the occurrence went into the tour day,
    // and 2 when the object row had to be created for it too. No transaction is opened here, so
    // the callers hold one.
    const int tourId = MtTourDayId(tourNr, date);
    if (tourId == 0)
        return 0;
    Table existing(kTuloDB, kTglTaetDB);
    if (MtOpenActivity(existing, tourId, objektNr, taetigNr)) {
        existing.edit();
        // Both backlogs count, plus the one execution the arriving entry itself stands for: 1
        // there (2 due) and 2 arriving (3 due) give 4 (5 due).
        Set(existing, "A_Rueckstand", Int(existing, "A_Rueckstand") + backlog + 1);
        existing.post();
        return 1;
    }
    TglNewActivity add = from ? *from : TglNewActivity{};
    add.taetigNr = taetigNr;
    // The lookup gets the entry with its number already set. It comes before the object row is
    // created, so a failure here leaves no object without activities.
    if (!from && !TakeServiceTexts(add))
        return 0;
    int result = 1;
    Table object(kTuloDB, kTglObjDB);
    if (!MtOpenObject(object, tourId, objektNr)) {
        if (AppendTglObjekt(tourId, objektNr, 0, QTime(0, 0), QTime(0, 0)) == 0)
            return 0;
        result = 2;
    }
    add.tourId = tourId;
    add.objektNr = objektNr;
    add.source = kTglSourceManual;
    add.rueckstand = backlog;
    AppendTglActivity(add);
    return result;
}

// Deletes the object row once it has no activity left; true when it went.
bool MtDropEmptyObject(int tourId, int objektNr)
{
    // Callers run this after moving or deleting activities, since a single remaining activity,
    // whatever its source, keeps the object.
    if (StoredRowExists(
            kTglTaetDB, {QStringLiteral("A_TourID"), QStringLiteral("A_ObjNr")}, {tourId, objektNr}))
        return false;
    Table object(kTuloDB, kTglObjDB);
    if (!MtOpenObject(object, tourId, objektNr))
        return false;
    object.deleteRecord();
    return true;
}

// Moves the activity (current row of `activity`) with its whole backlog to the target object: it
// merges into an activity of the same service there, else the row itself moves and keeps its
// texts, its appointment link and its special functions. The target object row must exist.
void MtMoveActivityRow(Table& activity, const MtPlace& from, const MtPlace& to)
{
    const int taetigNr = Int(activity, "A_TaetigNr");
    const int termId = Int(activity, "A_TermID");
    const int toTId = Int(activity, "A_TOTID");
    Table target(kTuloDB, kTglTaetDB);
    if (MtOpenActivity(target, to.tourId, to.objektNr, taetigNr)) {
        // The appointment goes with the execution to the row that takes it in, unless that row
        // carries one of its own; then it is released as a deleted activity releases it.
        const bool takesAppointment = termId != 0 && Int(target, "A_TermID") == 0;
        target.edit();
        Set(target, "A_Rueckstand", Int(target, "A_Rueckstand") + Int(activity, "A_Rueckstand") + 1);
        if (takesAppointment)
            Set(target, "A_TermID", termId);
        target.post();
        activity.deleteRecord();
        // The appointment now belongs to the row that took it in, so the target's A_TOTID is
        // passed. In the other branch the row keeps its own number, and the value read at the
        // start still fits.
        if (takesAppointment)
            SetTerminTagliste(termId, Int(target, "A_TOTID"), to.tourNr, to.date);
        else if (termId != 0)
            SetTerminTagliste(termId, 0, 0, from.date);
    } else {
        activity.edit();
        Set(activity, "A_TourID", to.tourId);
        Set(activity, "A_ObjNr", to.objektNr);
        // Marked as manual, the row is no longer one that DeleteMonTourObjekt removes, and state 0
        // makes it open again on its new day.
        Set(activity, "A_Source", int(kTglSourceManual));
        Set(activity, "A_State", 0);
        activity.post();
        if (termId != 0)
            SetTerminTagliste(termId, toTId, to.tourNr, to.date);
    }
    MtCarryFunctions(from, to, taetigNr, false);
}

// With a reason, two boxes follow each other, the reason and then the general refusal; an empty
// reason shows only the general one.
void MtShowDropRefused(const QString& reason)
{
    if (!reason.isEmpty())
        ShowErrorBox(reason);
    ShowErrorBox(QStringLiteral("Ungültige Auswahl!"));
}

bool MtAnyTerminActivity(int tourId, int objektNr)
{
    Table t(kTuloDB, kTglTaetDB);
    // Object number 0 widens the search to every object of the tour day.
    const bool open = objektNr != 0 ? MtOpenActivities(t, tourId, objektNr)
                                    : OpenStoredRows(t, {QStringLiteral("A_TourID")}, {tourId});
    if (!open)
        return false;
    for (t.first(); !t.eof(); t.next())
        if (Int(t, "A_Source") == kTglSourceTermin)
            return true;
    return false;
}

bool MtMoveTourDay(const MonTourDrag& drag, const QDate& targetDate)
{
    if (!AskYesNo(QStringLiteral("Möchten Sie wirklich die gesamte Tour verlegen?")))
        return false;
    try {
        Transaction tx(MtDatabase());
        // Checked again in the transaction: a tour has one tour day per date.
        if (MtTourDayId(drag.tourNr, targetDate) != 0) {
            // Ended before the box, so no transaction stays open while the message is on screen.
            tx.rollback();
            MtShowDropRefused(QStringLiteral("Diese Tour existiert bereits zum angegebenen Datum!"));
            return false;
        }
        Table tour(kTuloDB, kTglTourDB);
        if (!OpenFirstStoredRow(
                tour, {QStringLiteral("A_TourNr"), QStringLiteral("A_Date")}, {drag.tourNr, drag.date})) {
            tx.rollback();
            ShowErrorBox(QStringLiteral("Die Tour wurde nicht gefunden!"));
            return false;
        }
        const int tourId = Int(tour, "A_TourID");
        tour.edit();
        // Only the date changes. Objects and activities refer to the tour day by A_TourID, which
        // stays, so they need no edit to come along.
        tour.fieldByName(QStringLiteral("A_Date"))->setAsDate(targetDate);
        tour.post();
        // Appointments behind its activities follow the day.
        Table linked(kTuloDB, kTglTaetDB);
        if (OpenStoredRows(linked, {QStringLiteral("A_TourID")}, {tourId})) {
            for (linked.first(); !linked.eof(); linked.next())
                if (const int termId = Int(linked, "A_TermID"); termId != 0)
                    SetTerminTagliste(termId, Int(linked, "A_TOTID"), drag.tourNr, targetDate);
        }
        // The day's special functions go with it.
        Table funcs(kTuloDB, kTglFuncDB);
        if (OpenStoredRows(
                funcs, {QStringLiteral("FL_Date"), QStringLiteral("FL_TourNr")}, {drag.date, drag.tourNr})) {
            for (const int id : MtIds(funcs, "FL_ID")) {
                Table row(kTuloDB, kTglFuncDB);
                if (!OpenFirstStoredRow(row, {QStringLiteral("FL_ID")}, {id}))
                    continue;
                row.edit();
                row.fieldByName(QStringLiteral("FL_Date"))->setAsDate(targetDate);
                row.post();
            }
        }
        tx.commit();
    } catch (const EDatabaseError&) {
        PassOnRefusal();
        ShowErrorBox(
            QStringLiteral("Bei der Datenübertragung sind Fehler aufgetreten!\nRestaurieren Sie Ihre "
                           "Daten über die Datensicherung!"));
        return false;
    }
    return true;
}

bool MtMoveObject(const MonTourDrag& drag, int targetTourNr, const QDate& targetDate)
{
    // Both tour days are looked up in the tables, as the month's loaded lists may be older. An id
    // of 0 means there is no such day.
    const MtPlace from{drag.tourNr, drag.date, MtTourDayId(drag.tourNr, drag.date), drag.objektNr};
    const MtPlace to{targetTourNr, targetDate, MtTourDayId(targetTourNr, targetDate), drag.objektNr};
    Table object(kTuloDB, kTglObjDB);
    if (from.tourId == 0 || !MtOpenObject(object, from.tourId, drag.objektNr)
        || MtAnyTerminActivity(from.tourId, drag.objektNr)) {
        MtShowDropRefused(QStringLiteral("Im Objekt sind nicht manipulierbare Termineinträge enthalten!"));
        return false;
    }
    if (to.tourId == 0) {
        ShowErrorBox(QStringLiteral("Die Tour wurde nicht gefunden!"));
        return false;
    }
    Transaction tx(MtDatabase());
    Table targetObject(kTuloDB, kTglObjDB);
    // When the target tour day already has the object, its row there stays, the activities join
    // it, and the source row is dropped at the end once it is empty.
    const bool merge = MtOpenObject(targetObject, to.tourId, drag.objektNr);
    if (!merge) {
        // The object row itself moves: its times and delivery note stay with it.
        object.edit();
        Set(object, "A_TourID", to.tourId);
        object.post();
    }
    Table activities(kTuloDB, kTglTaetDB);
    const QList<int> ids = MtOpenActivities(activities, from.tourId, drag.objektNr)
        ? MtIds(activities, "A_TOTID")
        : QList<int>{};
    // Either way the target object row exists by now, as MtMoveActivityRow requires. Each activity
    // is reopened by its own id, and one that is gone is passed over.
    for (const int id : ids) {
        Table activity(kTuloDB, kTglTaetDB);
        if (OpenFirstStoredRow(activity, {QStringLiteral("A_TOTID")}, {id}))
            MtMoveActivityRow(activity, from, to);
    }
    // Without a merge the object row itself has moved, so there is none left to drop.
    if (merge)
        MtDropEmptyObject(from.tourId, drag.objektNr);
    tx.commit();
    return true;
}

bool MtMoveActivity(const MonTourDrag& drag, int targetTourNr, const QDate& targetDate)
{
    const MtPlace from{drag.tourNr, drag.date, MtTourDayId(drag.tourNr, drag.date), drag.objektNr};
    const MtPlace to{targetTourNr, targetDate, MtTourDayId(targetTourNr, targetDate), drag.objektNr};
    Table activity(kTuloDB, kTglTaetDB);
    const bool found
        = from.tourId != 0 && MtOpenActivity(activity, from.tourId, drag.objektNr, drag.taetigNr);
    if (!found || Int(activity, "A_Source") == kTglSourceTermin) {
        MtShowDropRefused(MonTourTerminRefusal());
        return false;
    }
    if (to.tourId == 0) {
        ShowErrorBox(QStringLiteral("Die Tour wurde nicht gefunden!"));
        return false;
    }
    Transaction tx(MtDatabase());
    const int backlog = Int(activity, "A_Rueckstand");
    if (backlog <= 0) {
        Table targetObject(kTuloDB, kTglObjDB);
        // The target object row is made sure of before the activity arrives, and the old one is
        // checked for emptiness only after the activity has left.
        if (!MtOpenObject(targetObject, to.tourId, drag.objektNr)
            && AppendTglObjekt(to.tourId, drag.objektNr, 0, QTime(0, 0), QTime(0, 0)) == 0) {
            tx.rollback();
            ShowErrorBox(QStringLiteral("Die Tätigkeit wurde nicht gefunden!"));
            return false;
        }
        MtMoveActivityRow(activity, from, to);
        MtDropEmptyObject(from.tourId, drag.objektNr);
    } else {
        // One due execution leaves the row; the count of due executions stays the same.
        const TglNewActivity text = MtTextOf(activity);
        // With backlog 3, four executions are due. Moved to a later day, 2 stays here (3 due) and
        // 0 arrives (1 due). Otherwise 0 stays here (1 due) and 2 arrives (3 due). The same day in
        // another tour counts as not later.
        const bool later = targetDate > drag.date;
        activity.edit();
        Set(activity, "A_Rueckstand", later ? backlog - 1 : 0);
        activity.post();
        if (MtAddOccurrence(
                targetTourNr, drag.objektNr, targetDate, drag.taetigNr, later ? 0 : backlog - 1, &text)
            == 0) {
            tx.rollback();
            ShowErrorBox(QStringLiteral("Die Tour wurde nicht gefunden!"));
            return false;
        }
        // The old row remains with its share, so its functions stay and the target gets a copy.
        MtCarryFunctions(from, to, drag.taetigNr, true);
    }
    tx.commit();
    return true;
}

} // namespace

QString MonTourTerminRefusal()
{
    return QStringLiteral("Sie können Termineinträge in der Monatsplanung nicht manipulieren!\nVerwenden Sie "
                          "dazu bitte die Standard-Tageslistenverwaltung.");
}

int AddMonTourTaetigkeit(int tourNr, int objektNr, const QDate& date, int taetigNr, int backlog)
{
    Transaction tx(MtDatabase());
    const int result = MtAddOccurrence(tourNr, objektNr, date, taetigNr, backlog, nullptr);
    tx.commit();
    return result;
}

int DeleteMonTourTaetigkeit(int tourNr, int objektNr, const QDate& date, int taetigNr)
{
    const int tourId = MtTourDayId(tourNr, date);
    Table activity(kTuloDB, kTglTaetDB);
    if (tourId == 0 || !MtOpenActivity(activity, tourId, objektNr, taetigNr))
        return 0;
    if (Int(activity, "A_Source") == kTglSourceTermin) {
        ShowErrorBox(MonTourTerminRefusal());
        return 0;
    }
    Transaction tx(MtDatabase());
    activity.deleteRecord();
    // In the same transaction, so the activity and its emptied object go together or not at all.
    // The result 2 tells the caller that the object row went as well.
    const bool objectGone = MtDropEmptyObject(tourId, objektNr);
    tx.commit();
    return objectGone ? 2 : 1;
}

void SetMonTourTaetigkeitState(int tourNr, int objektNr, const QDate& date, int taetigNr, int state)
{
    const int tourId = MtTourDayId(tourNr, date);
    Table activity(kTuloDB, kTglTaetDB);
    if (tourId == 0 || !MtOpenActivity(activity, tourId, objektNr, taetigNr))
        return;
    if (Int(activity, "A_Source") == kTglSourceTermin) {
        ShowErrorBox(MonTourTerminRefusal());
        return;
    }
    activity.edit();
    // The backlog is untouched, so an entry with backlog 2 that is set back to state 0 shows R
    // again, not O.
    Set(activity, "A_State", state);
    activity.post();
}

void CompleteMonTourObjects(int tourNr, const QList<int>& objekte, const QDate& date)
{
    const int tourId = MtTourDayId(tourNr, date);
    if (tourId == 0)
        return;
    // Each object has a transaction of its own, so an error at a later object leaves the earlier
    // ones completed.
    for (const int objektNr : objekte) {
        Table activities(kTuloDB, kTglTaetDB);
        if (!MtOpenActivities(activities, tourId, objektNr))
            continue;
        int skipped = 0;
        Transaction tx(MtDatabase());
        for (activities.first(); !activities.eof(); activities.next()) {
            if (Int(activities, "A_Source") == kTglSourceTermin) {
                ++skipped;
            } else if (Int(activities, "A_State") == 0) {
                activities.edit();
                // State 4 shows as E in the grid. Entries in any state other than 0 keep theirs,
                // for example 2, which shows as A.
                Set(activities, "A_State", 4);
                activities.post();
            }
        }
        tx.commit();
        if (skipped > 0)
            ShowErrorBox(
                QStringLiteral("Mindestens ein Eintrag konnte nicht bearbeitet werden (Termineintrag!)"));
    }
}

bool InsertMonTourObjekt(int tourNr, int objektNr, const QDate& date)
{
    const int tourId = MtTourDayId(tourNr, date);
    Table object(kTuloDB, kTglObjDB);
    // A missing tour day passes this test; every add then returns 0, and the error box below ends
    // the call.
    if (tourId != 0 && MtOpenObject(object, tourId, objektNr)) {
        ShowErrorBox(QStringLiteral("Dieses Objekt ist bereits in der Tour enthalten!"));
        return false;
    }
    int added = 0;
    try {
        Table services(kTuloDB, QStringLiteral("ObjTaet.db"));
        if (OpenStoredRows(services, {QStringLiteral("TS_Objekt")}, {objektNr})) {
            // No object row is inserted here directly: the first service added creates it in
            // MtAddOccurrence and the following ones find it. An object without services therefore
            // adds nothing and ends in the error box.
            for (services.first(); !services.eof(); services.next())
                if (AddMonTourTaetigkeit(tourNr, objektNr, date, Int(services, "TS_Taetigkeit"), 0) != 0)
                    ++added;
        }
    } catch (const EDatabaseError&) {
        PassOnRefusal();
        added = 0;
    }
    if (added == 0) {
        ShowErrorBox(QStringLiteral("Beim Einfügen von Datensätzen ist ein Fehler aufgetreten!"));
        return false;
    }
    return true;
}

void DeleteMonTourObjekt(int tourNr, int objektNr, const QDate& date)
{
    const int tourId = MtTourDayId(tourNr, date);
    if (tourId == 0)
        return;
    try {
        Transaction tx(MtDatabase());
        Table activities(kTuloDB, kTglTaetDB);
        if (MtOpenActivities(activities, tourId, objektNr)) {
            activities.first();
            while (!activities.eof()) {
                // The cursor is advanced only when nothing was deleted; after a deletion the loop
                // tests the row now under the cursor, so none is skipped.
                if (Int(activities, "A_Source") == kTglSourceGenerated)
                    activities.deleteRecord();
                else
                    activities.next();
            }
        }
        // Two generated activities and one manual one leave the object standing with the manual
        // one.
        MtDropEmptyObject(tourId, objektNr);
        tx.commit();
    } catch (const EDatabaseError&) {
        PassOnRefusal();
        ShowErrorBox(QStringLiteral("Beim Löschen von Datensätzen ist ein Fehler aufgetreten!"));
    }
}

bool MonTourDropAllowed(
    const MonTourMonth& month, const MonTourDrag& drag, int targetTourNr, int targetDay, const QDate& today)
{
    if (!drag.active() || targetDay < 1 || targetDay > month.daysInMonth() || targetTourNr == 0)
        return false;
    // With today the 15th of the month shown, the 14th is refused and the 15th accepted. For other
    // months the day is not compared with today.
    const bool todaysMonth = today.year() == month.year() && today.month() == month.month();
    if (todaysMonth && targetDay < today.day())
        return false;
    // A tour can only change its day within its own row. Whether it already has a tour day there
    // is tested by MonTourDrop in the table.
    if (drag.kind == 0)
        return targetTourNr == drag.tourNr;
    // Objects and activities need a tour day to land on. The answer comes from the loaded list,
    // and the move itself looks the day up again.
    return month.hasTourDay(targetTourNr, targetDay);
}

bool MonTourDrop(
    const MonTourMonth& month, const MonTourDrag& drag, int targetTourNr, int targetDay, const QDate& today)
{
    if (!drag.active())
        return false;
    const QDate targetDate = month.dateOfDay(targetDay);
    // Putting an entry back where it came from is no error and ends without a box, so this test
    // stands before the check that shows one.
    if (targetDate == drag.date && targetTourNr == drag.tourNr)
        return false;
    if (!MonTourDropAllowed(month, drag, targetTourNr, targetDay, today)) {
        MtShowDropRefused({});
        return false;
    }
    switch (drag.kind) {
    case 0: {
        // These tests come before MtMoveTourDay asks for confirmation, so the user is not asked
        // about a move that would then be refused.
        if (MtTourDayId(drag.tourNr, targetDate) != 0) {
            MtShowDropRefused(QStringLiteral("Diese Tour existiert bereits zum angegebenen Datum!"));
            return false;
        }
        const int tourId = MtTourDayId(drag.tourNr, drag.date);
        if (tourId != 0 && MtAnyTerminActivity(tourId, 0)) {
            MtShowDropRefused(
                QStringLiteral("In der Tour sind nicht manipulierbare Termineinträge enthalten!"));
            return false;
        }
        if (tourId == 0) {
            ShowErrorBox(QStringLiteral("Die Tour wurde nicht gefunden!"));
            return false;
        }
        return MtMoveTourDay(drag, targetDate);
    }
    case 1:
        return MtMoveObject(drag, targetTourNr, targetDate);
    case 2:
        return MtMoveActivity(drag, targetTourNr, targetDate);
    default:
        return false;
    }
}

QList<MonTourCommand> MonTourCommandsFor(int grid, const QDate& date, const QDate& today, QChar letter)
{
    QList<MonTourCommand> list;
    // Today counts as past: today's entries can be completed, while inserting and deleting start
    // with tomorrow.
    const bool past = date <= today;
    // On a past day in grid 2, O brings TerminErledigt and TerminAuslassen, A brings
    // TerminErledigt and TerminOffen, and E brings TerminOffen and TerminAuslassen. Other letters,
    // a blank included, bring nothing there.
    const auto is = [letter](const char* letters) { return QString::fromLatin1(letters).contains(letter); };
    if (past && (grid == 0 || grid == 1))
        list << MonTourCommand::AlleTourenErledigt << MonTourCommand::AlleOffenenErledigt;
    if (grid == 2 && past) {
        if (is("OA"))
            list << MonTourCommand::TerminErledigt;
        if (is("EA"))
            list << MonTourCommand::TerminOffen;
        if (is("OE"))
            list << MonTourCommand::TerminAuslassen;
    }
    if (!past) {
        if (grid == 1)
            list << MonTourCommand::TerminEinfuegen << MonTourCommand::ObjektLoeschen;
        if (grid == 2 && is("OVR"))
            list << MonTourCommand::TerminLoeschen;
        if (grid == 0)
            list << MonTourCommand::ObjektEinfuegen;
    }
    return list;
}
