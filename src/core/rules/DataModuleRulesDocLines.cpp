// Rules of the lines of orders, delivery notes and invoices and the handlers all line tables
// share: new-line defaults and position numbers, recalculation on a change of quantity, price or
// VAT key, the limits against the source line, and the header totals and the stock bookings of
// invoice and delivery-note lines in one transaction with their line.
#include "core/rules/DataModuleRulesDocLines.h"

#include "core/base/Common.h"
#include "core/base/GermanFormat.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/MasterDataLookups.h"
#include "core/data/RowValues.h"
#include "core/documents/DMFaktura.h"
#include "core/documents/DMFakturaLineCopy.h"
#include "core/documents/PosNr.h"
#include "core/rules/DataModuleRules.h"
#include "core/rules/DocHeaderTotals.h"
#include "core/rules/DocLineRulesInternal.h"
#include "core/rules/StockBookings.h"
#include "platform/db/values/Field.h"

namespace
{

using RowValue::Clear;
using RowValue::SetFloat;
using RowValue::SetInt;

// With the counter starting at 0, LinePostError grants five retries, so one post makes at most six
// attempts before the key violation is shown.
constexpr int kMaxPostRetries = 5;

const QString kManuell = QStringLiteral("manuell");

void Focus(const Hook<void(const QString&)>& hook, const char* fieldComponent)
{
    // An unset hook is skipped, so the line rules also work when nobody has assigned an editor to
    // focus.
    if (hook.isSet())
        hook(QString::fromLatin1(fieldComponent));
}

// Amounts of a new line: one unit, no price, the default VAT key.
void SetNewLineAmounts(Table& t)
{
    SetFloat(t, "S_Menge", 1);
    // One unit at price 0 gives 0 for net, VAT and gross, so the new line is consistent without a
    // calculation.
    for (const char* name : {"S_EPreis", "S_Netto", "S_MwstBetrag", "S_Brutto"})
        SetFloat(t, name, 0);
    SetNewLineMwst(t);
}

// Snapshot of a new invoice, delivery-note or credit-note line: nothing booked yet.
void SetNewLineSnapshot(Table& t)
{
    // TabRechSatzMengeValidate measures the increase against S_OldMenge. With 0 here, the whole
    // quantity of a new line counts as increase.
    for (const char* name : {"S_OldQuelle", "S_OldMatID", "S_OldRefID"})
        SetInt(t, name, 0);
    SetFloat(t, "S_OldMenge", 0);
    SetInt(t, "S_OldPosTyp", PosTypManuell);
}

// ---- Invoice lines ----

void TabRechSatzNewRecord(TDataModule1& dm, Table& t)
{
    {
        NewRecordScope scope(dm);
        // Comes first because it throws EAbort when no position number is free; the remaining
        // defaults are then not filled in.
        SetNewLineIdAndPosNr(t);
        SetInt(t, "S_PosArt", PosArtNormal);
        SetInt(t, "S_PosTyp", PosTypManuell);
        SetInt(t, "S_Quelle", 0);
        t.fieldByName(QStringLiteral("S_QuellNr"))->setAsString(kManuell);
        for (const char* name : {"S_MengBez", "S_Text", "S_SrcNr"})
            Clear(t, name);
        SetNewLineAmounts(t);
        SetInt(t, "S_MatID", 0);
        SetInt(t, "S_RefID", 0);
        SetInt(t, "S_Origin", 14);
        SetInt(t, "S_ErloesKonto", 0);
        SetNewLineSnapshot(t);
    }
    Focus(DocLineUi().FocusRgEditField, "TabRechSatzS_Menge");
}

// A line taken from an order or delivery note may not bill more than the source still has open.
void TabRechSatzMengeValidate(TDataModule1& dm, Table& t)
{
    // Filling in the defaults assigns S_Menge too, and that must not run the check against the
    // source line.
    if (dm.NewRecordFlag)
        return;
    const int quelle = FieldAsIntDef(&t, QStringLiteral("S_Quelle"), 0);
    if (quelle != 2 && quelle != 4)
        return;
    // Only the increase over the old quantity is checked, because the old one is already taken
    // from the source. Going from 3 to 8 asks the source for 5 more.
    const double old = FieldAsFloatDef(&t, QStringLiteral("S_OldMenge"), 0);
    double increase = FieldAsFloatDef(&t, QStringLiteral("S_Menge"), 0) - old;
    // False means the source line covers the increase. Otherwise increase comes back as what is
    // still possible: old 3, new 10 and 4 still open turn 7 into 4, and the message names 3 + 4 =
    // 7 as the highest quantity.
    if (!LimitDeliverQuantity(quelle, increase, FieldAsIntDef(&t, QStringLiteral("S_RefID"), 0)))
        return;
    ShowErrorBox(QStringLiteral("Die berechnete Menge ist zu hoch\rEs können nur noch ")
        + FormatFloat(QStringLiteral("#,##0.00"), old + increase)
        + QStringLiteral(" Einheiten berechnet werden!"));
    // EAbort rejects the input without a second message, since the user has just seen the reason.
    throw EAbort();
}

void TabRechSatzChange(TDataModule1& dm)
{
    if (dm.NewRecordFlag)
        return;
    CalcDocLine(*dm.TabRechSatz, *dm.TabRechKopf);
}

void TabRechSatzBeforePost(TDataModule1& dm, Table& t)
{
    // The line is calculated once more before its stock is booked, so the stored amounts fit the
    // values being posted. Both steps run with the header already taken by RunLineChange.
    RunLineChange(dm, t, *dm.TabRechKopf, [&dm, &t] {
        CalcDocLine(t, *dm.TabRechKopf);
        BookRechSatzStock(dm, false);
    });
}

void TabRechSatzBeforeDelete(TDataModule1& dm, Table& t)
{
    // Booked before the delete, while the line's values can still be read. The flag true marks the
    // booking as that of a deletion.
    RunLineChange(dm, t, *dm.TabRechKopf, [&dm] { BookRechSatzStock(dm, true); });
}

// Serves afterPost and afterDelete alike and completes what RunLineChange began in the matching
// before handler. The focus moves only once totals and commit have gone through.
void TabRechSatzAfterPostDelete(TDataModule1& dm, Table& t)
{
    FinishLineChange(dm, t, *dm.TabRechKopf);
    Focus(DocLineUi().FocusRgEditField, "TabRechSatzS_Menge");
}

// ---- Order lines ----

void TabAuftSatzNewRecord(TDataModule1& dm, Table& t)
{
    {
        NewRecordScope scope(dm);
        SetNewLineIdAndPosNr(t);
        SetInt(t, "S_PosTyp", PosTypManuell);
        SetInt(t, "S_PosArt", PosArtNormal);
        for (const char* name : {"S_MengBez", "S_Text", "S_SrcNr", "S_Kurztext"})
            Clear(t, name);
        SetNewLineAmounts(t);
        SetFloat(t, "S_MengeGeliefert", 0);
        SetInt(t, "S_MatID", 0);
        SetInt(t, "S_Origin", 0);
        t.fieldByName(QStringLiteral("S_Calculated"))->setAsBoolean(false);
        SetInt(t, "S_AusfInterv", 0);
    }
    Focus(DocLineUi().FocusAuftEditField, "TabAuftSatzS_Menge");
}

// ---- Delivery-note lines ----

void TabLSSatzNewRecord(TDataModule1& dm, Table& t)
{
    NewRecordScope scope(dm);
    SetNewLineIdAndPosNr(t);
    SetInt(t, "S_PosTyp", PosTypManuell);
    SetInt(t, "S_PosArt", PosArtNormal);
    SetInt(t, "S_Quelle", 0);
    t.fieldByName(QStringLiteral("S_QuellNr"))->setAsString(kManuell);
    Clear(t, "S_MengBez");
    Clear(t, "S_SrcNr");
    SetNewLineAmounts(t);
    // On delivery-note lines this field holds the quantity already invoiced, the lower limit in
    // TabLSSatzMengeValidate.
    SetFloat(t, "S_MengeGeliefert", 0);
    SetInt(t, "S_MatID", 0);
    SetInt(t, "S_RefID", 0);
    SetInt(t, "S_Origin", 11);
    SetNewLineSnapshot(t);
}

// What has been invoiced from a delivery-note line stays on it.
void TabLSSatzMengeValidate(TDataModule1& dm, Table& t)
{
    if (dm.NewRecordFlag)
        return;
    const double geliefert = FieldAsFloatDef(&t, QStringLiteral("S_MengeGeliefert"), 0);
    // Equality is allowed: with 5 units invoiced, 5 passes and 4.99 is refused. An empty quantity
    // counts as 0.
    if (FieldAsFloatDef(&t, QStringLiteral("S_Menge"), 0) >= geliefert)
        return;
    ShowErrorBox(QStringLiteral("Die eingegebene Menge ist zu niedrig\rEs wurden bereits ")
        + FormatFloat(QStringLiteral("#,##0.00"), geliefert)
        + QStringLiteral(" Einheiten in Rechnung gestellt!"));
    throw EAbort();
}

void TabLSSatzChange(TDataModule1& dm)
{
    if (dm.NewRecordFlag)
        return;
    CalcDocLine(*dm.TabLSSatz, *dm.TabLSKopf);
}

void TabLSSatzBeforePost(TDataModule1& dm, Table& t)
{
    RunLineChange(dm, t, *dm.TabLSKopf, [&dm] { BookLSSatzStock(dm, false); });
}

// Only the part not yet invoiced goes back to stock: the invoices booked the rest.
void TabLSSatzBeforeDelete(TDataModule1& dm, Table& t)
{
    RunLineChange(dm, t, *dm.TabLSKopf, [&dm] { BookLSSatzStock(dm, true); });
}

void TabLSSatzAfterPostDelete(TDataModule1& dm, Table& t)
{
    FinishLineChange(dm, t, *dm.TabLSKopf);
    Focus(DocLineUi().FocusLSEditField, "TabLSSatzS_Menge");
}

// Binds the change handlers of quantity, price and VAT key (and the quantity check) of a line table.
void BindLineChange(TDataModule1& dm, Table* lines, const std::function<void(Table&)>& mengeCheck,
    const std::function<void()>& change)
{
    // The functions are captured by value because the callback may run after BindLineChange has
    // returned.
    dm.WhenFieldsReady(lines, [mengeCheck, change](Table& t) {
        // Validation comes before the change event, so a refused quantity never reaches the
        // calculation. Order lines pass an empty function and get no check.
        if (mengeCheck)
            ChainHandler(t.fieldByName(QStringLiteral("S_Menge"))->onValidate,
                [mengeCheck](Field& f) { mengeCheck(*f.dataSet()); });
        for (const char* name : {"S_Menge", "S_EPreis", "S_MwstKz"})
            ChainHandler(t.fieldByName(QString::fromLatin1(name))->onChange, [change](Field&) { change(); });
    });
}

void BindPosArtChange(TDataModule1& dm, Table* lines, Table* header)
{
    dm.WhenFieldsReady(lines, [header](Table& t) {
        ChainHandler(t.fieldByName(QStringLiteral("S_PosArt"))->onChange,
            [header](Field& f) { LinePosArtChange(*f.dataSet(), *header, f); });
    });
}

} // namespace

