/*
 * Keeps article stock, delivered quantities and the flags of bought-in services in step with
 * document lines. A booking compares a line's current values with its snapshot, takes the old
 * booking back, makes the new one and rewrites the snapshot. RunLineBookings puts that work into a
 * transaction and remembers the booking fields; CommitLineBookings ends it, and the handlers from
 * AttachLineBookingCleanup undo it on a cancel or refusal. The article helpers share the cursor
 * TabArtLU, and each look-up may move it, so a value needed later must be read before the next
 * one.
 */
#include "core/rules/StockBookings.h"

#include "core/base/Money.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "core/documents/DMFaktura.h"
#include "core/documents/DMFakturaLineCopy.h"
#include "core/documents/DataToolKosten.h"
#include "core/rules/DataModuleRules.h"
#include "core/rules/DataModuleRulesCosts.h"
#include "core/rules/DataModuleRulesStoredRows.h"
#include "core/rules/DocLineRulesInternal.h"
#include "core/rules/RulesCascade.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"

#include <QDate>
#include <QVariantList>

#include <unordered_map>

namespace
{

using RowValue::SetInt;
using RowValue::Today;

// What a line says now and what was booked for it last.
struct LineState {
    double q = 0; // S_Menge
    int m = 0; // S_MatID
    int t = PosTypManuell; // S_PosTyp
    int s = 0; // S_Quelle
    int r = 0; // S_RefID
    // The members ending in 0 come from the S_Old fields and describe the last booking.
    double q0 = 0;
    int m0 = 0;
    int t0 = PosTypManuell;
    int s0 = 0;
    int r0 = 0;
    // When filled, this article number is used for the stock transfer instead of the one looked up
    // by S_MatID.
    QString srcNr;
};

LineState ReadLine(const Table& line)
{
    // Empty fields read as 0 and the manual type, so a line without a snapshot has no article
    // booking to take back.
    LineState st;
    st.q = FieldAsFloatDef(&line, QStringLiteral("S_Menge"), 0);
    st.m = FieldAsIntDef(&line, QStringLiteral("S_MatID"), 0);
    st.t = FieldAsIntDef(&line, QStringLiteral("S_PosTyp"), PosTypManuell);
    st.s = FieldAsIntDef(&line, QStringLiteral("S_Quelle"), 0);
    st.r = FieldAsIntDef(&line, QStringLiteral("S_RefID"), 0);
    st.q0 = FieldAsFloatDef(&line, QStringLiteral("S_OldMenge"), 0);
    st.m0 = FieldAsIntDef(&line, QStringLiteral("S_OldMatID"), 0);
    st.t0 = FieldAsIntDef(&line, QStringLiteral("S_OldPosTyp"), PosTypManuell);
    st.s0 = FieldAsIntDef(&line, QStringLiteral("S_OldQuelle"), 0);
    st.r0 = FieldAsIntDef(&line, QStringLiteral("S_OldRefID"), 0);
    st.srcNr = FieldAsStrDef(&line, QStringLiteral("S_SrcNr"), QString());
    return st;
}

// Another record than the one booked: another id, or the same id of another kind (a service with
// the number of the article booked before is no article).
bool IdChanged(const LineState& st)
{
    return st.m != st.m0 || st.t != st.t0;
}

// The look-up cursors show rows other cursors added only after a refresh: a miss looks again.
bool LocateFresh(Table* table, const QString& keyFields, const QVariantList& values)
{
    if (!table->isActive())
        table->open();
    if (table->locate(keyFields, values))
        return true;
    // A cursor with an edit pending is not refreshed; the miss then stands.
    if (table->state() != dsBrowse)
        return false;
    table->refresh();
    return table->locate(keyFields, values);
}

bool LocateArtikel(TDataModule1& dm, int artikelId)
{
    return artikelId != 0 && LocateFresh(dm.TabArtLU, QStringLiteral("A_ID"), {artikelId});
}

int ArtikelIdByArtNo(TDataModule1& dm, int objId, const QString& artNo)
{
    // The same number can occur in several lists, so the object id is part of the key; object 0 is
    // the general list.
    if (artNo.isEmpty() || !LocateFresh(dm.TabArtLU, QStringLiteral("A_ArtNo;A_ObjID"), {artNo, objId}))
        return 0;
    return FieldAsIntDef(dm.TabArtLU, QStringLiteral("A_ID"), 0);
}

QString ArtikelArtNo(TDataModule1& dm, int artikelId)
{
    return LocateArtikel(dm, artikelId) ? FieldAsStrDef(dm.TabArtLU, QStringLiteral("A_ArtNo"), QString())
                                        : QString();
}

int ArtikelObjId(TDataModule1& dm, int artikelId)
{
    // 0 means the general list, but also an article that was not found.
    return LocateArtikel(dm, artikelId) ? FieldAsIntDef(dm.TabArtLU, QStringLiteral("A_ObjID"), 0) : 0;
}

double ArtikelLagermenge(TDataModule1& dm, int artikelId)
{
    return LocateArtikel(dm, artikelId) ? FieldAsFloatDef(dm.TabArtLU, QStringLiteral("A_Lagermenge"), 0)
                                        : 0.0;
}

int HeaderObjektId(TDataModule1& dm, const Table* header)
{
    return ObjektIdByNrFresh(dm, FieldAsIntDef(header, QStringLiteral("R_ObjektNr"), 0));
}

// The snapshot of what is booked now; a line only browsed is edited only when it changes.
void WriteSnapshot(Table& line, const LineState& st, int bookedMatId, bool withRefId)
{
    // bookedMatId can differ from st.m when the line was moved to the object's copy; the snapshot
    // must name the article really booked, or the next post would see a changed id.
    const bool same = st.q0 == st.q && st.m0 == bookedMatId && st.t0 == st.t && st.s0 == st.s
        && (!withRefId || st.r0 == st.r);
    const bool editing = line.state() == dsEdit || line.state() == dsInsert;
    if (same && !editing)
        return;
    EnsureEditState(&line);
    line.fieldByName(QStringLiteral("S_OldMenge"))->setAsFloat(st.q);
    SetInt(line, "S_OldMatID", bookedMatId);
    if (withRefId)
        SetInt(line, "S_OldRefID", st.r);
    SetInt(line, "S_OldPosTyp", st.t);
    SetInt(line, "S_OldQuelle", st.s);
}

enum class LineKind { Invoice, DeliveryNote };

// The source line a line took its quantity from: an order or delivery-note line, or a bought-in
// service record.
void BookSourceLine(TDataModule1& dm, LineKind kind, int typ, int quelle, int refId, double removed,
    double added, bool booked)
{
    if (refId == 0)
        return;
    // For these types source 2 points to an order line and source 4 to a delivery-note line, the
    // latter only from an invoice. Callers use one call to take the old quantity back and another
    // to add the new one.
    const bool goods = typ == PosTypArtikel || typ == PosTypTaetig || typ == PosTypManuell;
    if (goods) {
        if (quelle == 2)
            UpdateAuftMengeGeliefert(dm, refId, removed, added);
        else if (quelle == 4 && kind == LineKind::Invoice)
            UpdateLSMengeGeliefert(refId, removed, added);
    } else if (typ == PosTypFremdleistung) {
        if (quelle == 4 && kind == LineKind::Invoice)
            UpdateLSMengeGeliefert(refId, removed, added);
        else
            SetFremdLeistGebucht(dm, refId, booked);
    }
}

// Invoice and delivery-note lines: the article leaves the object's list, the source line follows.
void BookSalesLine(TDataModule1& dm, Table& line, LineKind kind, int objId, bool deleting)
{
    // Only this local copy is reduced below. With 10 booked and 4 invoiced, deleting the
    // delivery-note line returns 6 to stock and also takes 6 off the order line.
    LineState st = ReadLine(line);
    // A delivery-note line gives back only what has not been invoiced from it.
    if (kind == LineKind::DeliveryNote && deleting && st.t0 == PosTypArtikel)
        st.q0 -= FieldAsFloatDef(&line, QStringLiteral("S_MengeGeliefert"), 0);
    // An invoice line taken from a delivery note: the delivery note booked the article.
    const bool isInvoice = kind == LineKind::Invoice;

    // The old booking goes back before the new one is made, so the stock read further down already
    // contains it. Example for an object's article with stock 2, changed from 5 to 8: returning 5
    // gives 7, 1 is transferred, and issuing 8 leaves 0. A snapshot quantity of 0 has nothing to
    // give back.
    if (st.t0 == PosTypArtikel && !(isInvoice && st.s0 == 4)
        && (IdChanged(st) || deleting || (st.q != st.q0 && st.q0 != 0)))
        BookArtikelBestand(dm, st.m0, false, st.q0);

    int m = st.m;
    if (st.t == PosTypArtikel && !(isInvoice && st.s == 4) && !deleting
        && (IdChanged(st) || (st.q != st.q0 && st.q != 0))) {
        // Settled before the look-ups below move TabArtLU.
        const QString artNo = st.srcNr.isEmpty() ? ArtikelArtNo(dm, m) : st.srcNr;
        if (ArtikelObjId(dm, m) != 0) {
            const double stock = ArtikelLagermenge(dm, m);
            if (stock < st.q)
                TransferArtikelBestand(dm, artNo, 0, objId, st.q - stock);
        } else {
            // A general article is not issued directly when the object has, or can be given, a
            // copy of its own.
            int copy = ArtikelIdByArtNo(dm, objId, artNo);
            if (copy == 0)
                copy = CopyArtikelToObjekt(dm, m, objId);
            if (copy != 0) {
                // An invoice moves the full quantity, a delivery note only the shortfall: with 3
                // in the copy and 10 on the line, 10 or 7 are moved.
                if (kind == LineKind::Invoice) {
                    TransferArtikelBestand(dm, artNo, 0, objId, st.q);
                } else {
                    const double stock = ArtikelLagermenge(dm, copy);
                    if (stock < st.q)
                        TransferArtikelBestand(dm, artNo, 0, objId, st.q - stock);
                }
                // From here on the line belongs to the copy; S_MatID and the snapshot get the same
                // id, so the next post finds no change. Without a copy, m stays the line's own
                // article.
                m = copy;
                EnsureEditState(&line);
                SetInt(line, "S_MatID", copy);
            }
        }
        BookArtikelBestand(dm, m, false, -st.q);
    }

    // An unchanged source link books nothing (taking back and booking again would cancel out).
    const bool sourceUnchanged
        = !deleting && st.r == st.r0 && st.t == st.t0 && st.s == st.s0 && st.q == st.q0;
    // The old link is released before the new one is booked. SetFremdLeistGebucht refuses a record
    // that is still flagged, so a changed quantity on the same service would fail in the other
    // order.
    if (!sourceUnchanged) {
        BookSourceLine(dm, kind, st.t0, st.s0, st.r0, st.q0, 0, false);
        if (!deleting)
            BookSourceLine(dm, kind, st.t, st.s, st.r, 0, st.q, true);
    }

    if (!deleting)
        WriteSnapshot(line, st, m, true);
}

// Sets the article list filter back on every way out of the scope. The destructor swallows errors
// because an exception leaving it would end the program.
struct RestoreArtikelList {
    TDataModule1& dm;
    int objId;
    ~RestoreArtikelList()
    {
        try {
            dm.SetArtikelObjFilter(objId);
        } catch (...) {
            // The article window shows the list again on its next filter change.
        }
    }
};

// The booking fields of a line being posted as they were before its bookings: a post that is
// refused after the bookings (they are rolled back) must not leave a snapshot or a moved article
// in the record, or the next post would take them for booked.
const char* const kBookingFields[]
    = {"S_MatID", "S_OldMenge", "S_OldMatID", "S_OldRefID", "S_OldPosTyp", "S_OldQuelle"};

// State and row id identify the record the values were taken from; values runs parallel to
// kBookingFields.
struct LineMemo {
    bool active = false; // bookings made, not yet committed
    TDataSetState state = dsInactive;
    qint64 rowId = -1;
    QVariantList values;
};

// Keyed by the address of the line table, so each table has its own memo. An unordered_map keeps
// references to its elements valid when others are inserted, which lets RunLineBookings hold one
// while work runs.
struct LineMemos {
    std::unordered_map<const Table*, LineMemo> memos;
};

LineMemo& MemoOf(TDataModule1& dm, const Table& lines)
{
    return dm.ruleState<LineMemos>().memos[&lines];
}

bool Editing(const Table& lines)
{
    return lines.state() == dsEdit || lines.state() == dsInsert;
}

// Puts the booking fields back when the record is still the one whose bookings were undone.
void RestoreBookingFields(LineMemo& memo, Table& lines)
{
    if (!memo.active)
        return;
    // Cleared before the checks, so a memo is used once at most, even when it no longer fits the
    // record.
    memo.active = false;
    // After a move to another record, or a change from insert to edit, the old values would
    // overwrite fields they do not belong to.
    if (!Editing(lines) || lines.state() != memo.state || lines.rowId() != memo.rowId)
        return;
    for (int i = 0; i < memo.values.size(); ++i) {
        if (Field* f = lines.findField(QString::fromLatin1(kBookingFields[i])))
            f->setValue(memo.values.at(i));
    }
}

void RememberBookingFields(LineMemo& memo, const Table& lines)
{
    memo.active = true;
    memo.state = lines.state();
    memo.rowId = lines.rowId();
    memo.values.clear();
    for (const char* name : kBookingFields) {
        const Field* f = lines.findField(QString::fromLatin1(name));
        // A field the table lacks still takes a slot, otherwise the values after it would go into
        // the wrong fields.
        memo.values << (f ? f->value() : QVariant());
    }
}

} // namespace

