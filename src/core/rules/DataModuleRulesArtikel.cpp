/*
 * Attaches the event handlers of the article and staff tables to the data module. New records get
 * their defaults and numbers, a refused number is put back to the remembered one, and the staff
 * rates are recalculated on opening, on scrolling and when certain fields change. Rules whose
 * writes could start them again are guarded by flags in a state object kept by the module.
 * Deleting a staff member spans two events: beforeDelete begins a cascade and afterDelete finishes
 * it.
 */
#include "core/rules/DataModuleRulesArtikel.h"

#include "core/base/Common.h"
#include "core/base/Money.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/MasterDataLookups.h"
#include "core/data/NumberProposals.h"
#include "core/data/RowValues.h"
#include "core/rules/DataModuleRules.h"
#include "core/rules/DataModuleRulesFlagScope.h"
#include "core/rules/DataModuleRulesFurther.h"
#include "core/rules/DataModuleRulesStoredRows.h"
#include "core/rules/DataModuleRulesSuppliers.h"
#include "core/rules/RulesCascade.h"
#include "core/rules/RulesKunden.h"
#include "core/startup/Rights.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"

#include <QDate>

#include <cmath>

namespace
{

using RowValue::Float;
using RowValue::SetMoney;

constexpr int kFunctionArtikel = 1;
constexpr int kFunctionPersonal = 6;

// Set while a rule runs, so that its own writes do not start it again.
struct ArtikelPersonalState {
    // Also set by TabArtikelPostError while it puts the old number back, so that the duplicate
    // check does not run on that write.
    bool artNoRunning = false;
    bool einstandRunning = false;
    bool lohnVkRunning = false;
    bool gewinnRunning = false;
};

ArtikelPersonalState& ArtikelPersonalStateOf(TDataModule1& dm)
{
    return dm.ruleState<ArtikelPersonalState>();
}

// Writes one money field of the staff row from its other fields; the rule's own write does not
// start it again.
void SetPersonalMoney(
    TDataModule1& dm, bool ArtikelPersonalState::*running, const char* field, double (*amount)(const Table*))
{
    // The member pointer selects the flag of one rate. A running rate therefore blocks only itself
    // and can still start another one through the field it writes.
    ArtikelPersonalState& state = ArtikelPersonalStateOf(dm);
    if (state.*running)
        return;
    RuleFlagScope scope(state.*running);
    Table* t = dm.TabPersonal;
    const double value = amount(t);
    EnsureEditState(t);
    SetMoney(*t, field, value);
}

// Compares to half a cent, so that floating-point noise does not count as a change: 12.50 and
// 12.504 are equal, 12.50 and 12.51 differ.
bool MoneyDiffers(double a, double b)
{
    return std::abs(a - b) >= 0.005;
}

// ---- Articles ----

void TabArtikelNewRecord(TDataModule1& dm, Table& t)
{
    // The right is checked before any field is written or any number looked up.
    if (!CheckCreateRight(kFunctionArtikel))
        throw EAbort();
    NewRecordScope scope(dm);
    // Read once, so that A_AktJahr and A_VorJahr lie exactly one apart, for example 2025 and 2024.
    const int year = QDate::currentDate().year();
    SetNextFreeID(t, QStringLiteral("A_ID"));
    t.fieldByName(QStringLiteral("A_ObjID"))->setAsInteger(dm.ArtikelListObjID);
    QString artNo;
    GetNextArtNo(artNo);
    // This write reaches TabArtikelA_ArtNoChange, which does not test NewRecordFlag. Outside an
    // import the proposal passes the same check as a typed number and becomes the remembered one.
    t.fieldByName(QStringLiteral("A_ArtNo"))->setAsString(artNo);
    t.fieldByName(QStringLiteral("A_HauptLiefID"))->setAsInteger(0);
    t.fieldByName(QStringLiteral("A_Bestandsfuehrung"))->setAsBoolean(true);
    for (const char* name :
        {"A_Lagermenge", "A_Lagerwert", "A_VerpackEinheit", "A_VerpackMenge", "A_Gewicht", "A_SollBestand",
            "A_IstBestand", "A_BestellBestand", "A_Vormerkung", "A_Bestellt", "A_EkPreis", "A_Preis1"})
        t.fieldByName(QString::fromLatin1(name))->setAsInteger(0);
    t.fieldByName(QStringLiteral("A_Mwst"))->setAsInteger(DefaultMwstKz);
    t.fieldByName(QStringLiteral("A_AktJahr"))->setAsInteger(year);
    t.fieldByName(QStringLiteral("A_VorJahr"))->setAsInteger(year - 1);
    // Without an open company table that holds a row the surcharge starts at 0.
    const bool company = dm.TabFirmen->isActive() && !dm.TabFirmen->isEmpty();
    t.fieldByName(QStringLiteral("A_Aufschlag1"))
        ->setAsFloat(company ? FieldAsFloatDef(dm.TabFirmen, QStringLiteral("F_Aufschlag1"), 0) : 0.0);
}

void TabArtikelAfterScroll(TDataModule1& dm, Table& t)
{
    // An empty table has no number to offer, so the remembered one is left alone.
    if (t.isEmpty())
        return;
    // This is the value that the change check and the post-error handler write back when a number
    // is refused.
    dm.OldArtikelArtNo = FieldAsStrDef(&t, QStringLiteral("A_ArtNo"), QString());
    ArtikelPersonalUiHooks& ui = ArtikelPersonalUi();
    if (ui.ShowArtikelRecordPosition.isSet()) {
        SetLiefArtArtNoFilter(dm, dm.OldArtikelArtNo);
        ui.ShowArtikelRecordPosition();
    }
    // Written only when it differs, so that scrolling through articles already on the statistics
    // year changes nothing.
    const int year = StatistikJahr();
    if (FieldAsIntDef(&t, QStringLiteral("A_AktJahr"), 0) != year)
        SetFieldOnScroll(t, QStringLiteral("A_AktJahr"), year);
}

// The same number may stand once in every article list; a number is free in the list shown when no
// stored article of that list holds it (the article itself counts while it is stored under it).
void TabArtikelA_ArtNoChange(TDataModule1& dm, Field& sender)
{
    ArtikelPersonalState& state = ArtikelPersonalStateOf(dm);
    // Numbers brought by an import are not checked here and do not replace the remembered one.
    if (state.artNoRunning || dm.ImportModeFlag)
        return;
    RuleFlagScope running(state.artNoRunning);
    const QString artNo = sender.asString();
    // An empty number is refused in the same way as a taken one.
    if (artNo.isEmpty()
        || StoredRowExists(QStringLiteral("Artikel.DB"),
            {QStringLiteral("A_ArtNo"), QStringLiteral("A_ObjID")}, {artNo, dm.ArtikelListObjID})) {
        // artNoRunning is still set here, so putting the old number back does not run this check
        // again. The exception comes last, when the field is already restored.
        EnsureEditState(dm.TabArtikel);
        dm.TabArtikel->fieldByName(QStringLiteral("A_ArtNo"))->setAsString(dm.OldArtikelArtNo);
        throw EDatabaseError(QStringLiteral("Die eingegebene Nummmer ist bereits vergeben!"));
    }
    // Later refusals fall back to this number: after A100 is changed to A200, a refused A300
    // returns to A200.
    dm.OldArtikelArtNo = artNo;
}

// Bound to the validation, so that a refused cost type does not stay in the record.
void TabArtikelA_KostartChange(TDataModule1& dm, Field& sender)
{
    // 0 or null means no cost type, which is allowed.
    const int kostart = FieldAsIntDef(&sender, 0);
    if (kostart == 0)
        return;
    {
        // The inner block ends the table scope before the message box waits for the user.
        ScopedTableOpen open(dm.TabKostart);
        if (dm.LocateKostart(kostart))
            return;
    }
    ShowErrorBox(QStringLiteral("Sie müssen eine gültige Kostenart eingeben!\r"
                                "Auswahl mit Doppelclick oder \"ALT+W\".\r"
                                "Abbrechen mit \"ESC\"."));
    throw EAbort();
}

void TabArtikelPostError(TDataModule1& dm, Table& t, const EDatabaseError& error, TDataAction&)
{
    // Any refusal but a taken number is reported as it is; the number stays as typed.
    if (!IsNumberTaken(error))
        return;
    {
        // Without the flag the restored number would go through the duplicate check, which can
        // throw an error of its own. The block releases the flag before the final throw.
        RuleFlagScope running(ArtikelPersonalStateOf(dm).artNoRunning);
        EnsureEditState(&t);
        t.fieldByName(QStringLiteral("A_ArtNo"))->setAsString(dm.OldArtikelArtNo);
    }
    // The original error code is passed on, so that code further up can still tell the cause.
    throw EDatabaseError(PostErrorText, error.code());
}

// ---- Staff ----

void TabPersonalNewRecord(TDataModule1& dm, Table& t)
{
    if (!CheckCreateRight(kFunctionPersonal))
        throw EAbort();
    NewRecordScope scope(dm);
    SetNextFreeID(t, QStringLiteral("P_ID"));
    // GetNextPersonalNr proposes the number only outside an import, so an imported row still has
    // P_Nr unset at this point.
    if (!dm.ImportModeFlag) // an import brings its own number
        t.fieldByName(QStringLiteral("P_Nr"))->setAsInteger(GetNextPersonalNr());
}

// Remembers the number that a refused post puts back, then brings the hourly rates of the record
// just reached up to date.
void TabPersonalAfterScroll(TDataModule1& dm, Table& t)
{
    dm.OldPersonalNr = FieldAsIntDef(&t, QStringLiteral("P_Nr"), 0);
    CalcPersonalKostensaetze(dm);
}

// A staff number of 0 or null counts as missing and stops the post before the row is stored.
void TabPersonalBeforePost(Table& t)
{
    if (FieldAsIntDef(&t, QStringLiteral("P_Nr"), 0) != 0)
        return;
    ShowErrorBox(NumberTakenText);
    throw EAbort();
}

void TabPersonalPostError(TDataModule1& dm, Table& t, const EDatabaseError& error, TDataAction&)
{
    if (!IsNumberTaken(error))
        return;
    EnsureEditState(&t);
    // P_Nr has no change check in this unit, so the old number can be written back without a
    // running flag.
    t.fieldByName(QStringLiteral("P_Nr"))->setAsInteger(dm.OldPersonalNr);
    throw EDatabaseError(PostErrorText, error.code());
}

// The tours keep running without the person; the staff member's register rows go with them. Both,
// and the staff row itself, are one transaction.
void TabPersonalBeforeDelete(TDataModule1& dm, Table& t)
{
    const int nr = FieldAsIntDef(&t, QStringLiteral("P_Nr"), 0);
    const int id = FieldAsIntDef(&t, QStringLiteral("P_ID"), 0);
    // The delete itself writes 0 into TO_Person of the tours it releases. A record numbered 0 must
    // not match those tours, hence the test.
    const int tours
        = nr != 0 ? CascadeCount(QStringLiteral("Touren.DB"), QStringLiteral("TO_Person"), nr) : 0;
    // The question comes before the cascade begins, so no transaction is open while the user
    // decides.
    if (tours > 0 && !AskYesNo(DeleteQuestion))
        throw EAbort();
    BeginMasterCascade(dm, t);
    RunInMasterCascade(dm, t, [&] {
        if (tours > 0) {
            CascadeProgress progress(QStringLiteral("Lösche Einträge"));
            CascadeReplace(QStringLiteral("Touren.DB"), QStringLiteral("TO_Person"), nr, 0);
        }
        // Register rows refer to the staff member by P_ID, while the tours refer to P_Nr.
        CascadeDelete(QStringLiteral("PersDV.DB"), QStringLiteral("OD_PersID"), id);
    });
}

void TabPersonalAfterDelete(TDataModule1& dm, Table& t)
{
    // The cascade is finished first, so that the refresh shows the final state of both tables.
    FinishMasterCascade(dm, t);
    RefreshIfActive(dm.TabTour);
    RefreshIfActive(dm.TabPersDV);
}

} // namespace

