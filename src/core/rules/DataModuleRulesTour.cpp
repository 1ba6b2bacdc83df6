// Rules of the tour table and of a tour's objects.
#include "core/base/Common.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "core/documents/DataTool.h"
#include "core/rules/DataModuleRules.h"
#include "core/rules/DataModuleRulesFlagScope.h"
#include "core/rules/MasterRulesHooks.h"
#include "core/rules/RulesCascade.h"
#include "core/rules/RulesKunden.h"
#include "core/rules/RulesObjekt.h"
#include "core/rules/TourDates.h"
#include "core/startup/Rights.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"

#include <QDate>
#include <QList>
#include <QPair>

// Keeps tour numbers unique and carries a renumbered or deleted tour through its object, staff,
// fixed-date, day-list and appointment rows. A scroll stores the current number in OldTourNr. A
// typed number is checked and posted at once by the change rule; the before-post rule then opens a
// master cascade, the after-post rule rewrites the dependent rows, and a post error rolls back. A
// delete clears the dependents in a cascade opened before it and finished after it.
// ObjektTourRuleState keeps change rules from re-entering themselves when they write their own
// field. The rows of TabTourObj have a smaller rule set, which insists on an existing object.
extern const QString TourObjectText
    = QStringLiteral("Tour-Objekt: ") + QStringLiteral("Sie müssen eine gültige Nummer eingeben");

