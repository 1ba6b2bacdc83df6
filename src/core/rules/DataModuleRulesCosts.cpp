/*
 * Fills the defaults of new cost types, cost rows and bought-in services, and refuses cost types
 * with a bad number, rubric or tax key. The checks run when a field is validated; number and
 * rubric are checked again before the post, because a new record starts with a rubric that is not
 * valid. Each check has its own flag in a state object kept by the module. The installed handlers
 * also keep the global KostenAusZeiterf in step with the company record.
 */
#include "core/rules/DataModuleRulesCosts.h"

#include "core/base/Common.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/MasterDataLookups.h"
#include "core/data/NumberProposals.h"
#include "core/data/RowValues.h"
#include "core/documents/DsTools.h"
#include "core/rules/DataModuleRules.h"
#include "core/rules/DataModuleRulesFlagScope.h"
#include "core/rules/DataModuleRulesStoredRows.h"
#include "core/rules/RulesKunden.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"

namespace
{

const QString kRubrikText = QStringLiteral(
    "Sie müssen eine Rubriknummer zwischen 1 und 4 eingeben!\r(Auswahl mit ALT+W oder Doppelclick)");
const QString kMwstText = QStringLiteral(
    "Sie müssen ein Steuerkennzeichen im Bereich 0 bis 2 eingeben!\r(Auswahl mit ALT+W oder Doppelclick)");

// Set while a check runs, so that a field write inside it does not start it again.
struct CostState {
    bool nrCheck = false;
    bool rubrik = false;
    bool mwst = false;
    bool beforePost = false;
};

CostState& CostStateOf(TDataModule1& dm)
{
    return dm.ruleState<CostState>();
}

// Leads the user to the refused column. It takes the component name, such as TabKostartA_Nr, not
// the field name A_Nr. Without the hook nothing happens.
void SelectKostartColumn(const char* fieldComponentName)
{
    CostUiHooks& ui = CostUi();
    if (ui.SelectKostartField.isSet())
        ui.SelectKostartField(QString::fromLatin1(fieldComponentName));
}

// 0, the value a new record starts with, lies outside the range, so a rubric has to be chosen
// before the post.
bool RubrikValid(int rubrik)
{
    return rubrik >= 1 && rubrik <= 4;
}

// Leaves by exception in every case, so the code after a call can rely on a valid rubric.
[[noreturn]] void RefuseRubrik()
{
    SelectKostartColumn("TabKostartA_RubrikNr");
    throw EDatabaseError(kRubrikText);
}

// The number is set, not 0 and held by no other cost type.
void CheckKostartNr(TDataModule1& dm, Table& t)
{
    CostState& state = CostStateOf(dm);
    if (state.nrCheck)
        return;
    RuleFlagScope guard(state.nrCheck);
    // A null number reads as 0 and is refused like a taken one.
    const int nr = FieldAsIntDef(&t, QStringLiteral("A_Nr"), 0);
    // The record's own A_ID goes along, so that its stored row is not taken for a duplicate of
    // itself.
    if (nr != 0
        && !IsDuplicateNumber(kTuloDB, QStringLiteral("Kostart.DB"), QStringLiteral("A_Nr"),
            QStringLiteral("A_ID"), nr, FieldAsIntDef(&t, QStringLiteral("A_ID"), 0)))
        return;
    SelectKostartColumn("TabKostartA_Nr");
    throw EDatabaseError(NumberTakenText);
}

void TabKostartNewRecord(TDataModule1& dm, Table& t)
{
    {
        NewRecordScope scope(dm);
        // The key must be set before the number: writing A_Nr runs CheckKostartNr, which reads
        // A_ID and does not test NewRecordFlag.
        SetNextFreeID(t, QStringLiteral("A_ID"));
        t.fieldByName(QStringLiteral("A_Nr"))->setAsInteger(GetNextKostartNr());
        t.fieldByName(QStringLiteral("A_Text"))->clear();
        // This 0 gets through only because the rubric check stays out while NewRecordFlag is set.
        // TabKostartBeforePost refuses it if it is still there.
        t.fieldByName(QStringLiteral("A_RubrikNr"))->setAsInteger(0);
        t.fieldByName(QStringLiteral("A_Rubrikname"))->clear();
        t.fieldByName(QStringLiteral("A_Personal"))->setAsBoolean(false);
        t.fieldByName(QStringLiteral("A_MwstKz"))->setAsInteger(DefaultMwstKz);
        t.fieldByName(QStringLiteral("A_Marked"))->setAsBoolean(false);
    }
    // The scope above has ended, so the window reacts to the selection with NewRecordFlag
    // restored.
    SelectKostartColumn("TabKostartA_Nr");
}

// Bound to the validation. A valid number also fills A_Rubrikname in the same row; an invalid one
// throws before the name is touched.
void TabKostartA_RubrikNrChange(TDataModule1& dm, Field& sender)
{
    CostState& state = CostStateOf(dm);
    if (dm.NewRecordFlag || state.rubrik)
        return;
    RuleFlagScope guard(state.rubrik);
    const int rubrik = FieldAsIntDef(&sender, 0);
    if (!RubrikValid(rubrik))
        RefuseRubrik();
    sender.dataSet()->fieldByName(QStringLiteral("A_Rubrikname"))->setAsString(GetRubrikText(dm, rubrik));
}

// Runs for the default of a new record as well, so DefaultMwstKz has to lie between 0 and 2.
void TabKostartA_MwstKzChange(TDataModule1& dm, Field& sender)
{
    CostState& state = CostStateOf(dm);
    if (state.mwst)
        return;
    RuleFlagScope guard(state.mwst);
    // 0 is a valid key, so an empty field must not read as 0. The default of -1 falls outside the
    // range.
    const int kz = FieldAsIntDef(&sender, -1);
    if (sender.isNull() || kz < 0 || kz > 2) {
        SelectKostartColumn("TabKostartA_MwstKz");
        throw EDatabaseError(kMwstText);
    }
}

// Repeats the number check because another session may have stored the same number since it was
// typed, and catches a rubric that was left at its default.
void TabKostartBeforePost(TDataModule1& dm, Table& t)
{
    CostState& state = CostStateOf(dm);
    if (state.beforePost)
        return;
    RuleFlagScope guard(state.beforePost);
    CheckKostartNr(dm, t);
    if (!RubrikValid(FieldAsIntDef(&t, QStringLiteral("A_RubrikNr"), 0)))
        RefuseRubrik();
}

void TabFremdLeistNewRecord(TDataModule1& dm, Table& t)
{
    NewRecordScope scope(dm);
    SetNextFreeID(t, QStringLiteral("S_ID"));
    for (const char* name :
        {"S_ObjID", "S_EPreis", "S_MwstBetrag", "S_Netto", "S_Brutto", "S_KostArt", "S_Gebucht"})
        t.fieldByName(QString::fromLatin1(name))->setAsInteger(0);
    t.fieldByName(QStringLiteral("S_MwstKz"))->setAsInteger(DefaultMwstKz);
    t.fieldByName(QStringLiteral("S_Mwst"))->setAsFloat(GetDefaultMwstSatz());
    t.fieldByName(QStringLiteral("S_Menge"))->setAsFloat(1);
    t.fieldByName(QStringLiteral("S_Origin"))->setAsInteger(13);
    for (const char* name : {"S_LiefArtNr", "R_Nr", "S_Kurztext", "S_Text"})
        t.fieldByName(QString::fromLatin1(name))->clear();
}

// A row with S_Gebucht other than 0 is deleted without a question. For 0 or null the user is asked
// first, and a No aborts the delete.
void TabFremdLeistBeforeDelete(Table& t)
{
    if (FieldAsIntDef(&t, QStringLiteral("S_Gebucht"), 0) != 0)
        return;
    if (!AskYesNo(
            QStringLiteral("Der Satz wurde noch nicht in eine Rechnung übernommen?\rTrotzdem löschen?")))
        throw EAbort();
}

} // namespace

