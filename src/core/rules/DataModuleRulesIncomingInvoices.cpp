/*
 * Connects change, post and delete events of the incoming-invoice header and its lines to the
 * calculations and bookings they need. Typed amounts and dates go through change rules that derive
 * the dependent fields in the same record, and an article number pulls the article's data into the
 * line. Posting a line first snapshots its booking fields, then opens the cascade, books, and ends
 * in either the after-post or the post-error handler. The snapshot and the recursion flag live in
 * one state object per data module, so these handlers depend on running in that order.
 */
#include "core/rules/DataModuleRulesIncomingInvoices.h"

#include "core/base/Common.h"
#include "core/base/Money.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/MasterDataLookups.h"
#include "core/data/RowValues.h"
#include "core/documents/DMFaktura.h"
#include "core/documents/DataToolERLine.h"
#include "core/rules/DataModuleRules.h"
#include "core/rules/DataModuleRulesFlagScope.h"
#include "core/rules/DataModuleRulesStoredRows.h"
#include "core/rules/RulesCascade.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"

#include <QDate>
#include <QVariant>

#include <array>

// One set of hooks for the whole program, created at the first call. The reference is writable, so
// a hook assigned later is seen by handlers that were attached earlier.
IncomingInvoiceUiHooks& IncomingInvoiceUi()
{
    static IncomingInvoiceUiHooks hooks;
    return hooks;
}

