// Rules of the object table: defaults, the checked number change with its immediate save, the
// renumbering of every dependent row and the delete cascade.
#include "core/base/Common.h"
#include "core/base/Syslog.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/NumberProposals.h"
#include "core/data/RowValues.h"
#include "core/rules/DataModuleRules.h"
#include "core/rules/DataModuleRulesFlagScope.h"
#include "core/rules/MasterRulesHooks.h"
#include "core/rules/RulesCascade.h"
#include "core/rules/RulesKunden.h"
#include "core/rules/RulesObjekt.h"
#include "core/startup/Rights.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"

#include <QDate>

#include <array>

// Declared extern so that other files can use the text; a plain const would stay local to this
// file.
extern const QString NumberInvalidText = QStringLiteral(
    "Die eingegebene Nummer ist unzulässig!\rDoppel-Clicken Sie, um sich einen Nummern-Vorschlag anzeigen "
    "zu lassen.");

namespace
{

using RowValue::Set;

constexpr TRightFunction kObjektFunction = 10;
const QString kObjekte = QStringLiteral("Objekte.DB");

// A table and the field in it that holds the object number, not the object's O_ID.
struct Dependent {
    const char* table;
    const char* field;
};

// The rows whose existence makes a renumbering or a delete ask first, in the order counted.
constexpr std::array<Dependent, 7> kCounted{{
    {"ObjTaet.db", "TS_Objekt"},
    {"OMieter.DB", "OM_ONr"},
    {"ObjektND.DB", "OND_ObjNr"},
    {"ORgDef.db", "T_ObjektNr"},
    {"TourObj.db", "TO_Objekt"},
    {"TglObj.DB", "A_ObjektNr"},
    {"TermObj.DB", "T_Objekt"},
}};

// The suffix names the table's content in the progress text; where it is empty, the general text
// appears alone.
struct Rewrite {
    const char* table;
    const char* field;
    const char* suffix;
};

// Every table the renumbering rewrites, in this order; documents, open items and working times
// keep the old object number.
constexpr std::array<Rewrite, 11> kRewrites{{
    {"ObjTaet.db", "TS_Objekt", ":Tätigkeiten"},
    {"OMieter.DB", "OM_ONr", ":Mieter"},
    {"ObjektND.DB", "OND_ObjNr", ":Notdienste"},
    {"ORgDef.db", "T_ObjektNr", ":Standardrechnungen"},
    {"TourObj.db", "TO_Objekt", ":Touren"},
    {"TermObj.DB", "T_Objekt", ":Objekt-Termine"},
    {"TglFterm.DB", "TF_ObjNr", ":Fixtermine"},
    {"TglObj.DB", "A_ObjektNr", ""},
    {"TglTaet.DB", "A_ObjNr", ""},
    {"KostsumH.DB", "K_ObjektNr", ""},
    {"KostsumD.DB", "K_ObjektNr", ""},
}};

int ObjektNr(const TDataModule1& dm)
{
    return FieldAsIntDef(dm.TabObjekt, QStringLiteral("O_Nr"), 0);
}

// Stops at the first table that holds rows of the number; 0 for number 0 (no object).
int CountObjektDependents(int objektNr)
{
    if (objektNr == 0)
        return 0;
    // The result answers whether rows exist, not how many there are: with none in ObjTaet and 5 in
    // OMieter it is 5, whatever the later tables hold. The callers compare it with 0 and nothing
    // more.
    for (const Dependent& d : kCounted) {
        const int n = CascadeCount(QString::fromUtf8(d.table), QString::fromUtf8(d.field), objektNr);
        if (n > 0)
            return n;
    }
    return 0;
}

// A customer number typed for the object names a customer (0 or empty: none yet). Refused here,
// the object is never stored with a customer that is not there.
void TabObjektO_KundeValidate(TDataModule1& dm, const Field& sender)
{
    // New records and imports fill the field by program and are not checked here; an empty field
    // means no customer was chosen.
    if (dm.NewRecordFlag || dm.ImportModeFlag || sender.isNull())
        return;
    const int nr = sender.asInteger();
    if (nr == 0
        || RecordExistsInt(
            sender.dataSet()->databaseName(), QStringLiteral("Kunden.DB"), QStringLiteral("K_Nr"), nr))
        return;
    throw EDatabaseError(QStringLiteral("Sie müssen eine gültige Kundennummer eingeben!"));
}

// Writing the number fires TabObjektO_NrChange again. Both calls are made while objektNrRunning is
// set, which makes that second run return at once.
void RestoreObjektNr(TDataModule1& dm, Field& field)
{
    EnsureEditState(dm.TabObjekt);
    field.setAsInteger(dm.OldObjektNr);
}

} // namespace