CostUiHooks& CostUi()
{
    static CostUiHooks hooks;
    return hooks;
}

QString GetKostartText(TDataModule1& dm, int kostartNr, const QString& defaultText)
{
    if (!dm.TabKostart->isActive() || !dm.LocateKostart(kostartNr))
        return defaultText;
    // A cost type that is found but has no text gives an empty string, not the default text.
    return FieldAsStrDef(dm.TabKostart, QStringLiteral("A_Text"), QString());
}

// Example: with a minimum of 100 and the numbers 100, 101 and 103 taken, the result is 102.
int GetNextKostartNr()
{
    return FirstFreeNumber(kTuloDB, QStringLiteral("Kostart.DB"), QStringLiteral("A_Nr"), GetMinNrKostart());
}

QString GetRubrikText(TDataModule1& dm, int rubrikNr)
{
    if (!dm.TabRubrik->isActive())
        return {};
    const QVariant text = dm.TabRubrik->lookup(QStringLiteral("R_Nr"), {rubrikNr}, QStringLiteral("R_Text"));
    return text.isNull() ? QString() : text.toString();
}

bool OpenFremdLeist(TDataModule1& dm)
{
    return OpenTableLogged(dm.TabFremdLeist);
}

void CloseFremdLeist(TDataModule1& dm)
{
    try {
        dm.TabFremdLeist->close();
    } catch (...) {
        // Closing is best effort; the caller's work is done.
    }
}