DocLineUiHooks& DocLineUi()
{
    // Created on the first call and shared by the whole program, so hooks assigned once apply to
    // every data module.
    static DocLineUiHooks hooks;
    return hooks;
}

DocLineState& DocLineStateOf(TDataModule1& dm)
{
    return dm.ruleState<DocLineState>();
}

// ---- Shared handlers ----

void CommonBeforeInsert(Table& lines)
{
    PreparePosNrInsert(lines);
}

// The unnamed flag tells display from editing; it is ignored, so the grid and the editor show the
// same text.
void CommonS_PosNrGetText(Field& sender, QString& text, bool)
{
    text = PosNrToText(sender.asInteger());
}

void CommonS_PosNrChange(Field& sender)
{
    NormalizePosNrField(sender);
}

void BindPosNrHandlers(TDataModule1& dm, Table* lines)
{
    // Must run before the record is inserted: SetNewLineIdAndPosNr later calls NextFreePosNr
    // without naming a table, so it relies on what was prepared here.
    ChainHandler(lines->beforeInsert, [](Table& t) { CommonBeforeInsert(t); });
    dm.WhenFieldsReady(lines, [](Table& t) {
        Field* posNr = t.fieldByName(QStringLiteral("S_PosNr"));
        // Assigned rather than chained, because exactly one handler supplies the text of the
        // field.
        posNr->onGetText
            = [](Field& f, QString& text, bool display) { CommonS_PosNrGetText(f, text, display); };
        ChainHandler(posNr->onChange, [](Field& f) { CommonS_PosNrChange(f); });
    });
}

