/*
 * Books an incoming-invoice line by comparing what it says now with what was last booked for it.
 * Lines without an article number get a cost row and, for an object, a bought-in service; article
 * lines move stock and the delivered quantity of a purchase order. Changes are booked by taking
 * back the old state in full and then entering the new one. The line's old-state fields are
 * rewritten last and are the basis of the next booking, so they must match what was really booked.
 * Helpers open their own table objects, and the stock and order bookings run in transactions.
 */
#include "core/documents/DataToolERLine.h"

#include "core/base/Common.h"
#include "core/base/Money.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/MasterDataLookups.h"
#include "core/data/RowValues.h"
#include "core/documents/DataToolKosten.h"
#include "core/rules/DataModuleRulesStoredRows.h"
#include "platform/db/store/Session.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"

#include <QDate>
#include <QString>

#include <algorithm>
#include <cmath>

namespace
{

using RowValue::Float;
using RowValue::Int;
using RowValue::SetFloat;
using RowValue::SetInt;
using RowValue::Str;
using RowValue::Today;

bool MoneyDiffers(double a, double b)
{
    // Amounts are rounded first, and the limit of half a cent keeps binary noise from counting as
    // a change: 19.99 and 19.990000001 are equal.
    return std::abs(RoundMoney(a) - RoundMoney(b)) >= 0.005;
}

bool QuantityDiffers(double a, double b)
{
    // Quantities are not rounded, so 1.5 and 1.501 differ; the tolerance only absorbs
    // floating-point noise.
    return std::abs(a - b) > 1e-9;
}

// The article data a stock booking needs once the row is closed. An objId of 0 means the main
// store, any other value an object's own article.
struct ArtikelInfo {
    QString artNo;
    int objId = 0;
    int kostart = 0;
};

// Leaves info untouched when it returns false, so a caller that reuses the struct must test the
// result.
bool ReadArtikel(int artikelId, ArtikelInfo& info)
{
    Table art(kTuloDB, QStringLiteral("Artikel.DB"));
    if (artikelId == 0 || !OpenFirstStoredRow(art, {QStringLiteral("A_ID")}, {artikelId}))
        return false;
    info.artNo = Str(art, "A_ArtNo");
    info.objId = Int(art, "A_ObjID");
    info.kostart = Int(art, "A_Kostart");
    return true;
}

bool KeepsStock(const Table& art)
{
    // An article whose flag has no value counts as keeping stock.
    return FieldAsBoolDef(&art, QStringLiteral("A_Bestandsfuehrung"), true);
}

// The stock fields of an article: quantity, value and the average purchase price.
void WriteStock(Table& art, double menge, double wert)
{
    art.edit();
    SetFloat(art, "A_Lagermenge", menge);
    art.fieldByName(QStringLiteral("A_Lagerwert"))->setAsCurrency(RoundMoney(wert));
    // The average price is value over quantity: 10 pieces worth 25.00 give 2.50. At quantity 0
    // there is nothing to divide by, and the last price stays.
    if (menge != 0)
        art.fieldByName(QStringLiteral("A_EkPreis"))->setAsCurrency(RoundMoney(wert / menge));
    art.post();
}

// A_Bestellt of the article changes by delta, not below 0.
void AddBestellt(int artikelId, double delta)
{
    Table art(kTuloDB, QStringLiteral("Artikel.DB"));
    if (artikelId == 0 || !OpenFirstStoredRow(art, {QStringLiteral("A_ID")}, {artikelId}))
        return;
    art.edit();
    // More may be delivered than was ordered: 3 on order less a delivery of 5 ends at 0, not -2.
    SetFloat(art, "A_Bestellt", std::max(0.0, Float(art, "A_Bestellt") + delta));
    art.post();
}

// The purchase-order line of the order, its object row and the article on order. The new side
// takes the article of the line's first object row when the object has none of its own.
void BookBestellLink(int kopfId, int satzId, int objektId, double menge, bool giveBack)
{
    if (kopfId == 0 || !StoredRowExists(QStringLiteral("bestkopf.db"), {QStringLiteral("R_ID")}, {kopfId}))
        return;
    // A new delivery of 5 adds 5 to the order line and its object row and takes 5 off the
    // article's quantity on order; giving back reverses all three signs.
    const double sign = giveBack ? -1.0 : 1.0;
    Table satz(kTuloDB, QStringLiteral("bestsatz.db"));
    // The line must also belong to the given order, so a line id paired with another order's id
    // books nothing.
    if (!OpenFirstStoredRow(satz, {QStringLiteral("S_ID"), QStringLiteral("S_Ref")}, {satzId, kopfId}))
        return;
    satz.edit();
    SetFloat(satz, "S_LieferMenge", Float(satz, "S_LieferMenge") + sign * menge);
    satz.post();

    Table objekt(kTuloDB, QStringLiteral("BestObj.DB"));
    int artikelId = 0;
    if (OpenFirstStoredRow(
            objekt, {QStringLiteral("BO_Ref"), QStringLiteral("BO_ObjID")}, {satzId, objektId})) {
        objekt.edit();
        SetFloat(objekt, "BO_Liefermenge", Float(objekt, "BO_Liefermenge") + sign * menge);
        objekt.post();
        artikelId = Int(objekt, "BO_ArtID");
    } else if (giveBack) {
        return;
    } else {
        Table first(kTuloDB, QStringLiteral("BestObj.DB"));
        if (!OpenFirstStoredRow(first, {QStringLiteral("BO_Ref")}, {satzId}))
            return;
        artikelId = Int(first, "BO_ArtID");
    }
    AddBestellt(artikelId, -sign * menge);
}

// What the line says now and what was booked for it last.
struct ERLineState {
    int objId = 0, matId = 0, fremdId = 0, kostId = 0, kostArt = 0, bestKopf = 0, bestSatz = 0;
    QString artNo;
    double menge = 0, netto = 0;
    int oldObjId = 0, oldMatId = 0, oldFremdId = 0, oldBestKopf = 0, oldBestSatz = 0;
    QString oldArtNo;
    double oldMenge = 0, oldNetto = 0;
};

// Takes a snapshot. BookERLine changes S_FremdID and S_KostID while it works, and its later
// decisions still need the values from before.
ERLineState ReadERLine(const Table& line)
{
    ERLineState s;
    s.objId = Int(line, "S_ObjID");
    s.matId = Int(line, "S_MatID");
    s.fremdId = Int(line, "S_FremdID");
    s.kostId = Int(line, "S_KostID");
    s.kostArt = Int(line, "S_KostArt");
    s.bestKopf = Int(line, "S_BestKopfID");
    s.bestSatz = Int(line, "S_BestSatzID");
    s.artNo = Str(line, "S_ArtNo");
    s.menge = Float(line, "S_Menge");
    s.netto = Float(line, "S_Netto");
    s.oldObjId = Int(line, "S_OldObjID");
    s.oldMatId = Int(line, "S_OldMatID");
    s.oldFremdId = Int(line, "S_OldFremdID");
    s.oldBestKopf = Int(line, "S_OldBestKopfID");
    s.oldBestSatz = Int(line, "S_OldBestSatzID");
    s.oldArtNo = Str(line, "S_OldArtNo");
    s.oldMenge = Float(line, "S_OldMenge");
    s.oldNetto = Float(line, "S_OldNetto");
    return s;
}

} // namespace