// The search is given GetMinNrObjekt() as its lower limit, so proposals follow the configured
// number range.
int GetNextObjektNr()
{
    return FirstFreeNumber(QStringLiteral("TuloDB"), kObjekte, QStringLiteral("O_Nr"), GetMinNrObjekt());
}

void TabObjektNewRecord(TDataModule1& dm)
{
    // Checked before any default is set; without the right the insert ends silently.
    if (!CheckCreateRight(kObjektFunction))
        throw EAbort();
    // Important for O_Nr: its change rule saves the record at once, and without this scope it
    // would post a new object before its defaults are in.
    NewRecordScope filling(dm);
    Table* t = dm.TabObjekt;
    SetNextFreeID(*t, QStringLiteral("O_ID"));
    if (!dm.ImportModeFlag) // an import brings its own number
        Set(*t, "O_Nr", GetNextObjektNr());
    Set(*t, "O_FormZusatzpos", 1);
    for (const char* name : {"O_BerichtModus", "O_BerichtUnerledigt", "O_BerichtIntervall", "O_Zahlintervall",
             "O_Zahlintervall2", "O_Zahlintervall3", "O_KopienRG", "O_KopienKB"})
        Set(*t, name, 1);
    for (const char* name : {"O_FormularNo", "O_PrintFormNo", "O_RgZahlbed1", "O_RgZahlbed2", "O_RgZahlbed3",
             "O_KopfNo1", "O_KopfNo2", "O_KopfNo3"})
        Set(*t, name, 0);
    Set(*t, "O_UseKundenAdresseKb", false);
    Set(*t, "O_Aktiv", true);
    Set(*t, "O_Vertragsbeginn", QDate::currentDate());
}

void TabObjektAfterScroll(TDataModule1& dm)
{
    // Keeps the stored number of the row just reached. The change, post and error handling all
    // take it as the number before the edit.
    dm.OldObjektNr = ObjektNr(dm);
    const MasterRulesHooks& ui = MasterRulesUi();
    if (ui.ShowBerichtFormName.isSet())
        ui.ShowBerichtFormName();
}

// Checks a typed number, asks where other rows depend on the old one, and saves the record. With
// 200 changed to 250, a 250 held by another object brings the error box and returns the field to
// 200; a free 250 is posted and the dependent rows follow.
void TabObjektO_NrChange(TDataModule1& dm, Field& sender)
{
    ObjektTourRuleState& state = dm.ruleState<ObjektTourRuleState>();
    if (dm.NewRecordFlag || dm.ImportModeFlag || state.objektNrRunning)
        return;
    // Held until the method returns, so neither a restored number nor the post below can start
    // this rule a second time.
    RuleRunning running(state.objektNrRunning);
    Table* t = dm.TabObjekt;
    const int n = FieldAsIntDef(&sender, 0);
    // The object's own O_ID is excluded from the search, so its stored number does not count as a
    // duplicate.
    if (n == 0
        || IsDuplicateNumber(t->databaseName(), t->tableName(), QStringLiteral("O_Nr"),
            QStringLiteral("O_ID"), n, FieldAsIntDef(t, QStringLiteral("O_ID"), 0))) {
        ShowErrorBox(NumberInvalidText);
        RestoreObjektNr(dm, sender);
        return;
    }
    // Typing the old number again changes nothing, so nothing is saved here.
    if (n == dm.OldObjektNr)
        return;
    // On No the old number goes back into the field, and the post below saves the record under it
    // together with any other pending changes.
    if (CountObjektDependents(dm.OldObjektNr) > 0 && !AskYesNo(ChangeQuestion))
        RestoreObjektNr(dm, sender);
    // Saved at once; the after-post rule renumbers the dependent rows in the same operation.
    t->post();
}