// One set of hooks for the whole program, created on first use.
ArtikelPersonalUiHooks& ArtikelPersonalUi()
{
    static ArtikelPersonalUiHooks hooks;
    return hooks;
}

// Example: 20.00 + 30.00 + 15.00 writes 65.00. Rows with a missing part depend on the default that
// Float gives for it.
void CalcPersonalEinstandspreis(TDataModule1& dm)
{
    SetPersonalMoney(dm, &ArtikelPersonalState::einstandRunning, "P_Einstandspreis", [](const Table* t) {
        return Float(t, "P_Gemeinkosten") + Float(t, "P_LNebenkosten") + Float(t, "P_Bruttolohn");
    });
}

// With P_Selbstkostenpreis 20.00 and a typed P_Gewinnaufschlag of 5.00 this writes 25.00. That
// change starts CalcPersonalGewinnaufschlag, which writes 25.00 - 20.00 = 5.00 and would start
// this method again; lohnVkRunning ends the loop here.
void CalcPersonalLohnVkPreis(TDataModule1& dm)
{
    SetPersonalMoney(dm, &ArtikelPersonalState::lohnVkRunning, "P_LohnVkPreis",
        [](const Table* t) { return Float(t, "P_Selbstkostenpreis") + Float(t, "P_Gewinnaufschlag"); });
}

