/*
 * Books, takes back, deletes and archives credit notes so that turnover, the credited invoice's
 * open item and the customer's open amount change together. The booked bit in R_Buchung steers
 * this: BookGutschrift sets it and then books the turnover, DeleteGutschrift takes that turnover
 * back before the row goes. Both reach BookGsHeaderPart, as does the turnover kind which
 * OpenGsTables registers for stored rows. The invoice limit adds up gross amounts from the working
 * data and the archive. OpenGsTables and CloseGsTables must be called in pairs, because they share
 * a use count in the header table's tag.
 */
#include "accounts/credit/GutschriftRules.h"

#include "accounts/OpostenRules.h"
#include "core/base/Common.h"
#include "core/base/DateValue.h"
#include "core/base/Money.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "core/documents/BookedTurnover.h"
#include "core/documents/BuchungFlags.h"
#include "core/documents/DMFakturaRAListe.h"
#include "core/documents/DataToolKosten.h"
#include "core/documents/DataToolRechBooking.h"
#include "core/documents/DataToolUmsatz.h"
#include "core/documents/DsTools.h"
#include "core/documents/Nummern.h"
#include "core/rules/DataModuleRulesFurther.h"
#include "core/rules/DataModuleRulesStoredRows.h"
#include "platform/db/store/Session.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"

#include <QDate>
#include <QLocale>

#include <algorithm>

namespace
{

using RowValue::Float;
using RowValue::Int;
using RowValue::Str;

const QString kGsAblageDB = QStringLiteral("AblageDB");
const QString kGsHeaders = QStringLiteral("GSkopf.DB");
const QString kGsLines = QStringLiteral("GSSatz.DB");

// Sum of R_Brutto of the credit notes of a database on that invoice number (exact).
double GsGrossOnInvoice(const QString& database, const QString& rechNr, int exceptId, bool bookedOnly)
{
    Table notes(database, kGsHeaders);
    if (!OpenStoredRows(notes, {QStringLiteral("R_ANr")}, {rechNr}))
        return 0;
    double sum = 0;
    for (notes.first(); !notes.eof(); notes.next()) {
        // The number is compared again so that only exact matches count. An exceptId of 0 excludes
        // nothing.
        if (Str(notes, "R_ANr") != rechNr || (exceptId != 0 && Int(notes, "R_ID") == exceptId))
            continue;
        if (bookedOnly && !(Int(notes, "R_Buchung") & BuchungGebucht))
            continue;
        // Rounding at each step keeps binary fractions from piling up, since the sum is later
        // compared with the invoice to half a cent.
        sum = RoundMoney(sum + RoundMoney(Float(notes, "R_Brutto")));
    }
    return sum;
}

// The booking date of a credit note: the credited invoice's date, today when empty.
TDateTime GsBookingDate(const Table& header)
{
    return BookedTurnoverDate(header, "R_PlanDatum");
}

// The open item of the credited invoice settles the credit note as a payment, or loses it again.
void GsSettleOpenItem(const Table& header, TDateTime date, bool takeBack)
{
    // Without an invoice number, or without an open item of exactly that number, there is nothing
    // to settle and nothing to take back; both cases end quietly.
    const QString rechNr = Str(header, "R_ANr");
    if (rechNr.isEmpty())
        return;
    Table item(kTuloDB, QStringLiteral("OpKopf.DB"));
    if (!OpenFirstStoredRow(item, {QStringLiteral("R_Nr")}, {rechNr}) || Str(item, "R_Nr") != rechNr)
        return;
    // This text is the only link between the payment and its credit note. Taking back builds it
    // again from R_Nr and deletes the payments carrying it, so the number must still be the one
    // the note was booked with.
    const QString comment = GutschriftPaymentComment(Str(header, "R_Nr"));
    Table payments(kTuloDB, QStringLiteral("OPZahl.db"));
    if (takeBack) {
        if (!OpenStoredRows(payments, {QStringLiteral("OZ_RgNo")}, {rechNr}))
            return;
        // The cursor advances only when nothing was deleted. The loop counts on a deletion leaving
        // it on the following payment; calling next() in both cases would skip one.
        for (payments.first(); !payments.eof();) {
            if (Str(payments, "OZ_RgNo") == rechNr && Str(payments, "OZ_Comment") == comment)
                payments.deleteRecord();
            else
                payments.next();
        }
    } else {
        payments.open();
        payments.append();
        SetNextFreeID(payments, QStringLiteral("OZ_ID"));
        RowValue::SetStr(payments, "OZ_RgNo", rechNr);
        RowValue::SetDate(payments, "OZ_Datum", DateFromDateValue(date));
        RowValue::SetMoney(payments, "OZ_Betrag", Float(header, "R_Brutto"));
        RowValue::SetStr(payments, "OZ_Comment", comment);
        payments.post();
    }
    // Paid and open amount follow the payments; a settled item may become open again.
    const double paid = SumOPZahlungen(rechNr);
    // With an item of 119,00 and one credit payment of 19,00, paid is 19,00 and open 100,00. The
    // sum is read after the payment was posted or deleted, otherwise the item would keep the old
    // amounts.
    const double open = RoundMoney(Float(item, "R_Brutto") - paid);
    item.edit();
    RowValue::SetMoney(item, "O_ZahlSumme", paid);
    RowValue::SetMoney(item, "O_OffenSumme", open);
    RowValue::Set(item, "O_Erledigt", open < kOpenItemSettledBelow);
    item.post();
}

// The header's part of a credit note's turnover: the customer's (negative) turnover, the payment
// on the credited invoice's open item and the customer's open amount.
void BookGsHeaderPart(TDataModule1& dm, const Table& header, TDateTime date, bool takeBack)
{
    const int kunde = Int(header, "R_KundenNr");
    // The header holds the credit as a positive amount, so booking uses factor -1 and taking back
    // +1.
    BookCustomerTurnover(header, date, takeBack ? 1.0 : -1.0);
    GsSettleOpenItem(header, date, takeBack);
    // Stored last, after the open item has its new paid and open amounts. Customer number 0 means
    // no customer, so there is no record to update.
    if (kunde != 0)
        StoreKundenRechOffen(dm, kunde);
}

// A booked credit note's turnover on its stored rows, as BookGutschriftUmsatz books it.
BookedTurnoverKind GutschriftTurnoverKind()
{
    BookedTurnoverKind kind;
    kind.linesTable = kGsLines;
    kind.sign = -1;
    kind.dateField = "R_PlanDatum";
    // R_ANr and R_Nr belong here although they are no amounts: they decide which open item
    // GsSettleOpenItem touches and which payment text it looks for.
    kind.headerFields = {QStringLiteral("R_KundenNr"), QStringLiteral("R_Netto"), QStringLiteral("R_Brutto"),
        QStringLiteral("R_ANr"), QStringLiteral("R_Nr")};
    kind.headerPart = [](TDataModule1& dm, const Table& header, TDateTime date, bool takeBack) {
        // A change that would credit more than the invoice is refused with the row.
        if (!takeBack)
            CheckCreditWithinInvoice(header);
        // Runs the same header part as BookGutschriftUmsatz, so both ways of booking stay in step
        // when that part changes.
        BookGsHeaderPart(dm, header, date, takeBack);
    };
    return kind;
}

} // namespace