// ---- The line's transaction ----

void RunLineBookings(TDataModule1& dm, Table& lines, const std::function<void()>& work)
{
    LineMemo& memo = MemoOf(dm, lines);
    // A refused post of this record left its bookings rolled back: start from what was booked.
    RestoreBookingFields(memo, lines);
    BeginMasterCascade(dm, lines);
    // Must come before work, which overwrites S_MatID and the snapshot. A line that is only
    // browsed has no pending fields to remember.
    if (Editing(lines))
        RememberBookingFields(memo, lines);
    try {
        RunInMasterCascade(dm, lines, work);
    } catch (...) {
        // The record may still be in edit; with the old fields back, its next post makes the
        // bookings again.
        RestoreBookingFields(memo, lines);
        throw;
    }
}

void CommitLineBookings(TDataModule1& dm, Table& lines)
{
    // The bookings now stand, so a later post must not put the earlier snapshot back.
    MemoOf(dm, lines).active = false;
    FinishMasterCascade(dm, lines);
}

void AttachLineBookingCleanup(TDataModule1& dm, Table* lines)
{
    // The handlers keep this pointer after the function returns, so the data module must still
    // exist whenever one of them fires.
    TDataModule1* m = &dm;
    ChainHandler(lines->afterCancel, [m](Table& t) {
        // The edit is gone by now, so the memo is only switched off and its values are not written
        // back.
        MemoOf(*m, t).active = false;
        RollbackMasterCascade(*m, t);
    });
    const auto refused = [m](Table& t, const EDatabaseError&, TDataAction& action) {
        // The post is about to be repeated and still needs its bookings and its transaction.
        if (action == daRetry)
            return;
        RollbackMasterCascade(*m, t);
        RestoreBookingFields(MemoOf(*m, t), t);
    };
    ChainHandler(lines->onPostError, refused);
    ChainHandler(lines->onDeleteError, refused);
}

