/*
 * Enforces the rules of suppliers, supplier articles and addresses and looks up postal codes and
 * towns. InstallSupplierRules chains the handlers onto the module's tables: supplier and article
 * numbers are checked when entered and again before the post, and the post-error handlers of
 * suppliers and addresses answer a refused one. SupplierState carries the supplier chosen by
 * SetLiefArtFilter to the new-record rule of the articles. OldLieferantNr, refreshed after each
 * scroll and post, is the number put back when a post meets a duplicate.
 */
#include "core/rules/DataModuleRulesSuppliers.h"

#include "core/base/Common.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/NumberProposals.h"
#include "core/data/RowValues.h"
#include "core/documents/Nummern.h"
#include "core/rules/DataModuleRules.h"
#include "core/rules/DataModuleRulesFlagScope.h"
#include "core/rules/DataModuleRulesFurther.h"
#include "core/rules/DataModuleRulesStoredRows.h"
#include "core/rules/RulesCascade.h"
#include "core/rules/RulesKunden.h"
#include "core/startup/Rights.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"
#include "platform/db/values/PassOnRefusal.h"
#include "platform/ui/source/DataSource.h"

#include <QDate>

namespace
{

const QString kPlzTable = QStringLiteral("PLZ.DB");
constexpr int kFunctionLieferant = 9;
constexpr int kFunctionAdressen = 62;

struct SupplierState {
    // Supplier of the last filter SetLiefArtFilter applied successfully, 0 before that; new
    // supplier articles are assigned to it.
    int liefArtSupplierId = 0;
    bool restoringNr = false; // the post-error rule puts the remembered number back
};

SupplierState& SupplierStateOf(TDataModule1& dm)
{
    return dm.ruleState<SupplierState>();
}

// 0 counts as taken, so no supplier can be posted with it. The row's own K_ID goes along so that a
// stored supplier does not collide with itself.
bool LieferantNrTaken(const Table& t, int nr)
{
    return nr == 0
        || IsDuplicateNumber(kTuloDB, QStringLiteral("Liefrnt.db"), QStringLiteral("K_Nr"),
            QStringLiteral("K_ID"), nr, FieldAsIntDef(&t, QStringLiteral("K_ID"), 0));
}

// Close, set the filter, open; a filter that fails leaves the table open without one.
bool ApplyLiefArtFilter(TDataModule1& dm, const QString& filter)
{
    Table* t = dm.TabLiefArt;
    try {
        t->close();
        t->setFilter(filter);
        t->setFiltered(true);
        t->open();
        return true;
    } catch (const EAbort&) {
        // An abort is no filter error and must not be reported as one.
        throw;
    } catch (const std::exception&) {
        PassOnRefusal();
        ShowErrorBox(QStringLiteral("Die Filterklausel ist nicht korrekt:\r") + filter);
        // Switching the filter off can fail as well; that must not keep the table from being
        // reopened below.
        try {
            t->setFiltered(false);
        } catch (const std::exception&) {
            PassOnRefusal();
            // Opened below without it or not at all.
        }
        OpenTableLogged(t);
        // Tells SetLiefArtFilter that the filter is not in force, so it keeps the supplier it had.
        return false;
    }
}

QString PlzField(int plzId, const char* field)
{
    // A missing table, an unknown ID and a null field all give an empty text.
    if (!Table(kTuloDB, kPlzTable).exists())
        return {};
    const QVariant value = StoredValue(kPlzTable, QStringLiteral("P_ID"), plzId, QString::fromLatin1(field));
    return value.isNull() ? QString() : value.toString();
}

// ---- Suppliers ----

void TabLieferantNewRecord(TDataModule1& dm, Table& t)
{
    // Checked before any field is filled, so a refusal comes before a number is proposed.
    if (!CheckCreateRight(kFunctionLieferant))
        throw EAbort();
    NewRecordScope scope(dm);
    // The ID must come before the number: the proposed K_Nr passes the same validation as a typed
    // one, and its duplicate check reads K_ID.
    SetNextFreeID(t, QStringLiteral("K_ID"));
    t.fieldByName(QStringLiteral("K_Nr"))->setAsInteger(GetNextLieferantNr());
    t.fieldByName(QStringLiteral("K_Match"))->clear();
    t.fieldByName(QStringLiteral("K_Aktjahr"))->setAsInteger(QDate::currentDate().year());
}

// Bound to the validation, so that a refused number does not stay in the record.
void TabLieferantK_NrChange(TDataModule1& dm, Field& sender)
{
    // Putting the old number back raises this validation too. It must pass whatever it is, even 0,
    // or the post-error rule would fail on its own repair.
    if (SupplierStateOf(dm).restoringNr)
        return;
    const int nr = FieldAsIntDef(&sender, 0);
    // Null reads as 0 and is refused with it, under a different text than a number that is taken.
    if (nr == 0)
        throw EDatabaseError(PostErrorText);
    if (LieferantNrTaken(*sender.dataSet(), nr))
        throw EDatabaseError(NumberTakenText);
}

// Repeats the check because another session may have posted the same number since it was entered.
// The access stamp is set only on a row that passed.
void TabLieferantBeforePost(Table& t)
{
    if (LieferantNrTaken(t, FieldAsIntDef(&t, QStringLiteral("K_Nr"), 0)))
        throw EDatabaseError(NumberTakenText);
    StampLastAccess(&t, QStringLiteral("K_LastAccess"), QStringLiteral("K_LastUser"));
}

void TabLieferantPostError(TDataModule1& dm, Table& t, const EDatabaseError& error, TDataAction&)
{
    // Any refusal but a taken number is reported as it is; the number stays as typed.
    if (!IsNumberTaken(error))
        return;
    {
        // The flag is held only around the assignment, and the scope drops it even if that throws.
        RuleFlagScope restoring(SupplierStateOf(dm).restoringNr);
        EnsureEditState(&t);
        t.fieldByName(QStringLiteral("K_Nr"))->setAsInteger(dm.OldLieferantNr);
    }
    // The text is replaced but the original error code handed on, so a caller can still tell the
    // cause.
    throw EDatabaseError(PostErrorText, error.code());
}

// The turnover rows under the supplier follow K_Aktjahr: bring the statistics year into view.
void ShowUmsatzYear(Table& t)
{
    const int year = StatistikJahr();
    // An empty table has no row to write to. Suppliers already on the year are left alone, so
    // scrolling does not write to them.
    if (!t.isEmpty() && FieldAsIntDef(&t, QStringLiteral("K_Aktjahr"), 0) != year)
        SetFieldOnScroll(t, QStringLiteral("K_Aktjahr"), year);
}

void TabLieferantAfterScroll(TDataModule1& dm, Table& t)
{
    // Remembers the number the row arrived with, before the user changes it.
    dm.OldLieferantNr = FieldAsIntDef(&t, QStringLiteral("K_Nr"), 0);
    ShowUmsatzYear(t);
}

// ---- Supplier articles ----

void TabLiefArtNewRecord(TDataModule1& dm, Table& t)
{
    NewRecordScope scope(dm);
    SetNextFreeID(t, QStringLiteral("A_ID"));
    // With the filter on supplier 7 the new article gets 7 and so stays in view.
    t.fieldByName(QStringLiteral("A_LieferantID"))->setAsInteger(SupplierStateOf(dm).liefArtSupplierId);
}

void TabLiefArtA_ArtNoChange(TDataModule1& dm, Field& sender)
{
    // While a new record is being filled nothing is looked up; the beforePost check covers the
    // number later.
    if (dm.NewRecordFlag)
        return;
    Table& t = *sender.dataSet();
    // The pair is what must be unique: the same article number may stand under several suppliers,
    // but only once under each.
    if (StoredRowExists(QStringLiteral("Liefart.db"),
            {QStringLiteral("A_ArtNo"), QStringLiteral("A_LieferantID")},
            {sender.asString(), FieldAsIntDef(&t, QStringLiteral("A_LieferantID"), 0)})) {
        ShowErrorBox(QStringLiteral("Die eingegebene Nummmer ist bereits zugeordnet!"));
        // This rule runs on the change, when the number is already in the record, so it cannot
        // simply be refused. The cancel drops the whole edit, with any other changes to the row.
        t.cancel();
        throw EAbort();
    }
    // Reads the number back from TabLiefArt, which holds the new value by now.
    CheckLiefArtArtNo(dm);
}

// ---- Addresses ----

void ShowAdressPosition(Table& t)
{
    SupplierUiHooks& ui = SupplierUi();
    // The handler can be raised around a closed table, which has no position to report.
    if (ui.ShowAdressRecordPosition.isSet() && t.isActive())
        ui.ShowAdressRecordPosition(t.recNo(), t.recordCount());
}

// The proposal walks every address; an import brings its own number, so it proposes none.
void TabAdressNewRecord(const TDataModule1& dm, Table& t)
{
    SetNextFreeID(t, QStringLiteral("A_ID"));
    if (!dm.ImportModeFlag)
        t.fieldByName(QStringLiteral("A_Nr"))->setAsInteger(NextFreeAdressNr());
}

// The contact persons go with the address, in one transaction with it.
void TabAdressBeforeDelete(TDataModule1& dm, Table& t)
{
    // Comes before the cascade begins, so a refusal here has nothing to roll back.
    ConfirmDelete(kFunctionAdressen);
    const int id = FieldAsIntDef(&t, QStringLiteral("A_ID"), 0);
    BeginMasterCascade(dm, t);
    RunInMasterCascade(
        dm, t, [&] { CascadeDelete(QStringLiteral("Aansp.DB"), QStringLiteral("AA_RefID"), id); });
}

void TabAdressPostError(const TDataModule1& dm, const EDatabaseError& error, TDataAction& action)
{
    // Leaving action untouched hands these errors to the usual handling of the table.
    if (IsLockError(error) || IsFileRefusal(error))
        return;
    // An import counts its refused rows and tells them once at its end.
    if (dm.ImportModeFlag)
        throw EDatabaseError(PostRefusalText(error), error.code());
    // The user has the text from this box, so daAbort ends the post without a second report.
    ShowErrorBox(PostRefusalText(error));
    action = daAbort;
}

} // namespace