// The quantity and amount are changed in place: what is left in them afterwards was not booked. A
// missing article leaves both as they were, so the caller can tell that nothing happened.
void BookObjektArtikelStock(TDataModule1& dm, int artikelId, double& menge, double& betrag)
{
    Table art(kTuloDB, QStringLiteral("Artikel.DB"));
    if (artikelId == 0 || !OpenFirstStoredRow(art, {QStringLiteral("A_ID")}, {artikelId}))
        return;
    const QString artNo = Str(art, "A_ArtNo");
    const int objId = Int(art, "A_ObjID");
    const int kostart = Int(art, "A_Kostart");
    double s = Float(art, "A_Lagermenge");
    double w = Float(art, "A_Lagerwert");
    Transaction tx(art.database());
    // An intake is always booked in full, a withdrawal only when the stock covers it. With 10
    // pieces worth 50.00, a movement of -4 and -20.00 leaves 6 worth 30.00 and no rest.
    if (menge >= 0 || s + menge >= 0) {
        BookKosten(dm, artNo, artikelId, objId, Today(), menge, betrag, kostart, false);
        s += menge;
        w += betrag;
        menge = 0;
        betrag = 0;
    } else {
        // Only what the object has goes out here; the shortfall is left for the main store.
        BookKosten(dm, artNo, artikelId, objId, Today(), -s, -w, kostart, false);
        // With 3 pieces worth 15.00, a movement of -5 and -25.00 books -3 and -15.00 and leaves -2
        // and -10.00. The rest must be worked out before s and w are set to 0.
        menge += s;
        betrag += w;
        s = 0;
        w = 0;
    }
    // The cost row is booked in either case; only the stock fields depend on the flag.
    if (KeepsStock(art))
        WriteStock(art, s, w);
    tx.commit();
}