namespace
{

constexpr TRightFunction kTourFunction = 14;
const QString kTourObj = QStringLiteral("TourObj.db");
const QString kTourPers = QStringLiteral("TourPers");
const QString kTglTour = QStringLiteral("TglTour.DB");
const QString kTglFunc = QStringLiteral("TglFunc.DB");
const QString kTermObj = QStringLiteral("TermObj.DB");

// A missing number reads as 0, which the counting functions below treat as having no rows.
int TourNr(const TDataModule1& dm)
{
    return FieldAsIntDef(dm.TabTour, QStringLiteral("TO_Nr"), 0);
}

// Object and staff rows of the tour; when there are none, its day-list tours.
int CountTourDependents(int tourNr)
{
    if (tourNr == 0)
        return 0;
    const int rows = CascadeCount(kTourObj, QStringLiteral("TO_TourNr"), tourNr)
        + CascadeCount(kTourPers, QStringLiteral("TP_TourNr"), tourNr);
    // The callers only test for more than 0. Example: 4 object and 2 staff rows give 6 without a
    // look at the day lists; with neither, 3 day lists give 3.
    return rows > 0 ? rows : CascadeCount(kTglTour, QStringLiteral("A_TourNr"), tourNr);
}

// Any row that names the tour, also those that are not worth a question before a delete.
bool HasTourRows(int tourNr)
{
    if (tourNr == 0)
        return false;
    // The cheaper answer comes first: the further tables are counted only while nothing has been
    // found.
    return CountTourDependents(tourNr) > 0
        || CascadeCount(QStringLiteral("TglFterm.DB"), QStringLiteral("TF_TourNr"), tourNr) > 0
        || CascadeCount(kTglFunc, QStringLiteral("FL_TourNr"), tourNr) > 0
        || CascadeCount(kTermObj, QStringLiteral("T_TourNr"), tourNr) > 0;
}

// Every day list of the tour goes, whatever its activities: the appointments behind them are
// released first, as the activity delete rule does. Own cursors, so a filter the day-list window
// left on the data module's tour days cannot hide a day.
void DeleteTourDayLists(int tourNr)
{
    // The days are read into a list and the cursor is closed before any row is changed or deleted.
    Table days(kTuloDB, kTglTour);
    QList<QPair<int, QDate>> found;
    if (OpenStoredRows(days, {QStringLiteral("A_TourNr")}, {tourNr})) {
        for (days.first(); !days.eof(); days.next())
            found.append({FieldAsIntDef(&days, QStringLiteral("A_TourID"), 0),
                days.fieldByName(QStringLiteral("A_Date"))->asDate()});
    }
    days.close();
    for (const auto& [tourId, date] : found) {
        Table activities(kTuloDB, QStringLiteral("TglTaet.DB"));
        QList<int> termine;
        if (OpenStoredRows(activities, {QStringLiteral("A_TourID")}, {tourId})) {
            for (activities.first(); !activities.eof(); activities.next()) {
                const int terminId = FieldAsIntDef(&activities, QStringLiteral("A_TermID"), 0);
                if (terminId != 0)
                    termine.append(terminId);
            }
        }
        activities.close();
        // The appointment ids come from the activity rows, so the release must precede their
        // deletion.
        for (int terminId : termine)
            SetTerminTagliste(terminId, 0, 0, date);
        CascadeDelete(QStringLiteral("TglTaet.DB"), QStringLiteral("A_TourID"), tourId);
        CascadeDelete(QStringLiteral("TglObj.DB"), QStringLiteral("A_TourID"), tourId);
    }
    // The day rows go last: their A_TourID is the only link from the tour number to the activities
    // and objects deleted in the loop.
    CascadeDelete(kTglTour, QStringLiteral("A_TourNr"), tourNr);
}

// Appointments keep their date and object but no longer point to the deleted tour or its days.
void ReleaseTourTermine(int tourNr)
{
    // The ids are collected first because the selection goes by T_TourNr, the very field that is
    // set to 0 below. A second cursor then finds each row by its T_ID.
    Table termine(kTuloDB, kTermObj);
    QList<int> ids;
    if (OpenStoredRows(termine, {QStringLiteral("T_TourNr")}, {tourNr})) {
        for (termine.first(); !termine.eof(); termine.next())
            ids.append(FieldAsIntDef(&termine, QStringLiteral("T_ID"), 0));
    }
    termine.close();
    Table rows(kTuloDB, kTermObj);
    rows.open();
    for (int id : ids) {
        // A row that can no longer be found is passed over; the others are still released.
        if (!rows.locate(QStringLiteral("T_ID"), id))
            continue;
        rows.edit();
        rows.fieldByName(QStringLiteral("T_TourNr"))->setAsInteger(0);
        rows.fieldByName(QStringLiteral("T_TglID"))->setAsInteger(0);
        rows.fieldByName(QStringLiteral("T_Taglist"))->setAsBoolean(false);
        rows.post();
    }
}

// Writing TO_Nr sets off its change rule again, so callers hold tourNrRunning while they call
// this; otherwise that rule would check the number and could post.
void RestoreTourNr(TDataModule1& dm)
{
    EnsureEditState(dm.TabTour);
    dm.TabTour->fieldByName(QStringLiteral("TO_Nr"))->setAsInteger(dm.OldTourNr);
}

void CallIfSet(const Hook<void()>& hook)
{
    if (hook.isSet())
        hook();
}

// The look-up goes by database and table name, so it does not depend on the record TabObjekt
// stands on.
bool ObjektExists(const TDataModule1& dm, int objektNr)
{
    return RecordExistsInt(
        dm.TabObjekt->databaseName(), QStringLiteral("Objekte.DB"), QStringLiteral("O_Nr"), objektNr);
}

} // namespace

int NextFreeTourNr()
{
    // The search starts at 1 unless an open, non-empty company table supplies F_MinNrTour; an
    // empty field there also gives 1.
    int minimum = 1;
    if (DataModule1 && DataModule1->TabFirmen->isActive() && !DataModule1->TabFirmen->isEmpty())
        minimum = FieldAsIntDef(DataModule1->TabFirmen, QStringLiteral("F_MinNrTour"), 1);
    return FirstFreeNumber(
        QStringLiteral("TuloDB"), QStringLiteral("Touren.db"), QStringLiteral("TO_Nr"), minimum);
}

void TabTourNewRecord(TDataModule1& dm)
{
    if (!CheckCreateRight(kTourFunction))
        throw EAbort();
    // While this scope lasts, the change rule of TO_Nr returns at once. Without it, setting the
    // proposed number would run the checks and post a record that is only half filled.
    NewRecordScope filling(dm);
    Table* t = dm.TabTour;
    SetNextFreeID(*t, QStringLiteral("TO_ID"));
    t->fieldByName(QStringLiteral("TO_Nr"))->setAsInteger(NextFreeTourNr());
    t->fieldByName(QStringLiteral("TO_Kind"))->setAsInteger(0);
    t->fieldByName(QStringLiteral("TO_Wochentag"))->setAsInteger(0);
    t->fieldByName(QStringLiteral("TO_ServPatt"))->setAsString(QStringLiteral("*"));
    t->fieldByName(QStringLiteral("TO_Person"))->setAsInteger(0);
}