SupplierUiHooks& SupplierUi()
{
    static SupplierUiHooks hooks;
    return hooks;
}

void SetLiefArtFilter(TDataModule1& dm, int lieferantId)
{
    // Remembered only when the filter is in force, so new articles cannot go to a supplier whose
    // rows are not the ones shown.
    if (ApplyLiefArtFilter(dm, QStringLiteral("A_LieferantID=") + QString::number(lieferantId)))
        SupplierStateOf(dm).liefArtSupplierId = lieferantId;
}

void SetLiefArtArtNoFilter(TDataModule1& dm, const QString& artNo)
{
    // The remembered supplier stays as it was: an article added under this filter still goes to
    // the supplier last set. Quoting keeps special characters in the number from breaking the
    // clause.
    ApplyLiefArtFilter(dm, QStringLiteral("A_ArtNo=") + QuoteFilterText(artNo));
}

int LiefArtSupplierID(TDataModule1& dm)
{
    return SupplierStateOf(dm).liefArtSupplierId;
}

void CheckLiefArtArtNo(TDataModule1& dm)
{
    if (dm.NewRecordFlag)
        return;
    // Always looks at the current row of TabLiefArt, so it serves the field change and the post
    // alike.
    const QString artNo = FieldAsStrDef(dm.TabLiefArt, QStringLiteral("A_ArtNo"), QString());
    if (RecordExistsStr(kTuloDB, QStringLiteral("Artikel.db"), QStringLiteral("A_ArtNo"), artNo))
        return;
    ShowErrorBox(QStringLiteral("Sie müssen eine gültige Artikelnummer eingeben!"));
    throw EAbort();
}