namespace
{

using RowValue::Clear;
using RowValue::Float;
using RowValue::Int;
using RowValue::SetFloat;
using RowValue::SetInt;
using RowValue::SetMoney;
using RowValue::SetStr;
using RowValue::Str;

// The fields BookERLine writes into the line: restored when the post fails, so that the next
// attempt books again what the rolled-back one had booked.
constexpr std::array<const char*, 11> kBookedFields{"S_KostID", "S_FremdID", "S_OldObjID", "S_OldMatID",
    "S_OldFremdID", "S_OldMenge", "S_OldBestKopfID", "S_OldBestSatzID", "S_OldNetto", "S_OldArtNo",
    "S_OldMwstKz"};

// Kept by the data module between events: the before-post handler fills the snapshot, and the
// after-post or post-error handler uses it up.
struct IncomingInvoiceState {
    bool lineCalcRunning = false; // the net-amount rule writes the line's own amounts
    // Position i belongs to kBookedFields[i]. Saving and restoring walk both arrays with the same
    // index, so the order of names may change but not between the two.
    std::array<QVariant, kBookedFields.size()> booked;
    // True from the snapshot until the post succeeds or the values are put back. It keeps an old
    // snapshot from being written into another line.
    bool bookedSaved = false;
};

Field* F(Table& t, const char* name)
{
    return t.fieldByName(QString::fromLatin1(name));
}

// ---- Header ----

void TabERKopfNewRecord(TDataModule1& dm, Table& t)
{
    // The change rules below return while NewRecordFlag is set, so filling a new record does not
    // start them.
    NewRecordScope scope(dm);
    SetNextFreeID(t, QStringLiteral("R_ID"));
}

// The tax stays as entered and the net amount gives way: gross 119 with tax 19 gives net 100.
void TabERKopfR_BruttoChange(TDataModule1& dm, Table& t)
{
    if (dm.NewRecordFlag)
        return;
    EnsureEditState(&t);
    SetMoney(t, "R_Netto", Float(t, "R_Brutto") - Float(t, "R_Mwst"));
}

// Adds the two tax amounts and then takes the sum off the gross: 19 and 7 give R_Mwst 26, and a
// gross of 226 leaves a net of 200. R_Mwst has to be written first because the next line reads it
// back. No change rule is attached to R_Mwst here, so the net is calculated in this place too.
void TabERKopfR_Mwst1_2Change(TDataModule1& dm, Table& t)
{
    if (dm.NewRecordFlag)
        return;
    EnsureEditState(&t);
    SetMoney(t, "R_Mwst", Float(t, "R_Mwst1") + Float(t, "R_Mwst2"));
    SetMoney(t, "R_Netto", Float(t, "R_Brutto") - Float(t, "R_Mwst"));
}

// Serves both the payment days and the print date, since either one moves the due date. A print
// date on the 10th with 14 days gives the 24th; empty days count as 0, which makes the print date
// itself the due date.
void TabERKopfR_ZahlBedNettoTageChange(TDataModule1& dm, Table& t)
{
    if (dm.NewRecordFlag)
        return;
    EnsureEditState(&t);
    const Field* datum = F(t, "R_DatumDruck");
    // Without a print date there is nothing to count from, so an earlier due date is removed
    // instead of being left standing.
    if (datum->isNull()) {
        Clear(t, "R_FaelligDatum");
        return;
    }
    F(t, "R_FaelligDatum")
        ->setAsDate(datum->asDate().addDays(FieldAsIntDef(&t, QStringLiteral("R_ZahlBedNettoTage"), 0)));
}

// ---- Lines ----

void TabERSatzNewRecord(TDataModule1& dm, Table& t)
{
    // Needed here above all for S_ArtNo, S_Netto and S_OldNetto: their change rules would
    // otherwise clear or recalculate a line that is only half filled.
    NewRecordScope scope(dm);
    SetNextFreeID(t, QStringLiteral("S_ID"));
    SetInt(t, "S_ObjID", 0);
    Clear(t, "S_ArtNo");
    SetInt(t, "S_MatID", 0);
    SetFloat(t, "S_EPreis", 0);
    SetFloat(t, "S_Netto", 0);
    // A quantity of 1 makes the first typed net amount the unit price as well.
    SetFloat(t, "S_Menge", 1);
    Clear(t, "S_MengBez");
    SetFloat(t, "S_Brutto", 0);
    SetInt(t, "S_MwstKz", DefaultMwstKz);
    SetFloat(t, "S_Mwst", GetDefaultMwstSatz());
    SetFloat(t, "S_MwstBetrag", 0);
    SetInt(t, "S_KostID", 0);
    SetInt(t, "S_FremdID", 0);
    SetInt(t, "S_KostArt", 0);
    SetInt(t, "S_Origin", 9);
    // The S_Old fields describe what has been booked for the line; a new line starts with no
    // object, article, quantity or amount there.
    SetInt(t, "S_OldObjID", 0);
    Clear(t, "S_OldArtNo");
    SetInt(t, "S_OldMatID", 0);
    SetFloat(t, "S_OldMenge", 0);
    SetFloat(t, "S_OldNetto", 0);
    SetInt(t, "S_OldMwstKz", DefaultMwstKz);
}

// The unit price follows the typed net amount; the line is then calculated as any other.
void TabERSatzChange(TDataModule1& dm, Table& t)
{
    IncomingInvoiceState& st = dm.ruleState<IncomingInvoiceState>();
    // The second condition ends the recursion: amounts written during the calculation below can
    // fire this rule again.
    if (dm.NewRecordFlag || st.lineCalcRunning)
        return;
    RuleRunning running(st.lineCalcRunning);
    EnsureEditState(&t);
    const double menge = Float(t, "S_Menge");
    const double netto = Float(t, "S_Netto");
    // Net 50 for a quantity of 4 gives a unit price of 12.5. With quantity 0 the net amount itself
    // becomes the price, which avoids the division by zero.
    SetFloat(t, "S_EPreis", menge != 0 ? netto / menge : netto);
    CalcDocLine(t, *dm.TabERKopf);
}

// The article of the line's object list (0: the general list) with that number.
bool FindArtikel(Table& art, int objId, const QString& artNo)
{
    // Number and object must both match. On success the caller's table is left open on the found
    // row, and the caller reads the article's fields from it.
    if (!OpenFirstStoredRow(art, {QStringLiteral("A_ArtNo"), QStringLiteral("A_ObjID")}, {artNo, objId}))
        return false;
    return true;
}

// The supplier's own number of the article; "" when the supplier or its article is unknown.
QString LiefArtNo(int lieferantNr, const QString& artNo)
{
    // Two steps, because the supplier's articles are filed under the supplier's K_ID while the
    // invoice carries the supplier's number.
    const QVariant lieferantId = StoredValue(
        QStringLiteral("Liefrnt.db"), QStringLiteral("K_Nr"), lieferantNr, QStringLiteral("K_ID"));
    if (lieferantId.isNull())
        return QString();
    Table liefArt(kTuloDB, QStringLiteral("Liefart.db"));
    if (!OpenFirstStoredRow(
            liefArt, {QStringLiteral("A_LieferantID"), QStringLiteral("A_ArtNo")}, {lieferantId, artNo}))
        return QString();
    return FieldAsStrDef(&liefArt, QStringLiteral("A_LiefArtNo"), QString());
}

// Takes over the article's data when its number is entered. An empty number removes texts,
// supplier number and article id but leaves quantity, amounts and cost type alone.
void TabERSatzS_ArtNoChange(TDataModule1& dm, Table& t)
{
    if (dm.NewRecordFlag)
        return;
    const QString artNo = FieldAsStrDef(&t, QStringLiteral("S_ArtNo"), QString());
    if (artNo.isEmpty()) {
        Clear(t, "S_Kurztext");
        Clear(t, "S_Text");
        Clear(t, "S_LiefArtNr");
        SetInt(t, "S_MatID", 0);
        return;
    }
    Table art(kTuloDB, QStringLiteral("Artikel.DB"));
    // The search runs before any field is written, so an unknown number leaves the other fields of
    // the line untouched. EAbort ends the input without a second message, the box having told the
    // user already.
    if (!FindArtikel(art, FieldAsIntDef(&t, QStringLiteral("S_ObjID"), 0), artNo)) {
        ShowErrorBox(QStringLiteral("Artikelnummer nicht gefunden!"));
        throw EAbort();
    }
    // In an incoming invoice the header's R_KundenNr holds the supplier's number.
    F(t, "S_LiefArtNr")
        ->setAsString(LiefArtNo(FieldAsIntDef(dm.TabERKopf, QStringLiteral("R_KundenNr"), 0), artNo));
    SetInt(t, "S_MatID", Int(art, "A_ID"));
    SetInt(t, "S_KostArt", Int(art, "A_Kostart"));
    // This write fires TabERSatzS_KurztextChange, which copies the short text into an empty
    // S_Text. The article's description is written afterwards and replaces that copy.
    SetStr(t, "S_Kurztext", Str(art, "A_Bezeich1"));
    SetStr(t, "S_Text", Str(art, "A_Beschreibung"));
    SetInt(t, "S_MwstKz", Int(art, "A_Mwst", DefaultMwstKz));
}

// Fills the long text only while it is empty, so a text the user has written survives a later
// change of the short text.
void TabERSatzS_KurztextChange(Table& t)
{
    if (FieldAsStrDef(&t, QStringLiteral("S_Text"), QString()).isEmpty())
        SetStr(t, "S_Text", Str(t, "S_Kurztext"));
}

// Has to run before BookERLine, which overwrites these fields. The values are held as QVariant
// because the fields differ in type.
void SaveBookedFields(IncomingInvoiceState& st, const Table& t)
{
    for (size_t i = 0; i < kBookedFields.size(); ++i)
        st.booked[i] = t.fieldByName(QString::fromLatin1(kBookedFields[i]))->value();
    st.bookedSaved = true;
}

// Puts the snapshot back after a failed post: an S_OldNetto that was 100 before the attempt is 100
// again. Without a snapshot, or when the line is no longer being edited or inserted, it does
// nothing, so a second call for the same failure does no harm.
void RestoreBookedFields(TDataModule1& dm, Table& t)
{
    IncomingInvoiceState& st = dm.ruleState<IncomingInvoiceState>();
    if (!st.bookedSaved || (t.state() != dsEdit && t.state() != dsInsert))
        return;
    st.bookedSaved = false;
    // S_OldNetto has a change rule that recalculates the line; the flag keeps it quiet while the
    // old values go back in.
    RuleRunning running(st.lineCalcRunning);
    for (size_t i = 0; i < kBookedFields.size(); ++i)
        t.fieldByName(QString::fromLatin1(kBookedFields[i]))->setValue(st.booked[i]);
}

// The order is fixed: snapshot, then transaction, then bookings. The bookings are made before the
// line itself is stored, so the fields they set are saved together with it.
void TabERSatzBeforePost(TDataModule1& dm, Table& t)
{
    SaveBookedFields(dm.ruleState<IncomingInvoiceState>(), t);
    BeginMasterCascade(dm, t);
    try {
        RunInMasterCascade(dm, t, [&] { BookERLine(dm, false); });
    } catch (...) {
        // The error is passed on after the fields are back, so the user can correct the line and
        // post it again.
        RestoreBookedFields(dm, t);
        throw;
    }
}

// A new line whose id another line took meanwhile gets a fresh id and is posted again; the
// bookings made for it stand (the retry runs inside the same transaction). A post that finally
// fails rolls the bookings back and leaves the line as it was before them. A lock or any other
// error is reported as it is.
void TabERSatzPostError(TDataModule1& dm, Table& t, const EDatabaseError& error, TDataAction& action)
{
    if (t.state() == dsInsert && error.code() == DbErrorCode::KeyViolation) {
        SetNextFreeID(t, QStringLiteral("S_ID"));
        // The snapshot is kept for the retry, so a failure of the second attempt can still restore
        // the fields.
        action = daRetry;
        return;
    }
    RestoreBookedFields(dm, t);
    RollbackMasterCascade(dm, t);
}

// Each way out of the transaction has its handler: a successful post or delete finishes it, while
// a post error, a cancel or a delete error rolls it back. A new exit would need one too, or the
// transaction would stay open.
void AttachLineBookings(TDataModule1& dm)
{
    TDataModule1* m = &dm;
    Table* lines = dm.TabERSatz;
    ChainHandler(lines->beforePost, [m](Table& t) { TabERSatzBeforePost(*m, t); });
    ChainHandler(lines->afterPost, [m](Table& t) {
        // The booked values are now the stored ones; a later restore would bring back outdated
        // ones.
        m->ruleState<IncomingInvoiceState>().bookedSaved = false;
        FinishMasterCascade(*m, t);
    });
    ChainHandler(lines->onPostError, [m](Table& t, const EDatabaseError& e, TDataAction& action) {
        TabERSatzPostError(*m, t, e, action);
    });
    ChainHandler(lines->afterCancel, [m](Table& t) { RollbackMasterCascade(*m, t); });
    // The bookings are undone before the delete, while the line's fields can still be read.
    ChainHandler(lines->beforeDelete, [m](Table& t) {
        BeginMasterCascade(*m, t);
        RunInMasterCascade(*m, t, [m] { BookERLine(*m, true); });
    });
    ChainHandler(lines->afterDelete, [m](Table& t) { FinishMasterCascade(*m, t); });
    ChainHandler(lines->onDeleteError,
        [m](Table& t, const EDatabaseError&, TDataAction&) { RollbackMasterCascade(*m, t); });
}

// The header's delete takes its lines one by one through the line component, so each line's
// delete booking runs; header, lines and bookings go in one transaction.
void AttachHeaderDelete(TDataModule1& dm)
{
    TDataModule1* m = &dm;
    Table* header = dm.TabERKopf;
    ChainHandler(header->beforeDelete, [m](Table& t) {
        BeginMasterCascade(*m, t);
        RunInMasterCascade(*m, t, [m] {
            Table& lines = *m->TabERSatz;
            ScopedTableOpen open(&lines);
            // Starts again from the first row after each delete. The loop empties whatever
            // TabERSatz shows, so it relies on that table being limited to the lines of this
            // header.
            while (!lines.isEmpty()) {
                lines.first();
                lines.deleteRecord();
            }
        });
    });
    ChainHandler(header->afterDelete, [m](Table& t) { FinishMasterCascade(*m, t); });
    AttachMasterCascadeCleanup(dm, header);
}

} // namespace

