/*
 * Maintains the day lists, in which tours hold objects and objects hold activities, and the
 * appointments that feed them. Opening, closing and deleting a tour carries down to its objects
 * and activities. Posting an appointment finds or creates the tour and object rows for its date,
 * writes an activity and keeps that activity's key in T_TglID. Deleting the appointment removes
 * the activity and any object and tour row left empty by it. Before and after events of an
 * appointment share one master cascade, which the after event must finish.
 */
#include "core/rules/DataModuleRulesDayLists.h"

#include "core/base/Common.h"
#include "core/base/PackedDate.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/MasterDataLookups.h"
#include "core/data/RowValues.h"
#include "core/documents/DataTool.h"
#include "core/rules/DataModuleRules.h"
#include "core/rules/DataModuleRulesStoredRows.h"
#include "core/rules/RulesCascade.h"
#include "core/startup/Rights.h"
#include "platform/db/store/Session.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"
#include "platform/db/values/PassOnRefusal.h"

#include <QTime>

namespace
{

using RowValue::Int;
using RowValue::Set;
using RowValue::Str;

const QString kTglTour = QStringLiteral("TglTour.DB");
const QString kTglObj = QStringLiteral("TglObj.DB");
const QString kTglTaet = QStringLiteral("TglTaet.DB");
constexpr int kFunctionTermine = 20;
// Marks activities made from an appointment. TabTglObjektBeforeDelete deletes only activities with
// A_Source 0, so these keep their object row in the list.
constexpr int kSourceTermin = 3;

// The text an appointment gives its activity: the long text, or the short one without it.
QString TerminText(const Table* termin)
{
    const QString text = Str(termin, "T_Text");
    return text.isEmpty() ? Str(termin, "T_Kurztext") : text;
}

// An appointment without a date counts as one for today, so it is checked against and entered in
// today's list.
QDate TerminDate(const Table* termin)
{
    const TDateTime date = FieldAsDateDef(termin, QStringLiteral("T_Date"), NoDate);
    return date == NoDate ? QDate::currentDate() : DateFromDateValue(date);
}

// ---- Deletes in the day-list window ----

// The appointment behind the activity leaves the day list; the activity's function-list row goes.
void TabTglTaetigBeforeDelete(TDataModule1& dm, Table& t)
{
    // The date and numbers come from the current tour and object rows, so those tables must stand
    // on the parents of this activity. They are read before anything is changed.
    const QDate date = DateFromDateValue(FieldAsDateDef(dm.TabTglTour, QStringLiteral("A_Date"), NoDate));
    const int tourNr = Int(dm.TabTglTour, "A_TourNr");
    const int objektNr = Int(dm.TabTglObjekt, "A_ObjektNr");
    const int taetigNr = Int(&t, "A_TaetigNr");
    const int terminId = Int(&t, "A_TermID");
    BeginMasterCascade(dm, t);
    RunInMasterCascade(dm, t, [&] {
        // Activities that did not come from an appointment have no A_TermID and skip this step.
        if (terminId != 0)
            SetTerminTagliste(terminId, 0, 0, date);
        Table funcs(kTuloDB, QStringLiteral("Tglfunc.db"));
        // The function-list row is matched by date, tour, object and activity number together. If
        // there is none, the delete simply goes on.
        if (OpenFirstStoredRow(funcs,
                {QStringLiteral("FL_Date"), QStringLiteral("FL_TourNr"), QStringLiteral("FL_ObjNr"),
                    QStringLiteral("FL_TaetigNr")},
                {date, tourNr, objektNr, taetigNr}))
            funcs.deleteRecord();
    });
}

void TabTglTaetigAfterDelete(TDataModule1& dm, Table& t)
{
    // The cascade is finished before the refresh, so that both tables show the final rows.
    FinishMasterCascade(dm, t);
    RefreshIfBrowsing(dm.TabFunclist);
    RefreshIfBrowsing(dm.TabTermObj);
}

// Generated activities go; an object row keeping others stays.
void TabTglObjektBeforeDelete(TDataModule1& dm)
{
    Table* activities = dm.TabTglTaetig;
    ScopedTableOpen open(activities);
    activities->first();
    while (!activities->eof()) {
        // A delete brings the next row under the cursor, so next() is called only for a row that
        // stays. With sources 0, 3, 0 the first and last rows go and the middle one remains.
        if (Int(activities, "A_Source") == 0)
            activities->deleteRecord();
        else
            activities->next();
    }
    // The abort keeps only the object row; the generated activities removed above are not brought
    // back by this handler.
    if (!activities->isEmpty())
        throw EAbort();
}

// Object rows that cannot go are passed over; a tour row keeping some stays.
void TabTglTourBeforeDelete(TDataModule1& dm)
{
    Table* objects = dm.TabTglObjekt;
    ScopedTableOpen open(objects);
    objects->first();
    while (!objects->eof()) {
        try {
            // Runs TabTglObjektBeforeDelete first, which clears the generated activities of that
            // object.
            objects->deleteRecord();
        } catch (const EAbort&) {
            // The row is still there after a refusal, so the loop must step on or it would try the
            // same row again without end.
            objects->next();
        } catch (const EDatabaseError&) {
            PassOnRefusal();
            objects->next();
        }
    }
    // Rows that were passed over still need their tour, so its own delete is aborted.
    if (!objects->isEmpty())
        throw EAbort();
}

void TabFunclistNewRecord(TDataModule1& dm, Table& t)
{
    NewRecordScope scope(dm);
    SetNextFreeID(t, QStringLiteral("FL_ID"));
    t.fieldByName(QStringLiteral("FL_Date"))->clear();
    for (const char* name : {"FL_TourNr", "FL_ObjNr", "FL_TaetigNr", "FL_Type"})
        Set(t, name, 0);
    t.fieldByName(QStringLiteral("FL_Param"))->clear();
    Set(t, "FL_Included", false);
}

// ---- Appointments ----

void TabTermObjNewRecord(TDataModule1& dm, Table& t)
{
    if (!CheckCreateRight(kFunctionTermine))
        throw EAbort();
    {
        // The editor fills the new appointment while NewRecordFlag is set, which keeps the object,
        // tour and date checks away from its defaults.
        NewRecordScope scope(dm);
        DayListUiHooks& ui = DayListUi();
        if (ui.InitNewTermin.isSet())
            ui.InitNewTermin();
    }
    // Without the editor the appointment still gets its key.
    if (t.fieldByName(QStringLiteral("T_ID"))->isNull())
        SetNextFreeID(t, QStringLiteral("T_ID"));
}

// The appointment and its day-list entries are stored together or not at all.
void TabTermObjBeforePost(TDataModule1& dm, Table& t)
{
    // The cascade stays open when this handler returns. FinishMasterCascade in afterPost ends it
    // once the appointment itself has been written.
    BeginMasterCascade(dm, t);
    RunInMasterCascade(dm, t, [&] { SyncTerminTagliste(dm); });
}

void TabTermObjBeforeDelete(TDataModule1& dm, Table& t)
{
    // The question comes first, so no transaction is open while the user decides.
    ConfirmDelete(kFunctionTermine);
    const int activity = Int(&t, "T_TglID");
    // Begun even without a linked activity, because afterDelete calls FinishMasterCascade in
    // either case.
    BeginMasterCascade(dm, t);
    if (activity != 0)
        RunInMasterCascade(dm, t, [&] { DeleteTerminTglTaetig(activity); });
}

// Bound to the validation, so that a refused number does not stay in the appointment.
void TabTermObjT_ObjektChange(TDataModule1& dm, Field& sender)
{
    if (dm.NewRecordFlag)
        return;
    const int objektNr = FieldAsIntDef(&sender, 0);
    if (!StoredRowExists(QStringLiteral("Objekte.DB"), {QStringLiteral("O_Nr")}, {objektNr})) {
        ShowErrorBox(QStringLiteral("Sie müssen eine gültige Objektnummer eingeben!"));
        throw EAbort();
    }
    // The window is told only about a number that has passed the check.
    DayListUiHooks& ui = DayListUi();
    if (ui.SetTerminObjekt.isSet())
        ui.SetTerminObjekt(objektNr);
}

const QString kTourNotOnDateText = QStringLiteral("Die Tour wird zum angegebenen Datum nicht ausgeführt!");

// Looks for a tour row that holds both the number and the weekday. A tour stored only for Mondays
// is found for a Monday date and not for a Tuesday.
bool TourRunsOn(int tourNr, const QDate& date)
{
    const int weekday = WeekdayMonFirst(DateValueFromDate(date));
    return StoredRowExists(QStringLiteral("Touren.DB"),
        {QStringLiteral("TO_Nr"), QStringLiteral("TO_Wochentag")}, {tourNr, weekday});
}

// A tour is put on an appointment only when it runs on the appointment's weekday.
void TabTermObjT_TourNrValidate(TDataModule1& dm, Field& sender)
{
    const int tourNr = FieldAsIntDef(&sender, 0);
    // Tour 0 means no tour and needs no check.
    if (dm.NewRecordFlag || tourNr == 0 || TourRunsOn(tourNr, TerminDate(sender.dataSet())))
        return;
    ShowErrorBox(kTourNotOnDateText);
    throw EAbort();
}

// The same holds when the date of an appointment with a tour is changed.
void TabTermObjT_DateValidate(TDataModule1& dm, Field& sender)
{
    const int tourNr = Int(sender.dataSet(), "T_TourNr");
    if (dm.NewRecordFlag || tourNr == 0)
        return;
    // Uses the same fallback as TerminDate: a cleared date is checked as today.
    const TDateTime value = FieldAsDateDef(&sender, NoDate);
    const QDate date = value == NoDate ? QDate::currentDate() : DateFromDateValue(value);
    if (TourRunsOn(tourNr, date))
        return;
    ShowErrorBox(kTourNotOnDateText);
    throw EAbort();
}

// Checks that can refuse a value are bound to onValidate. Handlers that fill other fields are
// bound to onChange, so they work with an accepted value.
void InstallTerminFieldRules(TDataModule1& dm, Table& t)
{
    TDataModule1* m = &dm;
    auto field = [&t](const char* name) { return t.fieldByName(QString::fromLatin1(name)); };
    ChainHandler(field("T_Objekt")->onValidate, [m](Field& f) { TabTermObjT_ObjektChange(*m, f); });
    ChainHandler(field("T_TourNr")->onValidate, [m](Field& f) { TabTermObjT_TourNrValidate(*m, f); });
    ChainHandler(field("T_Date")->onValidate, [m](Field& f) { TabTermObjT_DateValidate(*m, f); });
    // A changed alarm fires again.
    for (const char* name : {"T_Alarm", "T_AlarmDate", "T_AlarmTime"}) {
        ChainHandler(field(name)->onChange, [m](Field& f) {
            if (m->NewRecordFlag)
                return;
            EnsureEditState(f.dataSet());
            Set(*f.dataSet(), "T_AlarmDone", false);
        });
    }
    ChainHandler(field("T_Kurztext")->onChange, [m](Field& f) {
        // The short text is copied only while the long one is empty, so that a text already
        // written there is not overwritten.
        if (m->NewRecordFlag || !Str(f.dataSet(), "T_Text").isEmpty())
            return;
        Set(*f.dataSet(), "T_Text", f.asString());
    });
    ChainHandler(field("T_PersNo")->onChange, [m](Field& f) {
        if (m->NewRecordFlag)
            return;
        QString name;
        GetPersonalName(FieldAsIntDef(&f, 0), name);
        EnsureEditState(f.dataSet());
        // The result of the lookup replaces the old name in every case, so T_Betreuer does not
        // keep the name of the previous person.
        Set(*f.dataSet(), "T_Betreuer", name);
    });
}

} // namespace

