/*
 * Books invoices and takes them back, so that turnover, revenue sums and delivery-note links
 * follow the stored header. BookRechnung runs through BookUnbookedHeader, which checks the stored
 * row under its lock, and BookHeaderOnce, which holds the transaction and restores the cursor on
 * errors. DeleteRechnung goes the other way: reread, take back, then delete. Both reach
 * BookRechnungUmsatz, which tests the booked bit in the header, so that bit has to be set before
 * booking and still be there when taking back.
 */
#include "core/documents/DataToolRechBooking.h"

#include "core/base/Money.h"
#include "core/base/PackedDate.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/EditStoredRow.h"
#include "core/data/RowValues.h"
#include "core/documents/BookedTurnover.h"
#include "core/documents/BuchungFlags.h"
#include "core/documents/DataToolKosten.h"
#include "core/documents/DataToolUmsatz.h"
#include "core/documents/Nummern.h"
#include "core/rules/DataModuleRulesFurther.h"
#include "core/rules/DataModuleRulesStoredRows.h"
#include "platform/db/store/Session.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"

#include <QDate>
#include <QList>

namespace
{

using RowValue::Float;
using RowValue::Int;

// The delivery notes billed by the invoice carry its number and date, or lose the link.
void BookLieferscheinLinks(const Table& header, bool reverse)
{
    // The ids are gathered before anything is written, because taking back sets R_Buchung to 0,
    // one of the two values the rows are selected by. In a delivery note that field holds the R_ID
    // of the invoice.
    QList<int> ids;
    {
        Table linked(kTuloDB, QStringLiteral("LSkopf.DB"));
        if (!OpenStoredRows(linked, {QStringLiteral("R_ObjektNr"), QStringLiteral("R_Buchung")},
                {Int(header, "R_ObjektNr"), Int(header, "R_ID")}))
            return;
        for (linked.first(); !linked.eof(); linked.next())
            ids << Int(linked, "R_ID");
    }
    if (ids.isEmpty())
        return;
    const QString nr = FieldAsStrDef(&header, QStringLiteral("R_Nr"), QString());
    const QVariant datum = header.fieldByName(QStringLiteral("R_DatumDruck"))->value();
    Table notes(kTuloDB, QStringLiteral("LSkopf.DB"));
    notes.open();
    for (int id : ids) {
        if (!notes.locate(QStringLiteral("R_ID"), id))
            continue;
        notes.edit();
        if (reverse) {
            notes.fieldByName(QStringLiteral("R_Buchung"))->setAsInteger(0);
            notes.fieldByName(QStringLiteral("R_RechNr"))->clear();
            notes.fieldByName(QStringLiteral("R_BuchDat"))->clear();
        } else {
            // R_Buchung already points to the invoice here, so only the number and date are filled
            // in.
            notes.fieldByName(QStringLiteral("R_RechNr"))->setAsString(nr);
            notes.fieldByName(QStringLiteral("R_BuchDat"))->setValue(datum);
        }
        notes.post();
    }
}

void BookTurnover(TDataModule1& dm, const Table& header, bool reverse)
{
    BookDocumentTurnover(dm, header, QStringLiteral("Rechsatz.db"),
        BookedTurnoverDate(header, "R_DatumDruck"), reverse ? -1.0 : 1.0);
}

} // namespace

void BookDocumentTurnover(
    TDataModule1& dm, const Table& header, const QString& linesTable, TDateTime date, double sign)
{
    BookCustomerTurnover(header, date, sign);
    BookDocumentLinesTurnover(dm, header, linesTable, date, sign);
}

void WatchRechnungTurnover(TDataModule1& dm)
{
    BookedTurnoverKind kind;
    kind.linesTable = QStringLiteral("Rechsatz.db");
    kind.headerFields = {QStringLiteral("R_KundenNr"), QStringLiteral("R_Netto"), QStringLiteral("R_Brutto")};
    // Must book the same customer part as BookDocumentTurnover, or a watched change would take
    // back something other than what was booked.
    kind.headerPart = [](TDataModule1&, const Table& header, TDateTime date, bool takeBack) {
        BookCustomerTurnover(header, date, takeBack ? -1.0 : 1.0);
    };
    WatchBookedTurnover(dm, QStringLiteral("Rechkopf.DB"), std::move(kind));
}

bool DeleteRechnung(TDataModule1& dm, Table& header)
{
    header.checkBrowseMode();
    Transaction tx(Session::instance().database(kTuloDB));
    // Decided on the row as stored now: another workstation may have deleted or moved it, or
    // holds it (the engine's error), since this cursor read it.
    if (!RereadHeader(header))
        return false;
    // The booking is taken back while the row still exists, as its object, amounts and date are
    // read from it.
    BookRechnungUmsatz(dm, header, true);
    UnbookBeforeDelete(header);
    header.deleteRecord();
    tx.commit();
    return true;
}

void BookRechnungUmsatz(TDataModule1& dm, Table& header, bool reverse)
{
    Transaction tx(Session::instance().database(kTuloDB));
    const bool booked = (Int(header, "R_Buchung") & BuchungGebucht) != 0;
    if (booked || reverse)
        BookLieferscheinLinks(header, reverse);
    if (booked)
        BookTurnover(dm, header, reverse);
    tx.commit();
}

bool BookRechnung(TDataModule1& dm, Table& header)
{
    return BookUnbookedHeader(header, [&] {
        const TPackedDate datum
            = DateToPacked(FieldAsDateDef(&header, QStringLiteral("R_DatumDruck"), NoDate));
        const int jahr = PackedYear(datum);
        const int monat = PackedMonth(datum);
        // Drawn inside the transaction and only after the stored row proved unbooked, so an
        // invoice already booked uses up no number.
        const int nr = NextFreeDocNumber(NrKindRechnung, jahr, monat);
        header.fieldByName(QStringLiteral("R_Nr"))
            ->setAsString(FormatDocNumberOrDraft(NrKindRechnung, nr, jahr, monat, false));
        header.fieldByName(QStringLiteral("R_Buchung"))->setAsInteger(BuchungGebucht);
        header.fieldByName(QStringLiteral("R_Drucke"))->setAsInteger(0);
        // Posted before the turnover is booked: BookRechnungUmsatz tests R_Buchung and copies the
        // new R_Nr into the delivery notes.
        header.post();
        BookRechnungUmsatz(dm, header, false);
    });
}

bool BookUnbookedHeader(Table& header, const std::function<void()>& book)
{
    header.checkBrowseMode();
    bool booked = false;
    BookHeaderOnce(header, [&] {
        // Decided on the row as stored now, under its lock: another workstation may have booked
        // the document since this cursor read it.
        header.edit();
        if ((Int(header, "R_Buchung") & BuchungGebucht) != 0) {
            header.cancel();
            return;
        }
        book();
        booked = true;
    });
    return booked;
}

bool RereadHeader(Table& header)
{
    if (!EditStoredRow(header))
        return false;
    // The edit serves just to fetch the row as stored; cancelling it leaves the cursor on that row
    // without a change.
    header.cancel();
    return true;
}

void BookHeaderOnce(Table& header, const std::function<void()>& book)
{
    try {
        // Declared inside the try block so that it is gone, and its uncommitted writes with it,
        // before the catch block runs. The refresh there then shows the row as it was before the
        // booking.
        Transaction tx(Session::instance().database(kTuloDB));
        book();
        tx.commit();
    } catch (...) {
        if (header.state() == dsEdit || header.state() == dsInsert)
            header.cancel();
        if (header.state() == dsBrowse)
            header.refresh();
        throw;
    }
}