// ---- Bookings of the current line ----

void BookRechSatzStock(TDataModule1& dm, bool deleting)
{
    BookSalesLine(dm, *dm.TabRechSatz, LineKind::Invoice, HeaderObjektId(dm, dm.TabRechKopf), deleting);
}

void BookAllRechSatzStock(TDataModule1& dm)
{
    Table& lines = *dm.TabRechSatz;
    // A pending edit is settled before the loop moves the cursor.
    lines.checkBrowseMode();
    if (lines.isEmpty())
        return;
    const TBookmark mark = lines.getBookmark();
    Transaction tx(lines.database());
    try {
        for (lines.first(); !lines.eof(); lines.next()) {
            BookRechSatzStock(dm, false);
            // BookSalesLine may have left the line in edit to store its snapshot or the copy's id;
            // that has to be finished before moving on.
            lines.checkBrowseMode();
        }
    } catch (...) {
        // The failed line's edit is dropped while the transaction object still exists; leaving
        // without commit then undoes the lines before it. The cursor is not moved back to the
        // bookmark in this case.
        if (lines.state() == dsEdit)
            lines.cancel();
        throw;
    }
    tx.commit();
    lines.gotoBookmark(mark);
}

void BookLSSatzStock(TDataModule1& dm, bool deleting)
{
    BookSalesLine(dm, *dm.TabLSSatz, LineKind::DeliveryNote, HeaderObjektId(dm, dm.TabLSKopf), deleting);
}