// The amount comes before the quantity here, the reverse of BookObjektArtikelStock. Both are
// doubles, so the compiler does not notice a swap. The main store has no lower limit: a withdrawal
// can take its stock below 0.
void BookArtikelStock(TDataModule1& dm, const QString& artNo, double betrag, double menge, int kostart)
{
    Table art(kTuloDB, QStringLiteral("Artikel.DB"));
    if (artNo.isEmpty()
        || !OpenFirstStoredRow(art, {QStringLiteral("A_ArtNo"), QStringLiteral("A_ObjID")}, {artNo, 0}))
        return;
    const int artikelId = Int(art, "A_ID");
    Transaction tx(art.database());
    BookKosten(dm, artNo, artikelId, 0, Today(), menge, betrag, kostart, false);
    if (KeepsStock(art))
        WriteStock(art, Float(art, "A_Lagermenge") + menge, Float(art, "A_Lagerwert") + betrag);
    tx.commit();
}

// The article ids come old before new, but amounts and quantities come new before old; calls must
// keep to this order.
void BookERLineStock(TDataModule1& dm, int oldArtikelId, int newArtikelId, double newBetrag, double oldBetrag,
    double newMenge, double oldMenge)
{
    Transaction tx(Session::instance().database(kTuloDB));
    ArtikelInfo info;
    // An old quantity of 0 means that no stock was booked, so there is nothing to give back,
    // whatever the amount.
    if (oldArtikelId != 0 && oldMenge != 0 && ReadArtikel(oldArtikelId, info)) {
        double menge = -oldMenge;
        double betrag = -oldBetrag;
        if (info.objId != 0)
            BookObjektArtikelStock(dm, oldArtikelId, menge, betrag);
        // For a main-store article this is the whole old booking, for an object's article only the
        // shortfall that BookObjektArtikelStock left.
        if (menge != 0 || betrag != 0)
            BookArtikelStock(dm, info.artNo, betrag, menge, info.kostart);
    }
    if (newArtikelId != 0 && newMenge != 0 && ReadArtikel(newArtikelId, info)) {
        if (info.objId != 0) {
            // Copies are needed because BookObjektArtikelStock writes the rest back through its
            // references.
            double menge = newMenge;
            double betrag = newBetrag;
            BookObjektArtikelStock(dm, newArtikelId, menge, betrag);
        } else {
            BookArtikelStock(dm, info.artNo, newBetrag, newMenge, info.kostart);
        }
    }
    tx.commit();
}

bool DeleteFremdLeistung(int fremdLeistId)
{
    if (fremdLeistId == 0)
        return true;
    Table rows(kTuloDB, QStringLiteral("FremdLst.db"));
    if (!OpenFirstStoredRow(rows, {QStringLiteral("S_ID")}, {fremdLeistId}))
        return true;
    // A billed service stays, and false tells BookERLine to refuse the change.
    if (Int(rows, "S_Gebucht") != 0)
        return false;
    rows.deleteRecord();
    return true;
}

int SaveERLineAsFremdLeistung(TDataModule1& dm, int fremdLeistId)
{
    const Table& line = *dm.TabERSatz;
    if (IsPersonalKostart(Int(line, "S_KostArt")))
        return 0;
    Table rows(kTuloDB, QStringLiteral("FremdLst.db"));
    rows.open();
    // An id whose row is gone leads to a new row with a new id, so the caller has to store the
    // returned value.
    if (fremdLeistId == 0 || !rows.locate(QStringLiteral("S_ID"), fremdLeistId)) {
        rows.append();
        SetNextFreeID(rows, QStringLiteral("S_ID"));
        SetInt(rows, "S_Gebucht", 0);
    } else {
        rows.edit();
    }
    try {
        const QList<Field*>& fields = rows.fields();
        // Fields are matched by name, but the first column is left out by its position, so the
        // column order of FremdLst.db matters here.
        for (int i = 1; i < fields.size(); ++i) {
            Field* target = fields[i];
            if (target->fieldKind() != fkData)
                continue;
            const Field* source = line.findField(target->fieldName());
            if (source && source->fieldKind() == fkData && !source->isNull())
                target->setValue(source->value());
        }
        // The invoice number comes from the invoice header and is set after the copy, so it
        // replaces any value taken from the line.
        rows.fieldByName(QStringLiteral("R_Nr"))->setAsString(Str(*dm.TabERKopf, "R_Nr"));
        rows.post();
    } catch (...) {
        rows.cancel();
        throw;
    }
    return Int(rows, "S_ID");
}

