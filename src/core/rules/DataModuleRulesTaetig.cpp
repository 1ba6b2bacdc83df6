// Rules of the service catalogue (TabTaetig and its look-up twin TabLUTaetig).
#include "core/base/Common.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/NumberProposals.h"
#include "core/rules/DataModuleRules.h"
#include "core/rules/MasterRulesHooks.h"
#include "core/rules/RulesCascade.h"
#include "core/rules/RulesKunden.h"
#include "core/startup/Rights.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"

namespace
{

// Keeps service numbers unique and carries a changed or deleted number through to the ObjTaet rows
// that refer to it. Each scroll remembers the current number in OldTaetigNr, and the post rules
// compare T_Nr with it. A changed number opens a master cascade before the post; after the post
// the dependent rows are rewritten from old to new and OldTaetigNr moves on. A delete takes the
// same path, with the dependent rows removed before the service itself, and a refused post rolls
// the cascade back. The look-up twin shares part of these handlers, but they read the number from
// TabTaetig.
constexpr TRightFunction kTaetigFunction = 8;
const QString kObjTaet = QStringLiteral("ObjTaet.db");
const QString kTsTaetigkeit = QStringLiteral("TS_Taetigkeit");

int TaetigNr(const TDataModule1& dm)
{
    return FieldAsIntDef(dm.TabTaetig, QStringLiteral("T_Nr"), 0);
}

// T_ID goes along so that the record's own stored row can be told from another one with the same
// number; a missing T_ID counts as 0.
bool IsTakenByOther(const TDataModule1& dm, int nr)
{
    const Table* t = dm.TabTaetig;
    return IsDuplicateNumber(t->databaseName(), t->tableName(), QStringLiteral("T_Nr"),
        QStringLiteral("T_ID"), nr, FieldAsIntDef(t, QStringLiteral("T_ID"), 0));
}

void CopyIfEmpty(Table* t, const QString& fieldName, const QString& text)
{
    if (!FieldAsStrDef(t, fieldName, QString()).isEmpty())
        return;
    // Reached only for an empty field, so a field that already has text does not put the table
    // into edit state.
    EnsureEditState(t);
    t->fieldByName(fieldName)->setAsString(text);
}

} // namespace

int GetNextTaetigNr()
{
    return FirstFreeNumber(
        QStringLiteral("TuloDB"), QStringLiteral("Taetig.DB"), QStringLiteral("T_Nr"), GetMinNrTaetig());
}

void TabTaetigAfterScroll(TDataModule1& dm)
{
    dm.OldTaetigNr = TaetigNr(dm);
    const MasterRulesHooks& ui = MasterRulesUi();
    if (ui.ShowTaetigRecordPosition.isSet())
        ui.ShowTaetigRecordPosition();
}

void TabTaetigNewRecord(TDataModule1& dm)
{
    // The right is checked before anything is filled in; EAbort ends the insert without a message
    // of its own.
    if (!CheckCreateRight(kTaetigFunction))
        throw EAbort();
    NewRecordScope filling(dm);
    Table* t = dm.TabTaetig;
    // T_ID comes before T_Nr because the change rule of T_Nr passes T_ID to the duplicate check.
    // That rule does not look at the new-record state, so the proposed number is checked like a
    // typed one.
    SetNextFreeID(*t, QStringLiteral("T_ID"));
    if (!dm.ImportModeFlag) // an import brings its own number
        t->fieldByName(QStringLiteral("T_Nr"))->setAsInteger(GetNextTaetigNr());
}

void TabTaetigT_KostArtChange(TDataModule1& dm, Field& sender)
{
    const int kostart = FieldAsIntDef(&sender, 0);
    // 0 or null means no cost type and passes; another number must be found by LocateKostart.
    if (kostart == 0 || dm.LocateKostart(kostart))
        return;
    ShowErrorBox(QStringLiteral("Kostenart: ") + QStringLiteral("Sie müssen eine gültige Nummer eingeben"));
    throw EAbort();
}

void TabTaetigT_NrChange(TDataModule1& dm, Field& sender)
{
    if (dm.ImportModeFlag)
        return;
    const int nr = FieldAsIntDef(&sender, 0);
    // An empty number is refused like 0. Only a number that another service holds carries the
    // KeyViolation code.
    if (nr == 0)
        throw EDatabaseError(NumberTakenText);
    if (IsTakenByOther(dm, nr))
        throw EDatabaseError(NumberTakenText, DbErrorCode::KeyViolation);
}

void TabTaetigT_MatchChange(TDataModule1& dm, Field& sender)
{
    const QString match = FieldAsStrDef(&sender, QString());
    // The match text seeds both texts only while they are empty: "Glas" fills both, and a later
    // change to "Fenster" leaves them at "Glas".
    CopyIfEmpty(dm.TabTaetig, QStringLiteral("T_TextTour"), match);
    CopyIfEmpty(dm.TabTaetig, QStringLiteral("T_TextKontroll"), match);
}