void BookGsSatzStock(TDataModule1& dm, bool deleting)
{
    // The signs are the reverse of a sales line: changing 5 to 3 books -5 and then +3, so stock
    // falls by 2. There is no source line here and no object copy, and S_OldRefID is left alone.
    Table& line = *dm.TabGsSatz;
    const LineState st = ReadLine(line);
    if (st.t0 == PosTypArtikel && (IdChanged(st) || (st.q != st.q0 && st.q0 != 0) || deleting))
        BookArtikelBestand(dm, st.m0, false, -st.q0);
    if (st.t == PosTypArtikel && !deleting && (IdChanged(st) || (st.q != st.q0 && st.q != 0)))
        BookArtikelBestand(dm, st.m, false, st.q);
    if (!deleting)
        WriteSnapshot(line, st, st.m, false);
}

// ---- Article and source-line operations ----

bool BookArtikelBestand(TDataModule1& dm, int artikelId, bool withCost, double menge)
{
    if (artikelId == 0 || menge == 0 || !LocateArtikel(dm, artikelId))
        return false;
    Table& art = *dm.TabArtLU;
    art.edit(); // reads the row as stored now
    const double ek = FieldAsFloatDef(&art, QStringLiteral("A_EkPreis"), 0);
    // Valued at the price just read from the row; an issue gives a negative value.
    const double value = menge * ek;
    // The totals count issues as positive: -4 pieces at 2.50 add 4 to the quantity and 10.00 to
    // the value. A return lowers both again.
    if (!withCost) {
        art.fieldByName(QStringLiteral("A_EinMengeTotal"))
            ->setAsFloat(FieldAsFloatDef(&art, QStringLiteral("A_EinMengeTotal"), 0) - menge);
        art.fieldByName(QStringLiteral("A_EinWertTotal"))
            ->setAsCurrency(RoundMoney(FieldAsFloatDef(&art, QStringLiteral("A_EinWertTotal"), 0) - value));
    }
    // An article with this flag empty counts as keeping stock.
    if (FieldAsBoolDef(&art, QStringLiteral("A_Bestandsfuehrung"), true)) {
        art.fieldByName(QStringLiteral("A_Lagermenge"))
            ->setAsFloat(FieldAsFloatDef(&art, QStringLiteral("A_Lagermenge"), 0) + menge);
        art.fieldByName(QStringLiteral("A_Lagerwert"))
            ->setAsCurrency(RoundMoney(FieldAsFloatDef(&art, QStringLiteral("A_Lagerwert"), 0) + value));
    }
    // Read before the post, so the cost bookings below do not depend on where the cursor stands.
    const int objId = FieldAsIntDef(&art, QStringLiteral("A_ObjID"), 0);
    const int kostart = FieldAsIntDef(&art, QStringLiteral("A_Kostart"), 0);
    const QString artNo = FieldAsStrDef(&art, QStringLiteral("A_ArtNo"), QString());
    art.post();
    if (withCost)
        BookKosten(dm, artNo, artikelId, objId, Today(), menge, value, kostart, false);
    else
        BookKostSum(dm, objId, kostart, Today(), 0, value, 0);
    return true;
}