// The reverse of CalcPersonalLohnVkPreis: a typed P_LohnVkPreis of 30.00 over a
// P_Selbstkostenpreis of 20.00 gives 10.00.
void CalcPersonalGewinnaufschlag(TDataModule1& dm)
{
    SetPersonalMoney(dm, &ArtikelPersonalState::gewinnRunning, "P_Gewinnaufschlag",
        [](const Table* t) { return Float(t, "P_LohnVkPreis") - Float(t, "P_Selbstkostenpreis"); });
}

void CalcPersonalKostensaetze(TDataModule1& dm)
{
    Table* t = dm.TabPersonal;
    Table* firma = dm.TabFirmen;
    if (!t->isActive() || !firma->isActive() || firma->isEmpty())
        return;
    const double hours = FieldAsFloatDef(firma, QStringLiteral("F_StundenproJahr"), 0);
    // Without yearly hours there is nothing to divide by, and the stored rates stay as they are.
    if (hours == 0)
        return;
    // Example: yearly costs of 36000 over 1800 hours give 20.00 per hour. Rounding before the
    // comparison keeps the result comparable with the stored money field.
    const double overhead = RoundMoney(Float(firma, "F_Gemeinkosten") / hours);
    const double extras = RoundMoney((Float(firma, "F_Lohnkosten") + Float(firma, "F_LNebenkosten")) / hours);
    // Both rates are written together as soon as one of them is out of date.
    auto write = [&](Table& staff) {
        if (MoneyDiffers(Float(&staff, "P_Gemeinkosten"), overhead)
            || MoneyDiffers(Float(&staff, "P_LNebenkosten"), extras)) {
            SetMoney(staff, "P_Gemeinkosten", overhead);
            SetMoney(staff, "P_LNebenkosten", extras);
        }
        // Called explicitly because the two rate fields have no change handler here, and even when
        // both were current, since P_Einstandspreis itself may be out of date. It works on
        // dm.TabPersonal, so write must be given that table.
        CalcPersonalEinstandspreis(dm);
    };
    // The values join the edit in progress and are stored or dropped with it.
    if (t->state() == dsEdit || t->state() == dsInsert) {
        write(*t);
        return;
    }
    // Only shown: written and stored at once when something is out of date, never left in edit state.
    if (t->isEmpty() || FieldAsIntDef(t, QStringLiteral("P_Nr"), 0) == 0)
        return;
    // Must stay the same sum as in CalcPersonalEinstandspreis. If the two differed, the test below
    // would find the record out of date on every scroll and write it again.
    const double price = overhead + extras + Float(t, "P_Bruttolohn");
    if (!MoneyDiffers(Float(t, "P_Gemeinkosten"), overhead)
        && !MoneyDiffers(Float(t, "P_LNebenkosten"), extras)
        && !MoneyDiffers(Float(t, "P_Einstandspreis"), price))
        return;
    WriteOnScroll(*t, write);
}