bool CreditedInvoiceGross(const QString& rechNr, double& gross)
{
    if (rechNr.trimmed().isEmpty())
        return false;
    // The first exact match ends the search, so an invoice present both as open item and as
    // working invoice counts once, with the open item's amount. gross stays untouched when the
    // result is false.
    const struct {
        const QString& database;
        const char* table;
    } sources[] = {{kTuloDB, "OpKopf.DB"}, {kTuloDB, "Rechkopf.DB"}, {kGsAblageDB, "Rechkopf.DB"}};
    for (const auto& source : sources) {
        Table invoices(source.database, QString::fromLatin1(source.table));
        if (!OpenStoredRows(invoices, {QStringLiteral("R_Nr")}, {rechNr}))
            continue;
        for (invoices.first(); !invoices.eof(); invoices.next()) {
            if (Str(invoices, "R_Nr") == rechNr) {
                gross = RoundMoney(Float(invoices, "R_Brutto"));
                return true;
            }
        }
    }
    return false;
}

double CreditedGrossOfInvoice(const QString& rechNr, int exceptId)
{
    if (rechNr.trimmed().isEmpty())
        return 0;
    // Archived notes are added without testing the booked bit, because MoveGutschriftToAblage
    // turns unbooked ones away. exceptId names a row of the working table, so the archive is
    // searched with 0.
    return RoundMoney(
        GsGrossOnInvoice(kTuloDB, rechNr, exceptId, true) + GsGrossOnInvoice(kGsAblageDB, rechNr, 0, false));
}