void BookBestellLiefermenge(int oldBestKopfId, int newBestKopfId, int oldBestSatzId, int newBestSatzId,
    int oldObjektId, int newObjektId, double oldMenge, double newMenge)
{
    Transaction tx(Session::instance().database(kTuloDB));
    // Giving back must come first because the quantity on order stops at 0. With 2 on order and a
    // delivery corrected from 5 to 6, this order gives 2 + 5 - 6 = 1; the reverse would stop at 0
    // and end at 5.
    BookBestellLink(oldBestKopfId, oldBestSatzId, oldObjektId, oldMenge, true);
    BookBestellLink(newBestKopfId, newBestSatzId, newObjektId, newMenge, false);
    tx.commit();
}

// Works in four steps: remove the old service and cost row, write new ones for a line without
// article number, move stock and order quantities, then record the new state. A refusal comes
// before any booking has been made.
void BookERLine(TDataModule1& dm, bool deleting)
{
    Table& line = *dm.TabERSatz;
    const TDateTime datum = FieldAsDateDef(dm.TabERKopf, QStringLiteral("R_DatumErstell"), NoDate);
    const ERLineState s = ReadERLine(line);

    // A line that stops being a bought-in service (now an article line, without object, or of a
    // personnel cost type) takes its bought-in service with it, so it cannot be billed twice.
    const bool keepsFremd = !deleting && s.artNo.isEmpty() && s.objId != 0 && !IsPersonalKostart(s.kostArt);
    int fremdToUpdate = s.oldFremdId;
    // Holds for a line last booked without an article number, and for one that still has a service
    // from then.
    if (s.oldArtNo.isEmpty() || s.oldFremdId != 0) {
        if (deleting || s.fremdId != s.oldFremdId || !keepsFremd) {
            if (!DeleteFremdLeistung(s.oldFremdId)) {
                ShowErrorBox(QStringLiteral("Dieser Datensatz wurde bereits in Rechnung gestellt und\rkann "
                                            "daher nicht verändert werden!"));
                throw EAbort();
            }
            // The old row is gone, so SaveERLineAsFremdLeistung has to create a new one.
            fremdToUpdate = 0;
            if (!deleting && s.fremdId == s.oldFremdId && s.fremdId != 0)
                SetInt(line, "S_FremdID", 0);
        }
        // The cost row is not updated in place: it is cancelled here and, for a line without
        // article number, booked again below.
        CancelKosten(dm, s.kostId);
        if (!deleting)
            SetInt(line, "S_KostID", 0);
    }

    if (s.artNo.isEmpty() && !deleting) {
        if (s.objId != 0)
            SetInt(line, "S_FremdID", SaveERLineAsFremdLeistung(dm, fremdToUpdate));
        SetInt(line, "S_KostID",
            BookKosten(dm, QString(), 0, s.objId, datum, s.menge, s.netto, s.kostArt, true));
    }

    // A new article of 0 makes BookERLineStock give back the old booking and take nothing in.
    const int newMatId = deleting ? 0 : s.matId;
    // Posting a line again with only its text changed therefore moves no stock.
    if (newMatId != s.oldMatId || s.objId != s.oldObjId || QuantityDiffers(s.menge, s.oldMenge)
        || MoneyDiffers(s.netto, s.oldNetto)) {
        // If 5 pieces for 50.00 become 8 for 80.00, the old article gets -5 and -50.00 and the new
        // one +8 and +80.00. For the same article that is a net +3 and +30.00.
        BookERLineStock(dm, s.oldMatId, newMatId, s.netto, s.oldNetto, s.menge, s.oldMenge);
        if ((s.bestKopf != 0 || s.oldBestKopf != 0) && (s.bestSatz != 0 || s.oldBestSatz != 0))
            BookBestellLiefermenge(s.oldBestKopf, s.bestKopf, s.oldBestSatz, s.bestSatz, s.oldObjId, s.objId,
                s.oldMenge, deleting ? 0.0 : s.menge);
    }

    if (deleting)
        return;
    SetInt(line, "S_OldObjID", s.objId);
    SetInt(line, "S_OldMatID", s.matId);
    // Read from the line, not from the snapshot, because S_FremdID may have been set above.
    SetInt(line, "S_OldFremdID", Int(line, "S_FremdID"));
    SetFloat(line, "S_OldMenge", s.menge);
    SetInt(line, "S_OldBestKopfID", s.bestKopf);
    SetInt(line, "S_OldBestSatzID", s.bestSatz);
    line.fieldByName(QStringLiteral("S_OldNetto"))->setAsCurrency(s.netto);
    line.fieldByName(QStringLiteral("S_OldArtNo"))->setAsString(s.artNo);
    SetInt(line, "S_OldMwstKz", FieldAsIntDef(&line, QStringLiteral("S_MwstKz"), DefaultMwstKz));
}