DayListUiHooks& DayListUi()
{
    static DayListUiHooks hooks;
    return hooks;
}

// Returns the key of the tour's row for that date and adds the row if there is none, so a second
// call with the same tour and date gives the same key. The result is 0 when the tour is not
// stored.
int GetOrAddTglTour(int tourNr, const QDate& date)
{
    Table rows(kTuloDB, kTglTour);
    if (OpenFirstStoredRow(rows, {QStringLiteral("A_TourNr"), QStringLiteral("A_Date")}, {tourNr, date}))
        return Int(&rows, "A_TourID");
    Table add(kTuloDB, kTglTour);
    add.open();
    return AddTglTour(add, tourNr, date);
}

// Expects an open table on TglTour.DB. Person, description and pattern are copied from the tour as
// they are now, so a later change of the tour does not reach this row by itself.
int AddTglTour(Table& add, int tourNr, const QDate& date)
{
    Table tour(kTuloDB, QStringLiteral("Touren.DB"));
    // Tested before the append, so that an unknown tour leaves no half-filled row behind.
    if (!OpenFirstStoredRow(tour, {QStringLiteral("TO_Nr")}, {tourNr}))
        return 0;
    const int person = Int(&tour, "TO_Person");
    const QVariant personName = StoredValue(
        QStringLiteral("Personal.DB"), QStringLiteral("P_Nr"), person, QStringLiteral("P_Match"));
    add.append();
    const int id = NextFreeID(add, QStringLiteral("A_TourID"));
    Set(add, "A_TourID", id);
    Set(add, "A_TourNr", tourNr);
    add.fieldByName(QStringLiteral("A_Date"))->setAsDate(date);
    Set(add, "A_PersNr", person);
    Set(add, "A_PersName", personName);
    Set(add, "A_Bezeichnung", Str(&tour, "TO_Beschreibung"));
    Set(add, "A_Pattern", Str(&tour, "TO_ServPatt"));
    add.post();
    return id;
}