void TabTourAfterScroll(TDataModule1& dm)
{
    // Set before the window hooks run, so they already find the number of the new current tour.
    dm.OldTourNr = TourNr(dm);
    const MasterRulesHooks& ui = MasterRulesUi();
    CallIfSet(ui.ShowTourRecordPosition);
    CallIfSet(ui.ShowTourFeiertag);
    CallIfSet(ui.UpdateTourNextDate);
    CallIfSet(ui.RepaintTourTaetigGrid);
}

void TabTourTO_NextDateChange(TDataModule1&, Field&)
{
    CallIfSet(MasterRulesUi().ShowTourFeiertag);
}

void TabTourTO_NrChange(TDataModule1& dm, Field& sender)
{
    ObjektTourRuleState& state = dm.ruleState<ObjektTourRuleState>();
    // Numbers set while a record is filled in, or by this rule itself, are taken without checks.
    if (dm.NewRecordFlag || state.tourNrRunning)
        return;
    RuleRunning running(state.tourNrRunning);
    Table* t = dm.TabTour;
    const int n = FieldAsIntDef(&sender, 0);
    // 0, an empty field or another tour's number brings the error box and the old number back, and
    // nothing is posted. The tour's own TO_ID is passed so its stored row can be told apart.
    if (n == 0
        || IsDuplicateNumber(t->databaseName(), t->tableName(), QStringLiteral("TO_Nr"),
            QStringLiteral("TO_ID"), n, FieldAsIntDef(t, QStringLiteral("TO_ID"), 0))) {
        ShowErrorBox(NumberInvalidText);
        RestoreTourNr(dm);
        return;
    }
    // Typing the remembered number again is no renumbering, so there is no question and no post.
    if (n == dm.OldTourNr)
        return;
    // Example: tour 5 becomes 8 and has three object rows. On Yes, the post opens the cascade and
    // TabTourAfterPost rewrites 5 to 8. On No, the number returns to 5 and the record is still
    // posted, with its other edits but without a cascade.
    if (CountTourDependents(dm.OldTourNr) > 0 && !AskYesNo(ChangeQuestion))
        RestoreTourNr(dm);
    t->post();
}

void TabTourBeforePost(TDataModule1& dm)
{
    // Stored with its next run, so a new tour shows it at once and a changed weekday moves it.
    Table* t = dm.TabTour;
    const QDate stored = t->fieldByName(QStringLiteral("TO_NextDate"))->asDate();
    const QDate next
        = TourDateToStore(stored, FieldAsIntDef(t, QStringLiteral("TO_Wochentag"), 0), QDate::currentDate());
    // Written only when it differs, so an unchanged date does not set off the holiday display
    // through its change rule.
    if (next != stored)
        t->fieldByName(QStringLiteral("TO_NextDate"))->setAsDate(next);
    // A cascade is opened for an old number of 0 too, as 0 to 7; TabTourAfterPost then finishes it
    // without rewriting anything.
    if (TourNr(dm) != dm.OldTourNr)
        BeginMasterCascade(dm, *dm.TabTour);
}

void TabTourPostError(TDataModule1& dm, const EDatabaseError& error, TDataAction& action)
{
    // The rollback precedes the sorting of errors, so no kind of failed post leaves the cascade
    // open.
    RollbackMasterCascade(dm, *dm.TabTour);
    if (!IsNumberTaken(error)) {
        action = daFail;
        return;
    }
    ObjektTourRuleState& state = dm.ruleState<ObjektTourRuleState>();
    try {
        // With the flag held, putting the number back does not start TabTourTO_NrChange, which
        // could show a second error box or post again from within the failed post.
        RuleRunning running(state.tourNrRunning);
        RestoreTourNr(dm);
    } catch (const EDatabaseError&) {
        // The refusal below is reported in any case.
    }
    throw EDatabaseError(PostErrorText, error.code());
}