// The stamp is written on every post, imports included. A transaction is opened just for a changed
// number outside an import, because the after-post rule rewrites other tables in that case.
void TabObjektBeforePost(TDataModule1& dm)
{
    Table* t = dm.TabObjekt;
    StampLastAccess(t, QStringLiteral("O_LastAccess"), QStringLiteral("O_LastUser"));
    if (!dm.ImportModeFlag && ObjektNr(dm) != dm.OldObjektNr)
        BeginMasterCascade(dm, *t);
}

void TabObjektPostError(TDataModule1& dm, const EDatabaseError& error, TDataAction& action)
{
    // Comes first in all cases, so that no half-done cascade remains while a message is on the
    // screen.
    RollbackMasterCascade(dm, *dm.TabObjekt);
    // A file failure is handed on with its own message; changing the number would not help.
    if (IsFileRefusal(error)) {
        action = daFail;
        return;
    }
    // Each refusal is told as what it is; the record keeps the user's input.
    const QString text = PostRefusalText(error);
    // An import counts its refused rows and tells them once at its end.
    if (dm.ImportModeFlag)
        throw EDatabaseError(text, error.code());
    // The user has been told by the box, so daAbort ends the post without showing the error again.
    ShowErrorBox(text);
    action = daAbort;
}

// Decides whether dependent rows must follow the posted number. The three outcomes each finish the
// cascade and differ in what they do before and after it.
void TabObjektAfterPost(TDataModule1& dm)
{
    Table* t = dm.TabObjekt;
    const int nr = ObjektNr(dm);
    const int old = dm.OldObjektNr;
    // An import keeps its rows as delivered; the dependent tables are not rewritten for it.
    if (dm.ImportModeFlag || nr == old) {
        FinishMasterCascade(dm, *t);
        return;
    }
    // The old number belongs to another object (or to none): nothing to rewrite.
    if (old == 0 || RecordExistsInt(t->databaseName(), kObjekte, QStringLiteral("O_Nr"), old)) {
        FinishMasterCascade(dm, *t);
        dm.OldObjektNr = nr;
        return;
    }
    WriteSyslog(
        QStringLiteral("OBJ-Renumber:") + QString::number(old) + QStringLiteral("->") + QString::number(nr));
    int total = 0;
    // The rewriting runs as part of finishing the cascade, so the object's new number and the
    // changed rows are kept or given up together. Going from 200 to 250, every table in kRewrites
    // has its 200 replaced, and total adds up the rows.
    FinishMasterCascade(dm, *t, [&] {
        CascadeProgress progress(QStringLiteral("Ändere abhängige Einträge"));
        for (const Rewrite& r : kRewrites) {
            total += CascadeReplace(QString::fromUtf8(r.table), QString::fromUtf8(r.field), old, nr);
            progress.add(kLinkedRowsCorrected + QString::fromUtf8(r.suffix));
        }
    });
    // Set once the rewriting is through, since the steps above still need the old number.
    dm.OldObjektNr = nr;
    // The detail tables are reloaded only if rows were moved; the object table and the customer's
    // object list show the number itself and are refreshed in any case.
    if (total > 0) {
        for (Table* detail : {dm.TabObjTaetig, dm.TabMieter, dm.TabObjND, dm.TabObjTour})
            RefreshIfBrowsing(detail);
    }
    RefreshIfBrowsing(t);
    RefreshIfBrowsing(dm.TabKundObj);
}