void TransferArtikelBestand(TDataModule1& dm, const QString& artNo, int fromObjId, int toObjId, double menge)
{
    if (menge == 0 || fromObjId == toObjId)
        return;
    // Both articles are looked up before either is booked, so a missing partner leaves the stock
    // of both lists as it was.
    const int from = ArtikelIdByArtNo(dm, fromObjId, artNo);
    const int to = ArtikelIdByArtNo(dm, toObjId, artNo);
    if (from == 0 || to == 0)
        return;
    // Each side is valued at its own purchase price, so the two values can differ. The receipt is
    // skipped when the issue booked nothing.
    if (BookArtikelBestand(dm, from, true, -menge))
        BookArtikelBestand(dm, to, true, menge);
}

int CopyArtikelToObjekt(TDataModule1& dm, int artikelId, int objektId)
{
    if (artikelId == 0 || objektId == 0)
        return 0;
    // A separate table reads the source row, so it stays in place while the filter and cursor of
    // TabArtikel change.
    Table general(kTuloDB, QStringLiteral("Artikel.DB"));
    general.open();
    if (!general.locate(QStringLiteral("A_ID"), artikelId))
        return 0;
    const QString artNo = FieldAsStrDef(&general, QStringLiteral("A_ArtNo"), QString());

    // Must be created before the filter changes, since it captures the object id shown until now.
    RestoreArtikelList restore{dm, dm.ArtikelListObjID};
    dm.SetArtikelObjFilter(objektId);
    Table& art = *dm.TabArtikel;
    // An existing copy is reused as it is; neither its stock nor its other fields are touched.
    if (!art.locate(QStringLiteral("A_ArtNo"), artNo)) {
        art.append();
        const QList<Field*>& fields = art.fields();
        try {
            // Field 0 is not taken over from the general article, and calculated or look-up fields
            // are passed over.
            for (int i = 1; i < fields.size(); ++i) {
                Field* target = fields.at(i);
                if (target->fieldKind() != fkData)
                    continue;
                if (target->fieldName().compare(QLatin1String("A_ObjID"), Qt::CaseInsensitive) == 0) {
                    target->setAsInteger(objektId);
                    continue;
                }
                const Field* source = general.findField(target->fieldName());
                // An empty source field leaves the target as append set it up.
                if (source && !source->isNull())
                    target->setValue(source->value());
            }
        } catch (const EDatabaseError&) {
            // A value the article rules refuse ends the copy; what was copied stays.
        } catch (const EAbort&) {
        }
        // The loop has also copied the general article's quantities and totals. They are cleared
        // even when the copy ended early; stock arrives only through a later transfer.
        for (const char* name : {"A_Lagermenge", "A_Lagerwert", "A_IstBestand", "A_SollBestand",
                 "A_BestellBestand", "A_Vormerkung", "A_EinMengeTotal", "A_EinWertTotal"})
            art.fieldByName(QString::fromLatin1(name))->setAsFloat(0);
        art.post();
    }
    // The id is read before the restore object changes the filter, so it still comes from the
    // copy's row.
    return FieldAsIntDef(&art, QStringLiteral("A_ID"), 0);
}

