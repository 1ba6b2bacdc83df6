// Rules of the emergency services, the emergency services of an object, tenants and keys.
#include "core/base/Common.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/NumberProposals.h"
#include "core/rules/DataModuleRules.h"
#include "core/rules/DataModuleRulesFlagScope.h"
#include "core/rules/MasterRulesHooks.h"
#include "core/rules/RulesCascade.h"
#include "core/rules/RulesKunden.h"
#include "core/rules/RulesNotdienst.h"
#include "core/rules/RulesNumberChange.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"

#include <QDate>
#include <QPoint>

namespace
{

// Links objects to emergency services: OND_ObjNr holds the object's number and OND_NdNr the
// service's. The links hang on the number ND_Nr, not on ND_ID.
const QString kObjektND = QStringLiteral("ObjektND.db");
const QString kValidNumber = QStringLiteral("Sie müssen eine gültige Nummer eingeben");
const QString kAlreadyThere = QStringLiteral("Der Eintrag ist bereits vorhanden!");
// The emergency-service table's refusal of a taken number: the first line of NumberTakenText.
const QString kNumberTaken = QStringLiteral("Die eingegebene Nummmer ist bereits vergeben!");

// Number of the current row; 0 stands for none, and the rules below treat it that way.
int NotdienstNr(const TDataModule1& dm)
{
    return FieldAsIntDef(dm.TabNotdienst, QStringLiteral("ND_Nr"), 0);
}

// Looks the number up by table name, so the answer does not depend on the row TabNotdienst stands
// on.
bool NotdienstExists(const TDataModule1& dm, int nr)
{
    return RecordExistsInt(
        dm.TabNotdienst->databaseName(), QStringLiteral("Notdnst.DB"), QStringLiteral("ND_Nr"), nr);
}

} // namespace

// Gives the row its id and proposes a number. The number is a proposal that the user may
// overwrite, which is why the post rules check it again.
void TabNotdienstNewRecord(TDataModule1& dm)
{
    NewRecordScope filling(dm);
    SetNextFreeID(*dm.TabNotdienst, QStringLiteral("ND_ID"));
    dm.TabNotdienst->fieldByName(QStringLiteral("ND_Nr"))->setAsInteger(GetNextNotdienstNr());
}

void TabNotdienstAfterScroll(TDataModule1& dm)
{
    // Comes before the display hook, so the number is remembered even when no hook is set.
    // TabNotdienstPostError falls back on a remembered number.
    RememberNotdienstNr(dm);
    const MasterRulesHooks& ui = MasterRulesUi();
    if (ui.ShowNotdienstRecordPosition.isSet())
        ui.ShowNotdienstRecordPosition();
}

void TabNotdienstBeforePost(TDataModule1& dm)
{
    // A number another emergency service holds is refused by the unique index (post error).
    if (NotdienstNr(dm) != 0)
        return;
    ShowErrorBox(NumberTakenText);
    throw EAbort();
}

void TabNotdienstPostError(TDataModule1& dm, const EDatabaseError& error, TDataAction& action)
{
    // Set first, so that it holds on each way out, including the early return for other errors.
    action = daFail;
    // Any refusal but a taken number is reported as it is and the user's number stays.
    if (!IsNumberTaken(error))
        return;
    try {
        EnsureEditState(dm.TabNotdienst);
        dm.TabNotdienst->fieldByName(QStringLiteral("ND_Nr"))->setAsInteger(Remembered(dm).OldNotdienstNr);
    } catch (const EDatabaseError&) {
        // The refusal below is reported in any case.
    }
    // Replaces the database's message with a readable one but keeps its code, so a caller can
    // still tell the kind of error.
    throw EDatabaseError(kNumberTaken, error.code());
}