int GetOrAddTglObjekt(int tourNr, int tourId, int objektNr, int lsId)
{
    Table rows(kTuloDB, kTglObj);
    if (OpenFirstStoredRow(
            rows, {QStringLiteral("A_TourID"), QStringLiteral("A_ObjektNr")}, {tourId, objektNr})) {
        // An existing row takes the number only while it has none: A_LsID 0 becomes 9 when lsId is
        // 9, but a stored 7 stays 7.
        if (lsId != 0 && Int(&rows, "A_LsID") == 0) {
            rows.edit();
            Set(rows, "A_LsID", lsId);
            rows.post();
        }
        return Int(&rows, "A_TOID");
    }
    // Both times stay at 0:00 when the object is not listed for this tour in TourObj.db.
    QVariant von = QTime(0, 0);
    QVariant bis = QTime(0, 0);
    Table tourObj(kTuloDB, QStringLiteral("TourObj.db"));
    if (OpenFirstStoredRow(
            tourObj, {QStringLiteral("TO_Objekt"), QStringLiteral("TO_TourNr")}, {objektNr, tourNr})) {
        von = tourObj.fieldByName(QStringLiteral("TO_VonUhr"))->value();
        bis = tourObj.fieldByName(QStringLiteral("TO_BisUhr"))->value();
    }
    return AppendTglObjekt(tourId, objektNr, lsId, von, bis);
}