// Number and id are read before the row is gone, as the cascade needs both. The question is asked
// before the transaction opens, so a No leaves nothing to undo.
void TabObjektBeforeDelete(TDataModule1& dm)
{
    Table* t = dm.TabObjekt;
    const int n = ObjektNr(dm);
    const int id = FieldAsIntDef(t, QStringLiteral("O_ID"), 0);
    const int count = CountObjektDependents(n);
    if (count > 0 && !AskYesNo(DeleteQuestion))
        throw EAbort();
    BeginMasterCascade(dm, *t);
    RunInMasterCascade(dm, *t, [&] {
        // A count above 0 also guarantees that the number is not 0, so rows that belong to no
        // object are never deleted here.
        if (count > 0) {
            CascadeProgress progress(QStringLiteral("Lösche Einträge"));
            const auto step = [&](const char* table, const char* field) {
                CascadeDelete(QString::fromUtf8(table), QString::fromUtf8(field), n);
            };
            // Unlike a renumbering, the delete leaves KostsumH.DB and KostsumD.DB alone.
            step("ObjTaet.db", "TS_Objekt");
            progress.add(kLinkedRowsDeleted + QStringLiteral(":Objekt-Tätigkeiten"));
            step("OMieter.DB", "OM_ONr");
            progress.add(kLinkedRowsDeleted + QStringLiteral(":Mieter.DB"));
            step("ObjektND.DB", "OND_ObjNr");
            progress.add(kLinkedRowsDeleted + QStringLiteral(":Notdienste"));
            step("ORgDef.db", "T_ObjektNr");
            progress.add(kLinkedRowsDeleted + QStringLiteral(":Standard-Rechnungnen"));
            step("TourObj.db", "TO_Objekt");
            progress.add(kLinkedRowsCorrected + QStringLiteral(":Touren"));
            step("TglFTerm.DB", "TF_ObjNr");
            progress.add(kLinkedRowsDeleted + QStringLiteral(":Fixtermine"));
            step("TermObj.DB", "T_Objekt");
            progress.add(kLinkedRowsCorrected + QStringLiteral(":Objekt-Termine"));
            step("TglObj.DB", "A_ObjektNr");
            step("TglTaet.DB", "A_ObjNr");
            progress.add(kLinkedRowsDeleted + QStringLiteral(":Tageslisten"));
        }
        // The object's own register rows (OD_ObjID), whatever else it had.
        CascadeDelete(QStringLiteral("ObjDV.db"), QStringLiteral("OD_ObjID"), id);
    });
}

void TabObjektAfterDelete(TDataModule1& dm)
{
    // Ends the transaction begun before the delete; up to this point the removed rows and the
    // object can still be rolled back together.
    FinishMasterCascade(dm, *dm.TabObjekt);
}

// Attaches the object rules to the data module, which the handlers hold by reference and which
// must therefore outlive them. The tour rules are installed from here as well.
void InstallObjektTourRules(TDataModule1& dm)
{
    Table* o = dm.TabObjekt;
    ChainHandler(o->onNewRecord, [&dm](Table&) { TabObjektNewRecord(dm); });
    ChainHandler(o->afterScroll, [&dm](Table&) { TabObjektAfterScroll(dm); });
    ChainHandler(o->beforePost, [&dm](Table&) { TabObjektBeforePost(dm); });
    ChainHandler(o->afterPost, [&dm](Table&) { TabObjektAfterPost(dm); });
    ChainHandler(o->onPostError,
        [&dm](Table&, const EDatabaseError& e, TDataAction& action) { TabObjektPostError(dm, e, action); });
    ChainHandler(o->beforeDelete, [&dm](Table&) { TabObjektBeforeDelete(dm); });
    ChainHandler(o->afterDelete, [&dm](Table&) { TabObjektAfterDelete(dm); });
    // Covers the exits that have no handler of their own above, such as a cancelled edit.
    AttachMasterCascadeCleanup(dm, o);
    // O_Nr is handled on change because its rule posts the record and needs the new number in it;
    // O_Kunde is handled on validate because a wrong customer is simply refused.
    dm.WhenFieldsReady(o, [&dm](Table& t) {
        ChainHandler(
            t.fieldByName(QStringLiteral("O_Nr"))->onChange, [&dm](Field& f) { TabObjektO_NrChange(dm, f); });
        ChainHandler(t.fieldByName(QStringLiteral("O_Kunde"))->onValidate,
            [&dm](Field& f) { TabObjektO_KundeValidate(dm, f); });
    });
    InstallTourRules(dm);
}