// Asks before deleting a service that objects still use, then removes those links in the same
// cascade as the service. Without links there is no question and no cascade, and the row is
// deleted alone.
void TabNotdienstBeforeDelete(TDataModule1& dm)
{
    Table* t = dm.TabNotdienst;
    const int nr = NotdienstNr(dm);
    // Number 0 belongs to no service, so it is not searched for; links that hold 0 must not be
    // taken along.
    const int used = nr != 0 ? CascadeCount(kObjektND, QStringLiteral("OND_NdNr"), nr) : 0;
    if (used > 0 && !AskYesNo(DeleteQuestion))
        throw EAbort();
    if (used == 0)
        return;
    // Begun after the question, so that a refusal leaves no cascade open. TabNotdienstAfterDelete
    // finishes it once the service itself is gone.
    BeginMasterCascade(dm, *t);
    RunInMasterCascade(dm, *t, [&] {
        CascadeProgress progress(QStringLiteral("Lösche Einträge"));
        CascadeDelete(kObjektND, QStringLiteral("OND_NdNr"), nr);
    });
}

void TabNotdienstAfterDelete(TDataModule1& dm)
{
    // Nothing is pending when the service had no links, since the cascade was never begun.
    if (!MasterCascadePending(dm, *dm.TabNotdienst))
        return;
    FinishMasterCascade(dm, *dm.TabNotdienst);
    // The links were deleted past TabObjND, so its view is read again, and after the cascade is
    // finished.
    RefreshIfBrowsing(dm.TabObjND);
}

void TabObjNDNewRecord(TDataModule1& dm)
{
    NewRecordScope filling(dm);
    SetNextFreeID(*dm.TabObjND, QStringLiteral("OND_ID"));
}

// Checks the number as soon as it is entered: a link the object already has is refused, and an
// unknown number opens the selection where one is set. A number that still does not exist is
// refused with an exception.
void TabObjNDOND_NdNrChange(TDataModule1& dm, Field& sender)
{
    NotdienstRuleState& state = dm.ruleState<NotdienstRuleState>();
    if (sender.isNull() || dm.NewRecordFlag || state.objNdNrRunning)
        return;
    // The write at the end changes the very field this rule listens to; the flag stops the second
    // run.
    RuleRunning running(state.objNdNrRunning);
    int nr = sender.asInteger();
    const int objektNr = FieldAsIntDef(dm.TabObjekt, QStringLiteral("O_Nr"), 0);
    if (RecordExistsInt2(
            dm.TabObjND->databaseName(), kObjektND, QStringLiteral("OND_ObjNr;OND_NdNr"), objektNr, nr))
        throw EDatabaseError(kAlreadyThere, DbErrorCode::KeyViolation);
    if (!NotdienstExists(dm, nr)) {
        const MasterRulesHooks& ui = MasterRulesUi();
        if (ui.SelectNotdienst.isSet()) {
            // Places the selection 240 to the right of and 140 below the object form's corner, or
            // at (240, 140) when the form's position is not available.
            const QPoint corner = ui.ObjektFormTopLeft.isSet() ? ui.ObjektFormTopLeft() : QPoint();
            nr = ui.SelectNotdienst(nr, corner.x() + 240, corner.y() + 140);
        }
    }
    // Asked again because the selection may be unset or may return a number that does not exist.
    if (!NotdienstExists(dm, nr))
        throw EDatabaseError(QStringLiteral("Objekt-Notdienst: ") + kValidNumber);
    EnsureEditState(dm.TabObjND);
    dm.TabObjND->fieldByName(QStringLiteral("OND_NdNr"))->setAsInteger(nr);
}

// Catches the row whose number was never entered: the change rule did not run for it, and the
// missing number is looked up as 0, which TabNotdienstBeforePost lets no service have.
void TabObjNDBeforePost(TDataModule1& dm)
{
    if (NotdienstExists(dm, FieldAsIntDef(dm.TabObjND, QStringLiteral("OND_NdNr"), 0)))
        return;
    ShowErrorBox(QStringLiteral("Notdienste: ") + kValidNumber);
    throw EAbort();
}