// Adds the row without looking for an existing one; GetOrAddTglObjekt does that first. The result
// is 0, with nothing written, when the object is not stored.
int AppendTglObjekt(int tourId, int objektNr, int lsId, const QVariant& von, const QVariant& bis)
{
    Table objekt(kTuloDB, QStringLiteral("Objekte.DB"));
    if (!OpenFirstStoredRow(objekt, {QStringLiteral("O_Nr")}, {objektNr}))
        return 0;
    Table add(kTuloDB, kTglObj);
    add.open();
    add.append();
    const int id = NextFreeID(add, QStringLiteral("A_TOID"));
    Set(add, "A_TOID", id);
    Set(add, "A_TourID", tourId);
    Set(add, "A_ObjektNr", objektNr);
    // Name and customer are copied from the object now. SetTglObjektBez can replace the name
    // afterwards.
    Set(add, "A_ObjektBez", Str(&objekt, "O_Match"));
    Set(add, "A_Kunde", Int(&objekt, "O_Kunde"));
    Set(add, "A_LsID", lsId);
    Set(add, "A_VonUhr", von);
    Set(add, "A_BisUhr", bis);
    add.post();
    return id;
}

void SetTglObjektBez(int toId, const QString& text)
{
    Table rows(kTuloDB, kTglObj);
    if (!OpenFirstStoredRow(rows, {QStringLiteral("A_TOID")}, {toId}))
        return;
    rows.edit();
    Set(rows, "A_ObjektBez", text);
    rows.post();
}

// Removes the tour row alone. DeleteTglObjekt calls it once no object row refers to the tour any
// more.
void DeleteTglTour(int tourId)
{
    CascadeDelete(kTglTour, QStringLiteral("A_TourID"), tourId);
}

void DeleteTglObjekt(int tourId, int objektNr, bool dropEmptyTour)
{
    Table rows(kTuloDB, kTglObj);
    if (OpenStoredRows(
            rows, {QStringLiteral("A_TourID"), QStringLiteral("A_ObjektNr")}, {tourId, objektNr})) {
        // All matching object rows go together or not at all.
        Transaction tx(rows.database());
        // The table holds only matching rows and shrinks with each delete, so the loop starts from
        // the first row until none is left.
        while (!rows.isEmpty()) {
            rows.first();
            rows.deleteRecord();
        }
        tx.commit();
    }
    // Tested even when no object row was found above, so a tour row that was already empty goes as
    // well.
    if (dropEmptyTour && !StoredRowExists(kTglObj, {QStringLiteral("A_TourID")}, {tourId}))
        DeleteTglTour(tourId);
}