void InstallCostRules(TDataModule1& dm)
{
    TDataModule1* m = &dm;

    Table* kostart = dm.TabKostart;
    ChainHandler(kostart->onNewRecord, [m](Table& t) { TabKostartNewRecord(*m, t); });
    ChainHandler(kostart->beforePost, [m](Table& t) { TabKostartBeforePost(*m, t); });
    // The checks are bound to the validation, so that a refused value does not stay in the record.
    dm.WhenFieldsReady(kostart, [m](Table& t) {
        // The check needs A_ID beside the number, so it gets the whole row instead of the field.
        ChainHandler(t.fieldByName(QStringLiteral("A_Nr"))->onValidate,
            [m](Field& f) { CheckKostartNr(*m, *f.dataSet()); });
        ChainHandler(t.fieldByName(QStringLiteral("A_RubrikNr"))->onValidate,
            [m](Field& f) { TabKostartA_RubrikNrChange(*m, f); });
        ChainHandler(t.fieldByName(QStringLiteral("A_MwstKz"))->onValidate,
            [m](Field& f) { TabKostartA_MwstKzChange(*m, f); });
    });

    // The three tables name their key K_ID alike, so the same handler serves them.
    for (Table* t : {dm.TabKosten, dm.TabKostH, dm.TabKostD})
        ChainHandler(t->onNewRecord, [](Table& r) { SetNextFreeID(r, QStringLiteral("K_ID")); });

    ChainHandler(dm.TabFremdLeist->onNewRecord, [m](Table& t) { TabFremdLeistNewRecord(*m, t); });
    ChainHandler(dm.TabFremdLeist->beforeDelete, [](Table& t) { TabFremdLeistBeforeDelete(t); });

    // The setting follows the company record: the typed value at once, the stored one after the
    // post or cancel of the change.
    dm.WhenFieldsReady(dm.TabFirmen, [](Table& t) {
        // A null counts as true.
        ChainHandler(t.fieldByName(QStringLiteral("F_KostenausZeiterfass"))->onChange,
            [](Field& f) { KostenAusZeiterf = FieldAsBoolDef(&f, true); });
    });
    // A cancel has to reload too, because the typed value has already gone into the global.
    for (Table::Notify* slot : {&dm.TabFirmen->afterPost, &dm.TabFirmen->afterCancel})
        ChainHandler(*slot, [](Table&) { LoadKostenAusZeiterfFlag(); });
}