QString GetPlzById(int plzId)
{
    return PlzField(plzId, "PLZ");
}

QString GetOrtById(int plzId)
{
    return PlzField(plzId, "ORT");
}

int FindPlzId(const QString& plzOrt)
{
    Table probe(kTuloDB, kPlzTable);
    if (!probe.exists())
        return 0;
    // The first bar splits the text: 10115|Berlin gives PLZ 10115 and ORT Berlin, while Berlin
    // alone is taken as ORT with an empty PLZ.
    const qsizetype bar = plzOrt.indexOf(u'|');
    const QString plz = bar < 0 ? QString() : plzOrt.left(bar);
    const QString ort = bar < 0 ? plzOrt : plzOrt.mid(bar + 1);
    const QStringList both = {QStringLiteral("PLZ"), QStringLiteral("ORT")};
    // Goes from the exact pair to the single fields, and the first hit wins. If 10115|Berlin is
    // not stored as a pair, a row with PLZ 10115 is taken whatever its ORT.
    const std::pair<QStringList, QVariantList> tries[]
        = {{both, {plz, ort}}, {{QStringLiteral("PLZ")}, {plz}}, {{QStringLiteral("ORT")}, {ort}}};
    for (const auto& [fields, values] : tries) {
        Table rows(kTuloDB, kPlzTable);
        if (!OpenFirstStoredRow(rows, fields, values))
            continue;
        return FieldAsIntDef(&rows, QStringLiteral("P_ID"), 0);
    }
    // 0 stands for not found, as it does above for a missing table.
    return 0;
}