// Text and T_LsID are read from the current row of dm.TabTermObj, so the cursor must stand on the
// appointment that terminId names.
int AddTerminTglTaetig(TDataModule1& dm, int tourId, int objektNr, int terminId)
{
    const Table* termin = dm.TabTermObj;
    const QString text = TerminText(termin);
    Table add(kTuloDB, kTglTaet);
    add.open();
    add.append();
    const int id = NextFreeID(add, QStringLiteral("A_TOTID"));
    Set(add, "A_TOTID", id);
    Set(add, "A_TourID", tourId);
    Set(add, "A_ObjNr", objektNr);
    Set(add, "A_TaetigNr", 0);
    // Sets the activity apart from generated ones, which a delete of the object row would remove.
    Set(add, "A_Source", kSourceTermin);
    Set(add, "A_State", 0);
    Set(add, "A_Rueckstand", 0);
    Set(add, "A_ServiceID", QStringLiteral("*"));
    Set(add, "A_LsID", Int(termin, "T_LsID"));
    Set(add, "A_TermID", terminId);
    Set(add, "A_ZusatzText", QStringLiteral("Terminauftrag"));
    add.fieldByName(QStringLiteral("A_Param"))->clear();
    // The tour text and the control text both start with the appointment's text.
    Set(add, "A_TourText", text);
    Set(add, "A_KontrollText", text);
    add.post();
    return id;
}

void DeleteTerminTglTaetig(int toTId)
{
    Table rows(kTuloDB, kTglTaet);
    // An activity that is already gone needs no further work.
    if (!OpenFirstStoredRow(rows, {QStringLiteral("A_TOTID")}, {toTId}))
        return;
    // Tour and object are noted before the delete, because the row can no longer supply them
    // afterwards.
    const int tourId = Int(&rows, "A_TourID");
    const int objektNr = Int(&rows, "A_ObjNr");
    Transaction tx(rows.database());
    rows.deleteRecord();
    // Example: if the deleted activity was the last one of object 12 in its tour row, the object
    // row goes too, and then the tour row if no other object is left in it.
    if (!StoredRowExists(
            kTglTaet, {QStringLiteral("A_TourID"), QStringLiteral("A_ObjNr")}, {tourId, objektNr}))
        DeleteTglObjekt(tourId, objektNr, true);
    tx.commit();
}

// Brings the day list in line with the appointment. With a tour and T_Taglist set, the linked
// activity is moved or a new one is added; otherwise a linked activity is deleted and the link
// cleared.
void SyncTerminTagliste(TDataModule1& dm)
{
    Table* termin = dm.TabTermObj;
    const QDate date = TerminDate(termin);
    // Day lists of past dates are left as they are, and so is the link of the appointment.
    if (date < QDate::currentDate())
        return;
    int activity = Int(termin, "T_TglID");
    const int tourNr = Int(termin, "T_TourNr");
    const int objektNr = Int(termin, "T_Objekt");
    Transaction tx(Session::instance().database(kTuloDB));
    if (tourNr != 0 && FieldAsBoolDef(termin, QStringLiteral("T_Taglist"), false)) {
        const int tourId = GetOrAddTglTour(tourNr, date);
        // A 0 from either step means that the tour or the object is not stored. Then no activity
        // is written and T_TglID keeps its value.
        const int toId = tourId != 0 ? GetOrAddTglObjekt(tourNr, tourId, objektNr, Int(termin, "T_LsID")) : 0;
        if (toId != 0) {
            const QString objName = Str(termin, "T_ObjName");
            // A name typed in the appointment replaces the one copied from the object.
            if (!objName.isEmpty())
                SetTglObjektBez(toId, objName);
            Table moved(kTuloDB, kTglTaet);
            // A linked activity is moved to the new tour and object instead of being replaced, so
            // it keeps its key, its A_State and the other fields not set here.
            if (activity != 0 && OpenFirstStoredRow(moved, {QStringLiteral("A_TOTID")}, {activity})) {
                const QString text = TerminText(termin);
                moved.edit();
                Set(moved, "A_TourID", tourId);
                Set(moved, "A_ObjNr", objektNr);
                Set(moved, "A_TermID", Int(termin, "T_ID"));
                Set(moved, "A_TourText", text);
                Set(moved, "A_KontrollText", text);
                moved.post();
            } else {
                // Also when the linked activity was deleted meanwhile: the appointment gets a new one.
                activity = AddTerminTglTaetig(dm, tourId, objektNr, Int(termin, "T_ID"));
            }
            if (activity != 0) {
                // The key is known only after the activity has been written, so the link is stored
                // in the appointment last.
                EnsureEditState(termin);
                Set(*termin, "T_TglID", activity);
            }
        }
    } else if (activity != 0) {
        DeleteTerminTglTaetig(activity);
        EnsureEditState(termin);
        // The link is cleared together with the activity, so that T_TglID does not point to a
        // deleted row.
        Set(*termin, "T_TglID", 0);
    }
    tx.commit();
}