void InstallArtikelPersonalRules(TDataModule1& dm)
{
    TDataModule1* m = &dm;

    Table* artikel = dm.TabArtikel;
    ChainHandler(artikel->onNewRecord, [m](Table& t) { TabArtikelNewRecord(*m, t); });
    ChainHandler(artikel->afterScroll, [m](Table& t) { TabArtikelAfterScroll(*m, t); });
    ChainHandler(artikel->onPostError, [m](Table& t, const EDatabaseError& e, TDataAction& action) {
        TabArtikelPostError(*m, t, e, action);
    });
    // The number is checked on change, because its handler restores the old value itself. The cost
    // type is checked on validation, because its handler only refuses.
    dm.WhenFieldsReady(artikel, [m](Table& t) {
        ChainHandler(t.fieldByName(QStringLiteral("A_ArtNo"))->onChange,
            [m](Field& f) { TabArtikelA_ArtNoChange(*m, f); });
        ChainHandler(t.fieldByName(QStringLiteral("A_Kostart"))->onValidate,
            [m](Field& f) { TabArtikelA_KostartChange(*m, f); });
    });

    Table* personal = dm.TabPersonal;
    AttachMasterCascadeCleanup(dm, personal);
    // The rates are checked on opening too, not only when the user moves between records.
    ChainHandler(personal->afterOpen, [m](Table&) { CalcPersonalKostensaetze(*m); });
    ChainHandler(personal->afterScroll, [m](Table& t) { TabPersonalAfterScroll(*m, t); });
    ChainHandler(personal->onNewRecord, [m](Table& t) { TabPersonalNewRecord(*m, t); });
    ChainHandler(personal->beforePost, [](Table& t) { TabPersonalBeforePost(t); });
    ChainHandler(personal->onPostError, [m](Table& t, const EDatabaseError& e, TDataAction& action) {
        TabPersonalPostError(*m, t, e, action);
    });
    ChainHandler(personal->beforeDelete, [m](Table& t) { TabPersonalBeforeDelete(*m, t); });
    ChainHandler(personal->afterDelete, [m](Table& t) { TabPersonalAfterDelete(*m, t); });
    dm.WhenFieldsReady(personal, [m](Table& t) {
        ChainHandler(t.fieldByName(QStringLiteral("P_Bruttolohn"))->onChange,
            [m](Field&) { CalcPersonalEinstandspreis(*m); });
        for (const char* name : {"P_Selbstkostenpreis", "P_Gewinnaufschlag"})
            ChainHandler(t.fieldByName(QString::fromLatin1(name))->onChange,
                [m](Field&) { CalcPersonalLohnVkPreis(*m); });
        ChainHandler(t.fieldByName(QStringLiteral("P_LohnVkPreis"))->onChange,
            [m](Field&) { CalcPersonalGewinnaufschlag(*m); });
    });
}