void InstallSupplierRules(TDataModule1& dm)
{
    TDataModule1* m = &dm;

    Table* lieferant = dm.TabLieferant;
    ChainHandler(lieferant->onNewRecord, [m](Table& t) { TabLieferantNewRecord(*m, t); });
    ChainHandler(lieferant->beforePost, [](Table& t) { TabLieferantBeforePost(t); });
    ChainHandler(lieferant->onPostError, [m](Table& t, const EDatabaseError& e, TDataAction& action) {
        TabLieferantPostError(*m, t, e, action);
    });
    // Once posted, the new number is the one a later failed post goes back to.
    ChainHandler(lieferant->afterPost,
        [m](Table& t) { m->OldLieferantNr = FieldAsIntDef(&t, QStringLiteral("K_Nr"), 0); });
    ChainHandler(lieferant->afterScroll, [m](Table& t) { TabLieferantAfterScroll(*m, t); });
    dm.WhenFieldsReady(lieferant, [m](Table& t) {
        // Hooked to the validation, where a throw keeps the number out of the record; the article
        // number below hangs on the change instead and has to cancel.
        ChainHandler(t.fieldByName(QStringLiteral("K_Nr"))->onValidate,
            [m](Field& f) { TabLieferantK_NrChange(*m, f); });
    });
    ChainHandler(dm.DsLieferant->onDataChange, [](DataSource&, Field*) {
        SupplierUiHooks& ui = SupplierUi();
        if (ui.RefreshLieferantUmsatzChart.isSet())
            ui.RefreshLieferantUmsatzChart();
    });
    ChainHandler(dm.TabLUmsatz->onNewRecord, [](Table& t) { SetNextFreeID(t, QStringLiteral("U_ID")); });

    Table* liefArt = dm.TabLiefArt;
    ChainHandler(liefArt->onNewRecord, [m](Table& t) { TabLiefArtNewRecord(*m, t); });
    ChainHandler(liefArt->beforePost, [m](Table&) { CheckLiefArtArtNo(*m); });
    dm.WhenFieldsReady(liefArt, [m](Table& t) {
        ChainHandler(t.fieldByName(QStringLiteral("A_ArtNo"))->onChange,
            [m](Field& f) { TabLiefArtA_ArtNoChange(*m, f); });
    });

    Table* adress = dm.TabAdress;
    // Ends the cascade of an address delete that was begun in beforeDelete but never reached
    // afterDelete.
    AttachMasterCascadeCleanup(dm, adress);
    ChainHandler(adress->onNewRecord, [m](Table& t) { TabAdressNewRecord(*m, t); });
    for (Table::Notify* slot : {&adress->beforeEdit, &adress->afterPost, &adress->afterScroll})
        ChainHandler(*slot, [](Table& t) { ShowAdressPosition(t); });
    ChainHandler(adress->beforePost,
        [](Table& t) { StampLastAccess(&t, QStringLiteral("A_LastAccess"), QStringLiteral("A_LastUser")); });
    ChainHandler(adress->beforeDelete, [m](Table& t) { TabAdressBeforeDelete(*m, t); });
    ChainHandler(adress->afterDelete, [m](Table& t) { FinishMasterCascade(*m, t); });
    ChainHandler(adress->onPostError,
        [m](Table&, const EDatabaseError& e, TDataAction& action) { TabAdressPostError(*m, e, action); });
    ChainHandler(adress->onFilterRecord, [](Table& t, bool& accept) {
        SupplierUiHooks& ui = SupplierUi();
        // Without the hook every address passes.
        accept = !ui.MatchAdressPhoneFilter.isSet() || ui.MatchAdressPhoneFilter(t);
    });
}

void ShowLieferantUmsatzYear(TDataModule1& dm)
{
    // Does the year step for the current supplier without waiting for a scroll.
    ShowUmsatzYear(*dm.TabLieferant);
}