void UpdateAuftMengeGeliefert(TDataModule1&, int auftSatzId, double removed, double added)
{
    // Equal quantities cancel out, so the row is not opened or locked for them.
    if (auftSatzId == 0 || removed == added)
        return;
    Table lines(kTuloDB, QStringLiteral("Auftsatz.DB"));
    if (!OpenStoredRows(lines, {QStringLiteral("S_ID")}, {auftSatzId}) || lines.isEmpty())
        return;
    lines.edit();
    Field* geliefert = lines.fieldByName(QStringLiteral("S_MengeGeliefert"));
    // With 10 delivered, taking back 4 gives 6; a following call that adds 6 gives 12.
    geliefert->setAsFloat(added + (FieldAsFloatDef(geliefert, 0) - removed));
    lines.post();
}

void SetFremdLeistGebucht(TDataModule1& dm, int fremdLeistId, bool booked)
{
    if (fremdLeistId == 0)
        return;
    Table* fremd = dm.TabFremdLeist;
    const bool wasOpen = fremd->isActive();
    if (!wasOpen && !OpenFremdLeist(dm))
        return;
    // A table opened here is closed on every exit, including the throw below; one that was already
    // open stays open.
    struct CloseAfter {
        TDataModule1& dm;
        bool close;
        ~CloseAfter()
        {
            if (close)
                CloseFremdLeist(dm);
        }
    } closeAfter{dm, !wasOpen};
    if (!LocateFresh(fremd, QStringLiteral("S_ID"), {fremdLeistId}))
        return;
    // Decided on the row as stored now, under its lock: another workstation may have billed the
    // service since it was picked.
    fremd->edit();
    if (booked && FieldAsIntDef(fremd, QStringLiteral("S_Gebucht"), 0) != 0) {
        // The edit is ended before the error leaves, so the row does not stay locked.
        fremd->cancel();
        throw EDatabaseError(QStringLiteral("Die Fremdleistung wurde bereits in eine Rechnung übernommen!"));
    }
    fremd->fieldByName(QStringLiteral("S_Gebucht"))->setAsInteger(booked ? 1 : 0);
    // The cost values are read before the post and come from the service record, not from the
    // document line.
    const int objId = FieldAsIntDef(fremd, QStringLiteral("S_ObjID"), 0);
    const int kostart = FieldAsIntDef(fremd, QStringLiteral("S_KostArt"), 0);
    const double netto = FieldAsFloatDef(fremd, QStringLiteral("S_Netto"), 0);
    fremd->post();
    // Flagging a service with a net of 80 books -80; releasing it books +80, each time under
    // today's date.
    BookKostSum(dm, objId, kostart, Today(), 0, booked ? -netto : netto, 0);
}