void CheckCreditWithinInvoice(const Table& header)
{
    const QString rechNr = Str(header, "R_ANr");
    double invoiceGross = 0;
    if (!CreditedInvoiceGross(rechNr, invoiceGross))
        return;
    // The note's own id is left out; a note already booked would otherwise count twice when its
    // changed row is checked.
    const double before = CreditedGrossOfInvoice(rechNr, Int(header, "R_ID"));
    const double total = RoundMoney(before + RoundMoney(Float(header, "R_Brutto")));
    // The limit may be reached but not passed, with half a cent of tolerance for binary fractions.
    // On an invoice of 119,00 with 100,00 credited before, a note of 19,00 gives a difference of 0
    // and passes; 19,01 gives 0,01 and is refused.
    if (total - invoiceGross < 0.005)
        return;
    // Amounts appear in German notation, such as 1.234,50, whatever the workstation's locale is.
    const QLocale german(QLocale::German, QLocale::Germany);
    throw EDatabaseError(
        QStringLiteral("Die Rechnung %1 (%2) wurde bereits mit %3 gutgeschrieben.\r"
                       "Die Gutschrift %4 über %5 übersteigt den Rechnungsbetrag.")
            .arg(rechNr, german.toString(invoiceGross, 'f', 2), german.toString(before, 'f', 2),
                Str(header, "R_Nr"), german.toString(RoundMoney(Float(header, "R_Brutto")), 'f', 2)));
}

void BookGutschriftUmsatz(TDataModule1& dm, Table& header, bool takeBack)
{
    // An unbooked note has no turnover, so DeleteGutschrift can call this without asking first.
    // BookGutschrift has to set the bit before its call, or nothing would be booked.
    if (!(Int(header, "R_Buchung") & BuchungGebucht))
        return;
    // DeleteGutschrift already holds a transaction on the same database when it gets here, so this
    // one must work nested as well as alone.
    Transaction tx(Session::instance().database(kTuloDB));
    const TDateTime date = GsBookingDate(header);
    // Lines and header part use the same date and opposite factors for booking and taking back, so
    // a take-back cancels exactly what was booked as long as the stored values are unchanged.
    BookDocumentLinesTurnover(dm, header, kGsLines, date, takeBack ? 1.0 : -1.0);
    BookGsHeaderPart(dm, header, date, takeBack);
    tx.commit();
}

bool BookGutschrift(TDataModule1& dm, Table& header)
{
    return BookUnbookedHeader(header, [&] {
        // The limit is checked before the header is touched, so a refusal comes before any field
        // has changed.
        CheckCreditWithinInvoice(header);
        // The bit is added with OR, which keeps other flags already in R_Buchung.
        header.fieldByName(QStringLiteral("R_Buchung"))
            ->setAsInteger(Int(header, "R_Buchung") | BuchungGebucht);
        header.fieldByName(QStringLiteral("R_Drucke"))->setAsInteger(0);
        // The flag is posted before the turnover is booked, since BookGutschriftUmsatz returns at
        // once for a row without it.
        header.post();
        BookGutschriftUmsatz(dm, header, false);
    });
}

void DeleteGutschrift(TDataModule1& dm, Table& header)
{
    header.checkBrowseMode();
    Transaction tx(Session::instance().database(kTuloDB));
    // Whether its turnover is taken back is decided on the row as stored now: another workstation
    // may have booked or deleted it since this cursor read it.
    header.edit();
    // Only the lock and the fresh row from edit() are wanted, so the edit is dropped without
    // changing anything.
    header.cancel();
    // Remembered now, because after the deletion the cursor no longer stands on this note.
    const int kunde = Int(header, "R_KundenNr");
    // The take-back needs the header, its lines and the booked bit, so it has to come before the
    // two steps that follow.
    BookGutschriftUmsatz(dm, header, true);
    UnbookBeforeDelete(header);
    header.deleteRecord();
    // Needed although the take-back stored the amount too: at that time the note was still in the
    // table, and for an unbooked note the take-back did nothing.
    if (kunde != 0)
        StoreKundenRechOffen(dm, kunde);
    tx.commit();
}