void TabTaetigBeforePost(TDataModule1& dm, Table& dataSet)
{
    if (dm.ImportModeFlag)
        return;
    Table* t = dm.TabTaetig;
    const int nr = TaetigNr(dm);
    // Checked again because the change rule refuses only 0 and duplicates, and it does not run for
    // a number nobody touched; this also stops negative numbers.
    if (nr < 1)
        throw EDatabaseError(NumberTakenText);
    if (IsTakenByOther(dm, nr))
        throw EDatabaseError(NumberTakenText, DbErrorCode::KeyViolation);
    const int old = dm.OldTaetigNr;
    // Example: old 12, new 15, three ObjTaet rows name 12. On No, T_Nr returns to 12 and the post
    // goes on with the other edits; on Yes, 15 stays. An old number of 0 has no dependents to ask
    // about.
    if (nr != old && old != 0 && CountRecordsWhere(t->databaseName(), kObjTaet, kTsTaetigkeit, old) > 0
        && !AskYesNo(ChangeQuestion)) {
        EnsureEditState(t);
        t->fieldByName(QStringLiteral("T_Nr"))->setAsInteger(old);
    }
    // The number is read anew because the answer above may have put the old one back. A post of
    // the look-up twin opens no cascade here.
    if (&dataSet == t && TaetigNr(dm) != dm.OldTaetigNr)
        BeginMasterCascade(dm, *t);
}

void TabTaetigAfterPost(TDataModule1& dm)
{
    Table* t = dm.TabTaetig;
    const int nr = TaetigNr(dm);
    const int old = dm.OldTaetigNr;
    if (dm.ImportModeFlag || nr == old) {
        FinishMasterCascade(dm, *t);
        return;
    }
    int rewritten = 0;
    // The rewrite runs inside the finishing cascade. OldTaetigNr moves on only afterwards, so if
    // this throws, it still names the old number.
    FinishMasterCascade(dm, *t, [&] {
        // Counting first avoids a progress display when there is nothing to rewrite.
        if (old == 0 || CascadeCount(kObjTaet, kTsTaetigkeit, old) == 0)
            return;
        CascadeProgress progress(QStringLiteral("Ändere abhängige Einträge"));
        rewritten = CascadeReplace(kObjTaet, kTsTaetigkeit, old, nr);
    });
    dm.OldTaetigNr = nr;
    if (rewritten > 0)
        RefreshIfBrowsing(dm.TabObjTaetig);
}

void TabTaetigPostError(TDataModule1& dm, Table& dataSet, const EDatabaseError& error, TDataAction& action)
{
    Table* t = dm.TabTaetig;
    // The rollback comes first, so it happens for every kind of error, also those passed on with
    // daFail.
    RollbackMasterCascade(dm, *t);
    if (!IsNumberTaken(error)) {
        action = daFail;
        return;
    }
    // Only the service being posted gets its number back; a refused post of the look-up copy
    // leaves the window's record alone.
    if (&dataSet == t) {
        try {
            EnsureEditState(t);
            t->fieldByName(QStringLiteral("T_Nr"))->setAsInteger(dm.OldTaetigNr);
        } catch (const EDatabaseError&) {
            // The remembered number was taken meanwhile; the refusal below says so.
        }
    }
    throw EDatabaseError(PostErrorText, error.code());
}

void TabTaetigBeforeDelete(TDataModule1& dm)
{
    Table* t = dm.TabTaetig;
    const int nr = TaetigNr(dm);
    const int used = CascadeCount(kObjTaet, kTsTaetigkeit, nr);
    // Without dependents no cascade is opened, and TabTaetigAfterDelete then finds none pending.
    // The question is also asked before the cascade begins, so a No leaves nothing to undo.
    if (used == 0)
        return;
    if (!AskYesNo(DeleteQuestion))
        throw EAbort();
    BeginMasterCascade(dm, *t);
    RunInMasterCascade(dm, *t, [&] {
        CascadeProgress progress(QStringLiteral("Lösche Einträge"));
        CascadeDelete(kObjTaet, kTsTaetigkeit, nr);
    });
}

void TabTaetigAfterDelete(TDataModule1& dm)
{
    if (!MasterCascadePending(dm, *dm.TabTaetig))
        return;
    FinishMasterCascade(dm, *dm.TabTaetig);
    RefreshIfBrowsing(dm.TabObjTaetig);
}

void InstallTaetigRules(TDataModule1& dm)
{
    Table* t = dm.TabTaetig;
    // The twin gets just the scroll, before-post and post-error rules; new records, deletes, the
    // rewrite of dependents and the field rules belong to TabTaetig alone.
    for (Table* either : {dm.TabTaetig, dm.TabLUTaetig}) {
        ChainHandler(either->afterScroll, [&dm](Table&) { TabTaetigAfterScroll(dm); });
        ChainHandler(either->beforePost, [&dm](Table& ds) { TabTaetigBeforePost(dm, ds); });
        ChainHandler(either->onPostError, [&dm](Table& ds, const EDatabaseError& e, TDataAction& action) {
            TabTaetigPostError(dm, ds, e, action);
        });
    }
    ChainHandler(t->onNewRecord, [&dm](Table&) { TabTaetigNewRecord(dm); });
    ChainHandler(t->afterPost, [&dm](Table&) { TabTaetigAfterPost(dm); });
    ChainHandler(t->beforeDelete, [&dm](Table&) { TabTaetigBeforeDelete(dm); });
    ChainHandler(t->afterDelete, [&dm](Table&) { TabTaetigAfterDelete(dm); });
    AttachMasterCascadeCleanup(dm, t);
    // The field rules need the field objects, so they are attached once the fields are ready.
    dm.WhenFieldsReady(t, [&dm](Table& table) {
        ChainHandler(table.fieldByName(QStringLiteral("T_KostArt"))->onChange,
            [&dm](Field& f) { TabTaetigT_KostArtChange(dm, f); });
        ChainHandler(table.fieldByName(QStringLiteral("T_Nr"))->onChange,
            [&dm](Field& f) { TabTaetigT_NrChange(dm, f); });
        ChainHandler(table.fieldByName(QStringLiteral("T_Match"))->onChange,
            [&dm](Field& f) { TabTaetigT_MatchChange(dm, f); });
    });
}