void InstallDayListRules(TDataModule1& dm)
{
    TDataModule1* m = &dm;
    // Builds a handler that gives a new row its key. The field name is captured by value, because
    // the handler outlives this function.
    auto newId = [](const char* key) {
        const QString field = QString::fromLatin1(key);
        return [field](Table& t) { SetNextFreeID(t, field); };
    };

    Table* tours = dm.TabTglTour;
    ChainHandler(tours->onNewRecord, newId("A_TourID"));
    // Opening runs down the levels: tours open objects, and objects open activities. Closing takes
    // the same path through beforeClose, so the lower level is closed before the upper one.
    ChainHandler(tours->afterOpen, [m](Table&) { m->TabTglObjekt->open(); });
    ChainHandler(tours->beforeClose, [m](Table&) { m->TabTglObjekt->close(); });
    ChainHandler(tours->afterScroll, [](Table&) {
        DayListUiHooks& ui = DayListUi();
        if (ui.EnableTaglistGrids.isSet())
            ui.EnableTaglistGrids();
    });
    ChainHandler(tours->beforeDelete, [m](Table&) { TabTglTourBeforeDelete(*m); });

    Table* objects = dm.TabTglObjekt;
    ChainHandler(objects->onNewRecord, newId("A_TOID"));
    ChainHandler(objects->afterOpen, [m](Table&) { m->TabTglTaetig->open(); });
    ChainHandler(objects->beforeClose, [m](Table&) { m->TabTglTaetig->close(); });
    ChainHandler(objects->beforeDelete, [m](Table&) { TabTglObjektBeforeDelete(*m); });

    Table* activities = dm.TabTglTaetig;
    AttachMasterCascadeCleanup(dm, activities);
    ChainHandler(activities->onNewRecord, newId("A_TOTID"));
    // Both tables are opened before the activities are and are closed again just before the
    // activities close.
    ChainHandler(activities->beforeOpen, [m](Table&) {
        m->TabLUTgLState->open();
        m->TabLUTgLSource->open();
    });
    ChainHandler(activities->beforeClose, [m](Table&) {
        m->TabLUTgLState->close();
        m->TabLUTgLSource->close();
    });
    ChainHandler(activities->beforeDelete, [m](Table& t) { TabTglTaetigBeforeDelete(*m, t); });
    ChainHandler(activities->afterDelete, [m](Table& t) { TabTglTaetigAfterDelete(*m, t); });

    ChainHandler(dm.TabFunclist->onNewRecord, [m](Table& t) { TabFunclistNewRecord(*m, t); });

    Table* termine = dm.TabTermObj;
    AttachMasterCascadeCleanup(dm, termine);
    ChainHandler(termine->onNewRecord, [m](Table& t) { TabTermObjNewRecord(*m, t); });
    ChainHandler(termine->beforePost, [m](Table& t) { TabTermObjBeforePost(*m, t); });
    // Ends the cascade begun in beforePost; the afterDelete handler below does the same for
    // beforeDelete. A before handler that begins a cascade needs this counterpart, or the
    // transaction would stay open.
    ChainHandler(termine->afterPost, [m](Table& t) { FinishMasterCascade(*m, t); });
    ChainHandler(termine->beforeDelete, [m](Table& t) { TabTermObjBeforeDelete(*m, t); });
    ChainHandler(termine->afterDelete, [m](Table& t) { FinishMasterCascade(*m, t); });
    ChainHandler(termine->afterScroll, [](Table&) {
        DayListUiHooks& ui = DayListUi();
        if (ui.RememberTermin.isSet())
            ui.RememberTermin();
    });
    dm.WhenFieldsReady(termine, [m](Table& t) { InstallTerminFieldRules(*m, t); });
}