bool MoveGutschriftToAblage(TDataModule1& dm, Table& header,
    const std::function<void(const QString&, const QString&, const QString&, const QString&)>& move)
{
    header.checkBrowseMode();
    int buchung = Int(header, "R_Buchung");
    const QString nr = Str(header, "R_Nr");
    if (!(buchung & BuchungGebucht)) {
        ShowErrorBox(QStringLiteral("Die gewählte Gutschrift wurde noch nicht gedruckt!"));
        return false;
    }
    if (DocNumberInTable(nr, kGsAblageDB, header.tableName())) {
        ShowErrorBox(QStringLiteral("Gutschrift-Nr ") + nr
            + QStringLiteral(" ist bereits in der Datenablage enthalten!"));
        return false;
    }
    // A number already in the list is not entered again, so a move that failed after the entry can
    // be repeated. In that case the flag below is left as it is.
    if (!DocNumberInRAListe(NrKindGutschrift, nr)) {
        // The list table is closed again only if this call caused it to be open; a table somebody
        // else was using stays open.
        const bool wasOpen = dm.TabRAListe && dm.TabRAListe->isActive();
        const bool entered = AddToRAListe(dm, header, RAListeGutschrift);
        if (!wasOpen && dm.TabRAListe && dm.TabRAListe->isActive())
            dm.TabRAListe->close();
        if (!entered)
            return false;
        buchung |= BuchungRAListe;
    }
    const int kunde = Int(header, "R_KundenNr");
    header.edit();
    header.fieldByName(QStringLiteral("R_Buchung"))->setAsInteger(buchung);
    // move receives table names but no id, so the mark in the stored row is what tells it which
    // note to take. It must be posted before the call.
    header.fieldByName(QStringLiteral("R_Selected"))->setAsBoolean(true);
    header.post();
    move(header.tableName(), kGsLines, header.tableName(), kGsLines);
    // The move may have closed the table or taken the row away, so the cursor is reopened or read
    // again. The customer number was saved earlier for the same reason.
    if (header.isActive())
        header.refresh();
    else
        header.open();
    // A credit note leaving the working data no longer counts against the customer's open amount
    // unless it settled an open item.
    if (kunde != 0)
        StoreKundenRechOffen(dm, kunde);
    return true;
}

void OpenGsTables(TDataModule1& dm)
{
    Table* header = dm.TabGsKopf;
    Table* lines = dm.TabGsSatz;
    WatchBookedTurnover(dm, kGsHeaders, GutschriftTurnoverKind());
    // The tables are checked as well as the count: if they were closed elsewhere while the count
    // was still positive, they are opened again here.
    if (header->tag() <= 0 || !header->isActive() || !lines->isActive()) {
        const bool linesWereOpen = lines->isActive();
        if (!linesWereOpen)
            lines->open();
        try {
            if (!header->isActive())
                header->open();
        } catch (...) {
            // A failed opening leaves no table open that no count will close.
            if (!linesWereOpen)
                lines->close();
            throw;
        }
    }
    // Counted only after both tables are open. A negative tag is treated as 0, so the first user
    // always ends up with 1.
    header->setTag(std::max(0, header->tag()) + 1);
}

void CloseGsTables(TDataModule1& dm)
{
    Table* header = dm.TabGsKopf;
    // With two users the first release lowers 2 to 1 and leaves the tables open; the second finds
    // 1 and closes them. A surplus release sets 0 again, so the count never becomes negative here.
    if (header->tag() > 1) {
        header->setTag(header->tag() - 1);
        return;
    }
    header->setTag(0);
    dm.TabGsSatz->close();
    header->close();
}

void InitGutschriftHeader(Table& h, int printForm)
{
    using RowValue::SetInt;
    using RowValue::SetStr;
    // The date is taken once, so number, year, month and date fields agree even when midnight
    // passes meanwhile. The function only fills fields; posting is left to the caller.
    const QDate today = QDate::currentDate();
    SetInt(h, "R_RgState", 3);
    const int nr = NextFreeDocNumber(NrKindGutschrift, today.year(), today.month());
    SetStr(h, "R_Nr", FormatDocNumberOrDraft(NrKindGutschrift, nr, today.year(), today.month(), false));
    SetInt(h, "R_Creator", 1);
    RowValue::SetDate(h, "R_PlanDatum", today);
    SetInt(h, "R_Intervall", 0);
    SetStr(h, "R_IVname", QStringLiteral("Manuelle Gutschrift"));
    SetInt(h, "R_Jahr", today.year());
    SetInt(h, "R_Monat", today.month());
    for (const char* f : {"R_DatumErstell", "R_DatumDruck", "R_FaelligDatum"})
        RowValue::SetDate(h, f, today);
    SetInt(h, "R_Drucke", 0);
    SetInt(h, "R_PrintFormNo", printForm);
    // These numbers start as 0 rather than null. For R_Buchung this means unbooked, for R_KundenNr
    // no customer, which the booking code tests for.
    for (const char* f : {"R_ObjektNr", "R_FormNr", "R_KundenNr", "R_Anzpos", "R_Buchung", "R_KFID",
             "R_ZahlBedID", "R_ZahlBedTage", "R_ZahlBedTage2", "R_ZahlBedNettoTage", "R_FKontoNr"})
        SetInt(h, f, 0);
    for (const char* f : {"R_Netto", "R_Brutto", "R_Mwst", "R_Mwst1", "R_Mwst2"})
        RowValue::SetMoney(h, f, 0);
    for (const char* f : {"R_ZahlBedSkonto", "R_ZahlBedSkonto2"})
        RowValue::SetFloat(h, f, 0);
    RowValue::Set(h, "R_Selected", false);
    for (const char* f : {"R_ZeitraumTxt", "R_KopfText", "R_FussText", "R_ZahlBed", "R_OMatch", "R_OName1",
             "R_OName2", "R_OName3", "R_OPlz", "R_OOrt", "R_OStrasse", "R_KMatch", "R_Kname1", "R_Kname2",
             "R_Kname3", "R_KPlz", "R_KOrt", "R_KStrasse"})
        RowValue::Clear(h, f);
}