void TabTourAfterPost(TDataModule1& dm)
{
    Table* t = dm.TabTour;
    const int nr = TourNr(dm);
    const int old = dm.OldTourNr;
    // With no old number nothing can refer to the tour, and with an equal one nothing changes. The
    // cascade is finished all the same, and a tour that had none gets its number remembered for
    // the next change.
    if (nr == old || old == 0) {
        FinishMasterCascade(dm, *t);
        dm.OldTourNr = nr;
        return;
    }
    // All tables that name the tour are rewritten within one cascade, so that they change together
    // with the tour row.
    FinishMasterCascade(dm, *t, [&] {
        CascadeProgress progress(QStringLiteral("Ändere abhängige Einträge"));
        CascadeReplace(kTourObj, QStringLiteral("TO_TourNr"), old, nr);
        progress.add(kLinkedRowsCorrected + QStringLiteral(":Objekte"));
        CascadeReplace(kTourPers, QStringLiteral("TP_TourNr"), old, nr);
        progress.add(kLinkedRowsCorrected + QStringLiteral(":Mitarbeiter"));
        CascadeReplace(QStringLiteral("TglFterm.DB"), QStringLiteral("TF_TourNr"), old, nr);
        progress.add(kLinkedRowsCorrected + QStringLiteral(":Fixtermine"));
        CascadeReplace(kTglTour, QStringLiteral("A_TourNr"), old, nr);
        CascadeReplace(kTglFunc, QStringLiteral("FL_TourNr"), old, nr);
        progress.add(kLinkedRowsCorrected + QStringLiteral(":Tageslisten"));
        CascadeReplace(kTermObj, QStringLiteral("T_TourNr"), old, nr);
        progress.add(kLinkedRowsCorrected + QStringLiteral(":Termine"));
    });
    // Moved on only after the cascade has finished; if finishing throws, the old number is still
    // known.
    dm.OldTourNr = nr;
    RefreshIfBrowsing(dm.TabTourObj);
    RefreshIfBrowsing(dm.TabTourPers);
    RefreshIfBrowsing(dm.TabTglTour);
    RefreshIfBrowsing(dm.TabTermObj);
}

void TabTourBeforeDelete(TDataModule1& dm)
{
    Table* t = dm.TabTour;
    const int n = TourNr(dm);
    // The question is asked before the cascade opens, so a No aborts the delete with nothing to
    // undo.
    if (CountTourDependents(n) > 0 && !AskYesNo(DeleteQuestion))
        throw EAbort();
    // Wider than the test above. Example: a tour with two appointments and nothing else is deleted
    // without a question, yet its appointments still have to be released, so the cascade is
    // needed.
    if (!HasTourRows(n))
        return;
    BeginMasterCascade(dm, *t);
    RunInMasterCascade(dm, *t, [&] {
        CascadeProgress progress(QStringLiteral("Lösche Einträge"));
        CascadeDelete(kTourObj, QStringLiteral("TO_TourNr"), n);
        progress.add(kLinkedRowsDeleted + QStringLiteral(":Objekte"));
        CascadeDelete(kTourPers, QStringLiteral("TP_TourNr"), n);
        progress.add(kLinkedRowsDeleted + QStringLiteral(":Mitarbeiter"));
        CascadeDelete(QStringLiteral("TglFTerm.DB"), QStringLiteral("TF_TourNr"), n);
        progress.add(kLinkedRowsDeleted + QStringLiteral(":Fixtermine"));
        // Releases appointments through the activities of each day; ReleaseTourTermine below then
        // covers those that still carry the tour number, whether or not an activity names them.
        DeleteTourDayLists(n);
        CascadeDelete(kTglFunc, QStringLiteral("FL_TourNr"), n);
        progress.add(kLinkedRowsDeleted + QStringLiteral(":Tageslisten"));
        ReleaseTourTermine(n);
        progress.add(kLinkedRowsCorrected + QStringLiteral(":Termine"));
    });
}

void TabTourAfterDelete(TDataModule1& dm)
{
    // Pending only if TabTourBeforeDelete found rows to handle; a tour without any needs neither
    // the finish nor the refreshes.
    if (!MasterCascadePending(dm, *dm.TabTour))
        return;
    FinishMasterCascade(dm, *dm.TabTour);
    RefreshIfBrowsing(dm.TabTourObj);
    RefreshIfBrowsing(dm.TabTourPers);
    RefreshIfBrowsing(dm.TabTglTour);
    RefreshIfBrowsing(dm.TabTermObj);
}