void TabObjNDPostError(TDataModule1&, const EDatabaseError& error, TDataAction& action)
{
    // Leaves the action as it came, so this kind of error is handled by whoever set it.
    if (IsFileRefusal(error))
        return;
    ShowErrorBox(IsNumberTaken(error) ? QStringLiteral("Notdienste: ") + kAlreadyThere : error.message());
    // The message has been shown above; aborting ends the post without a second one.
    action = daAbort;
}

void TabMieterNewRecord(TDataModule1& dm)
{
    NewRecordScope filling(dm);
    SetNextFreeID(*dm.TabMieter, QStringLiteral("OM_ID"));
}

void TabSchluesselNewRecord(TDataModule1& dm)
{
    NewRecordScope filling(dm);
    Table* t = dm.TabSchluessel;
    SetNextFreeID(*t, QStringLiteral("S_ID"));
    t->fieldByName(QStringLiteral("S_Objekt"))->clear();
    t->fieldByName(QStringLiteral("S_Nr"))->setAsInteger(0);
    t->fieldByName(QStringLiteral("S_PersNo"))->setAsInteger(0);
    t->fieldByName(QStringLiteral("S_Halter"))->clear();
    // Today is the default; the other fields start empty or at 0.
    t->fieldByName(QStringLiteral("S_Gegeben"))->setAsDate(QDate::currentDate());
    t->fieldByName(QStringLiteral("S_Bezeichnung"))->clear();
}

void TabSchluesselAfterScroll(TDataModule1&)
{
    const MasterRulesHooks& ui = MasterRulesUi();
    if (ui.ShowSchluesselRecordPosition.isSet())
        ui.ShowSchluesselRecordPosition();
}

// The handlers keep a reference to dm, so the data module must live as long as its tables can call
// them.
void InstallEmergencyServiceRules(TDataModule1& dm)
{
    Table* nd = dm.TabNotdienst;
    ChainHandler(nd->onNewRecord, [&dm](Table&) { TabNotdienstNewRecord(dm); });
    ChainHandler(nd->afterScroll, [&dm](Table&) { TabNotdienstAfterScroll(dm); });
    ChainHandler(nd->beforePost, [&dm](Table&) { TabNotdienstBeforePost(dm); });
    ChainHandler(nd->onPostError, [&dm](Table&, const EDatabaseError& e, TDataAction& action) {
        TabNotdienstPostError(dm, e, action);
    });
    ChainHandler(nd->beforeDelete, [&dm](Table&) { TabNotdienstBeforeDelete(dm); });
    ChainHandler(nd->afterDelete, [&dm](Table&) { TabNotdienstAfterDelete(dm); });
    // Belongs to the two delete handlers above: a cascade begun before a delete that then fails
    // never reaches afterDelete and has to be ended another way.
    AttachMasterCascadeCleanup(dm, nd);

    Table* ond = dm.TabObjND;
    ChainHandler(ond->onNewRecord, [&dm](Table&) { TabObjNDNewRecord(dm); });
    ChainHandler(ond->beforePost, [&dm](Table&) { TabObjNDBeforePost(dm); });
    ChainHandler(ond->onPostError,
        [&dm](Table&, const EDatabaseError& e, TDataAction& action) { TabObjNDPostError(dm, e, action); });
    // The field objects have to exist before a handler can be hung on them, so this waits until
    // the table has them.
    dm.WhenFieldsReady(ond, [&dm](Table& t) {
        ChainHandler(t.fieldByName(QStringLiteral("OND_NdNr"))->onChange,
            [&dm](Field& f) { TabObjNDOND_NdNrChange(dm, f); });
    });

    ChainHandler(dm.TabMieter->onNewRecord, [&dm](Table&) { TabMieterNewRecord(dm); });
    ChainHandler(dm.TabSchluessel->onNewRecord, [&dm](Table&) { TabSchluesselNewRecord(dm); });
    ChainHandler(dm.TabSchluessel->afterScroll, [&dm](Table&) { TabSchluesselAfterScroll(dm); });
}