void SetNewLineIdAndPosNr(Table& lines)
{
    SetNextFreeID(lines, QStringLiteral("S_ID"));
    const int posNr = NextFreePosNr();
    // A negative number means that no position is free. Without the abort the line would carry an
    // invalid number.
    if (posNr < 0) {
        ShowErrorBox(kNoFreePosNr);
        throw EAbort();
    }
    lines.fieldByName(QStringLiteral("S_PosNr"))->setAsInteger(posNr);
    RememberNewLinePosNr(lines, posNr);
}

void SetNewLineMwst(Table& lines)
{
    // Key and rate are stored side by side and must belong together, so both are set here.
    lines.fieldByName(QStringLiteral("S_MwstKz"))->setAsInteger(DefaultMwstKz);
    lines.fieldByName(QStringLiteral("S_Mwst"))->setAsFloat(GetDefaultMwstSatz());
}

// Another line took the new line's id meanwhile: a fresh id and another try. Any other refusal,
// and the refusal of an existing line (other rows refer to its id), reaches the user; so does a
// key that stays taken.
void LinePostError(TDataModule1& dm, Table& lines, const EDatabaseError& error, TDataAction& action)
{
    DocLineState& state = DocLineStateOf(dm);
    // Returning without touching action lets the error take its normal course. Only an insert may
    // get a new id.
    if (lines.state() != dsInsert || error.code() != DbErrorCode::KeyViolation
        || state.postRetries >= kMaxPostRetries)
        return;
    ++state.postRetries;
    // The new id must be set before the retry, or the same key would collide again.
    SetNextFreeID(lines, QStringLiteral("S_ID"));
    action = daRetry;
}