void TabTourObjNewRecord(TDataModule1& dm)
{
    NewRecordScope filling(dm);
    Table* t = dm.TabTourObj;
    // Only the id is filled in. The object stays open for the user, and the before-post rule
    // refuses the row until it has one.
    SetNextFreeID(*t, QStringLiteral("T_TourID"));
    const MasterRulesHooks& ui = MasterRulesUi();
    if (ui.FocusTourObjektField.isSet())
        ui.FocusTourObjektField(QStringLiteral("TabTourObjTO_Objekt"));
}

void TabTourObjTO_ObjektChange(TDataModule1& dm, Field& sender)
{
    ObjektTourRuleState& state = dm.ruleState<ObjektTourRuleState>();
    // A cleared field passes here and is caught at the post. The flag stops the rule from
    // answering its own write of TO_Objekt further down.
    if (sender.isNull() || state.tourObjektRunning)
        return;
    RuleRunning running(state.tourObjektRunning);
    int n = sender.asInteger();
    if (!ObjektExists(dm, n)) {
        const MasterRulesHooks& ui = MasterRulesUi();
        if (ui.PickTourObjekt.isSet())
            n = ui.PickTourObjekt(n);
    }
    // The picker's answer is checked as well. Example: 999 does not exist and the picker returns
    // 12; if object 12 exists, 12 is stored. Without a picker, n is still 999 and the change is
    // refused.
    if (!ObjektExists(dm, n))
        throw EDatabaseError(TourObjectText);
    EnsureEditState(dm.TabTourObj);
    dm.TabTourObj->fieldByName(QStringLiteral("TO_Objekt"))->setAsInteger(n);
}

void TabTourObjBeforePost(TDataModule1& dm)
{
    // Needed beside the change rule, which does not run for an untouched field and lets a cleared
    // one through.
    if (FieldAsIntDef(dm.TabTourObj, QStringLiteral("TO_Objekt"), 0) == 0)
        throw EDatabaseError(TourObjectText);
}

void InstallTourRules(TDataModule1& dm)
{
    Table* t = dm.TabTour;
    ChainHandler(t->onNewRecord, [&dm](Table&) { TabTourNewRecord(dm); });
    ChainHandler(t->afterScroll, [&dm](Table&) { TabTourAfterScroll(dm); });
    ChainHandler(t->beforePost, [&dm](Table&) { TabTourBeforePost(dm); });
    ChainHandler(t->afterPost, [&dm](Table&) { TabTourAfterPost(dm); });
    ChainHandler(t->onPostError,
        [&dm](Table&, const EDatabaseError& e, TDataAction& action) { TabTourPostError(dm, e, action); });
    ChainHandler(t->beforeDelete, [&dm](Table&) { TabTourBeforeDelete(dm); });
    ChainHandler(t->afterDelete, [&dm](Table&) { TabTourAfterDelete(dm); });
    AttachMasterCascadeCleanup(dm, t);
    // Field handlers wait until the field objects exist, while the table handlers above can be
    // attached right away; the same holds for TabTourObj below.
    dm.WhenFieldsReady(t, [&dm](Table& table) {
        ChainHandler(table.fieldByName(QStringLiteral("TO_Nr"))->onChange,
            [&dm](Field& f) { TabTourTO_NrChange(dm, f); });
        ChainHandler(table.fieldByName(QStringLiteral("TO_NextDate"))->onChange,
            [&dm](Field& f) { TabTourTO_NextDateChange(dm, f); });
    });

    Table* o = dm.TabTourObj;
    ChainHandler(o->onNewRecord, [&dm](Table&) { TabTourObjNewRecord(dm); });
    ChainHandler(o->beforePost, [&dm](Table&) { TabTourObjBeforePost(dm); });
    dm.WhenFieldsReady(o, [&dm](Table& table) {
        ChainHandler(table.fieldByName(QStringLiteral("TO_Objekt"))->onChange,
            [&dm](Field& f) { TabTourObjTO_ObjektChange(dm, f); });
    });
}