void InstallIncomingInvoiceRules(TDataModule1& dm)
{
    TDataModule1* m = &dm;
    Table* header = dm.TabERKopf;
    ChainHandler(header->onNewRecord, [m](Table& t) { TabERKopfNewRecord(*m, t); });
    ChainHandler(header->afterScroll, [](Table&) {
        if (IncomingInvoiceUi().ShowRechEinRecordCount.isSet())
            IncomingInvoiceUi().ShowRechEinRecordCount();
    });
    AttachHeaderDelete(dm);
    // The field handlers are attached through this callback because they need the field objects,
    // which may not exist yet at installation.
    dm.WhenFieldsReady(header, [m](Table& t) {
        ChainHandler(
            F(t, "R_Brutto")->onChange, [m](Field& f) { TabERKopfR_BruttoChange(*m, *f.dataSet()); });
        for (const char* name : {"R_Mwst1", "R_Mwst2"})
            ChainHandler(F(t, name)->onChange, [m](Field& f) { TabERKopfR_Mwst1_2Change(*m, *f.dataSet()); });
        for (const char* name : {"R_ZahlBedNettoTage", "R_DatumDruck"})
            ChainHandler(
                F(t, name)->onChange, [m](Field& f) { TabERKopfR_ZahlBedNettoTageChange(*m, *f.dataSet()); });
    });

    Table* lines = dm.TabERSatz;
    ChainHandler(lines->onNewRecord, [m](Table& t) { TabERSatzNewRecord(*m, t); });
    AttachLineBookings(dm);
    dm.WhenFieldsReady(lines, [m](Table& t) {
        // A write to S_OldNetto recalculates the line just as a typed S_Netto does.
        for (const char* name : {"S_Netto", "S_OldNetto"})
            ChainHandler(F(t, name)->onChange, [m](Field& f) { TabERSatzChange(*m, *f.dataSet()); });
        ChainHandler(F(t, "S_ArtNo")->onChange, [m](Field& f) { TabERSatzS_ArtNoChange(*m, *f.dataSet()); });
        ChainHandler(F(t, "S_Kurztext")->onChange, [](Field& f) { TabERSatzS_KurztextChange(*f.dataSet()); });
    });
}