// On success the header stays taken until FinishLineChange runs after the post or delete. Every
// table using this function therefore needs both the before and the after handlers.
void RunLineChange(TDataModule1& dm, Table& lines, Table& header, const std::function<void()>& bookings)
{
    RunLineBookings(dm, lines, [&] {
        try {
            TakeHeaderForLine(dm, lines, header);
            bookings();
        } catch (...) {
            // Also reached when taking the header itself fails, so giving it back must cope with a
            // header that was not taken.
            GiveBackHeaderForLine(dm, lines, header);
            // Passed on so that RunLineBookings learns of the failure and the line is not written.
            throw;
        }
    });
}

void FinishLineChange(TDataModule1& dm, Table& lines, Table& header)
{
    // The totals are written before the commit, so line, stock and header totals take effect
    // together.
    FinishLineWithTotals(dm, lines, header);
    CommitLineBookings(dm, lines);
}

void LinePosArtChange(Table& lines, Table& header, const Field& sender)
{
    // Cleared first, so that the totals are formed without the old amounts of a line that no
    // longer has a price.
    ClearUnpricedLine(lines, sender.asInteger());
    CalcDocTotalsKeepLines(lines, header);
}

// Looks the number up and, if it is not found, reloads the lookup table once and tries again,
// which finds objects added since it was loaded. The result is 0 if the number is still unknown.
int ObjektIdByNrFresh(TDataModule1& dm, int objektNr)
{
    if (objektNr == 0)
        return 0;
    const int id = dm.GetObjektIdByNr(objektNr);
    // The reload is limited to an open table in browse state, so that it does not disturb a
    // pending edit.
    if (id != 0 || !dm.TabLUObjekt->isActive() || dm.TabLUObjekt->state() != dsBrowse)
        return id;
    dm.TabLUObjekt->refresh();
    return dm.GetObjektIdByNr(objektNr);
}