void CheckTypedGutschriftNr(const Table& header)
{
    const QString nr = Str(header, "R_Nr");
    // The stored number is found by R_ID, so a row keeping its number is not reported as its own
    // duplicate. A new row has no stored value and goes through the checks.
    const QVariant stored = StoredValue(
        header.tableName(), QStringLiteral("R_ID"), Int(header, "R_ID"), QStringLiteral("R_Nr"));
    if (!stored.isNull() && stored.toString() == nr)
        return;
    if (nr.trimmed().isEmpty())
        throw EDatabaseError(QStringLiteral("Bitte geben Sie eine Gutschriftnummer ein!"));
    if (DocNumberExists(NrKindGutschrift, nr, header.tableName()) || DocNumberInRAListe(NrKindGutschrift, nr))
        throw EDatabaseError(QStringLiteral("Die eingegebene Nummmer ist bereits vergeben!"));
}

void TakeOverGutschriftHeader(Table& header, const Table& source)
{
    const char* fields[] = {"R_KundenNr", "R_KMatch", "R_Kname1", "R_Kname2", "R_Kname3", "R_KPlz", "R_KOrt",
        "R_KStrasse", "R_ObjektNr", "R_OMatch", "R_OName1", "R_OName2", "R_OName3", "R_OPlz", "R_OOrt",
        "R_OStrasse", "R_ZahlBedID", "R_ZahlBed", "R_ZahlBedSkonto", "R_ZahlBedSkonto2", "R_ZahlBedTage",
        "R_ZahlBedTage2", "R_ZahlBedNettoTage", "R_Betreuer", "R_Beschreibung", "R_VorspannText",
        "R_NachspannText", "R_Memo", "R_AnrID0", "R_AnrID1", "R_AnrID2", "R_AdrZweck0", "R_AdrZweck1",
        "R_AdrZweck2"};
    for (const char* name : fields) {
        const Field* from = source.findField(QString::fromLatin1(name));
        Field* to = header.findField(QString::fromLatin1(name));
        // Fields missing on either side and empty source fields are passed over, so the header
        // keeps what it already has there.
        if (!from || !to || from->isNull() || from->asString().isEmpty())
            continue;
        to->setValue(from->value());
    }
    // The credited invoice's date.
    const Field* printed = source.findField(QStringLiteral("R_DatumDruck"));
    const Field* planned = source.findField(QStringLiteral("R_PlanDatum"));
    // R_PlanDatum later becomes the booking date. An invoice printed on 5 March and credited in
    // April therefore has its credit booked in March.
    if (printed && !printed->isNull())
        header.fieldByName(QStringLiteral("R_PlanDatum"))->setValue(printed->value());
    else if (planned && !planned->isNull())
        header.fieldByName(QStringLiteral("R_PlanDatum"))->setValue(planned->value());
    // This number ties the note to its invoice for both the limit check and the open item. If no
    // invoice carries it, neither has any effect.
    header.fieldByName(QStringLiteral("R_ANr"))->setAsString(Str(source, "R_Nr"));
}

int GutschriftLineQuelle(int docKind)
{
    switch (docKind) {
    case DocKindAngebot:
        return 1;
    case DocKindAuftrag:
        return 2;
    case DocKindLieferschein:
        return 4;
    // Invoices have no case of their own; they and any other kind give 3.
    default:
        return 3;
    }
}