void InstallDocLineRules(TDataModule1& dm)
{
    // The handlers keep this pointer, so the data module must live as long as they can be called.
    TDataModule1* m = &dm;
    for (Table* lines : {dm.TabRechSatz, dm.TabAngSatz, dm.TabAuftSatz, dm.TabLSSatz}) {
        BindPosNrHandlers(dm, lines);
        // Each post starts with a fresh retry count; otherwise earlier collisions would use up the
        // retries of later lines.
        ChainHandler(lines->beforePost, [m](Table&) { DocLineStateOf(*m).postRetries = 0; });
        ChainHandler(lines->onPostError,
            [m](Table& t, const EDatabaseError& e, TDataAction& action) { LinePostError(*m, t, e, action); });
    }
    // These two tables get only part of the position-number handling: TabBestSatz the preparation
    // of an insert, TabOPSatz the display text.
    ChainHandler(dm.TabBestSatz->beforeInsert, [](Table& t) { CommonBeforeInsert(t); });
    dm.WhenFieldsReady(dm.TabOPSatz, [](Table& t) {
        t.fieldByName(QStringLiteral("S_PosNr"))->onGetText
            = [](Field& f, QString& text, bool display) { CommonS_PosNrGetText(f, text, display); };
    });

    Table* rech = dm.TabRechSatz;
    ChainHandler(rech->onNewRecord, [m](Table& t) { TabRechSatzNewRecord(*m, t); });
    BindLineChange(
        dm, rech, [m](Table& t) { TabRechSatzMengeValidate(*m, t); }, [m] { TabRechSatzChange(*m); });
    BindPosArtChange(dm, rech, dm.TabRechKopf);
    // The four handlers belong together: the before handlers take the header and book stock, the
    // after handlers write totals and commit.
    ChainHandler(rech->beforePost, [m](Table& t) { TabRechSatzBeforePost(*m, t); });
    ChainHandler(rech->beforeDelete, [m](Table& t) { TabRechSatzBeforeDelete(*m, t); });
    ChainHandler(rech->afterPost, [m](Table& t) { TabRechSatzAfterPostDelete(*m, t); });
    ChainHandler(rech->afterDelete, [m](Table& t) { TabRechSatzAfterPostDelete(*m, t); });

    Table* auft = dm.TabAuftSatz;
    ChainHandler(auft->onNewRecord, [m](Table& t) { TabAuftSatzNewRecord(*m, t); });
    BindLineChange(dm, auft, {}, [m] { CalcDocLine(*m->TabAuftSatz, *m->TabAuftKopf); });
    BindPosArtChange(dm, auft, dm.TabAuftKopf);
    // Order lines book no stock here, so they get the totals handlers instead of the RunLineChange
    // and FinishLineChange pair.
    AttachLineTotals(dm, auft, dm.TabAuftKopf);

    Table* ls = dm.TabLSSatz;
    ChainHandler(ls->onNewRecord, [m](Table& t) { TabLSSatzNewRecord(*m, t); });
    BindLineChange(
        dm, ls, [m](Table& t) { TabLSSatzMengeValidate(*m, t); }, [m] { TabLSSatzChange(*m); });
    BindPosArtChange(dm, ls, dm.TabLSKopf);
    ChainHandler(ls->beforePost, [m](Table& t) { TabLSSatzBeforePost(*m, t); });
    ChainHandler(ls->beforeDelete, [m](Table& t) { TabLSSatzBeforeDelete(*m, t); });
    ChainHandler(ls->afterPost, [m](Table& t) { TabLSSatzAfterPostDelete(*m, t); });
    ChainHandler(ls->afterDelete, [m](Table& t) { TabLSSatzAfterPostDelete(*m, t); });
    // Attached to just the two tables whose before handlers take the header through RunLineChange.
    AttachHeaderGiveBack(dm, rech, dm.TabRechKopf);
    AttachHeaderGiveBack(dm, ls, dm.TabLSKopf);

    InstallQuotationRules(dm);
    InstallDocHeaderRules(dm);
}
