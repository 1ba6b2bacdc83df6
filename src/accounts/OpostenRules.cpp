/*
 * Keeps the paid, open and settled values of open items in step with their payments, and the
 * customer's K_Rechoffen in step with both. OpenItemBalanceShare is the common measure: OPSalden
 * adds it up, while KundenRechOffen subtracts it, because a debt is negative there. The sums are
 * read from the tables through separate cursors, so a changed item has to be posted before a
 * balance is taken. SetupPaymentTable ties the same recount to the posting and deleting of
 * payments.
 */
#include "accounts/OpostenRules.h"

#include "accounts/PaymentItemHold.h"
#include "core/base/Money.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "core/documents/BuchungFlags.h"
#include "core/startup/Rights.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"

#include <QDate>
#include <QSet>

#include <memory>
#include <utility>

namespace
{

using RowValue::Bool;
using RowValue::Float;
using RowValue::Int;
using RowValue::Str;

// Whether the credit note settled part of its invoice's open item by a payment.
bool CreditSettlesOpenItem(const Table& note)
{
    const QString rechNr = Str(note, "R_ANr");
    if (rechNr.isEmpty())
        return false;
    Table payments(kTuloDB, QStringLiteral("OPZahl.db"));
    if (!OpenStoredRows(payments, {QStringLiteral("OZ_RgNo")}, {rechNr}))
        return false;
    // The comment text is the only link between note and payment, so the payment must be written
    // with the same function.
    const QString comment = GutschriftPaymentComment(Str(note, "R_Nr"));
    for (payments.first(); !payments.eof(); payments.next())
        if (Str(payments, "OZ_RgNo") == rechNr && Str(payments, "OZ_Comment") == comment)
            return true;
    return false;
}

// Booked (bit 1 of R_Buchung) documents of a customer in a header table of the working database;
// credit notes that settled an open item count there already.
double BookedGrossOfKunde(const QString& tableName, int kundenNr, bool creditNotes)
{
    Table headers(kTuloDB, tableName);
    if (!OpenStoredRows(headers, {QStringLiteral("R_KundenNr")}, {kundenNr}))
        return 0;
    double sum = 0;
    // A credit note already booked as a payment has lowered its item: with 1000 gross and a note
    // of 200 the item has 800 open, and counting the note again would give 600.
    for (headers.first(); !headers.eof(); headers.next())
        if ((Int(headers, "R_Buchung") & BuchungGebucht) && !(creditNotes && CreditSettlesOpenItem(headers)))
            sum = RoundMoney(sum + RoundMoney(Float(headers, "R_Brutto")));
    return sum;
}

// Throws instead of returning a flag, so callers ask before their first write.
void RequireOpostenChangeRight()
{
    if (!CanChange(kOpostenRight))
        throw EDatabaseError(QStringLiteral("Sie haben keine Berechtigung für diese Funktion."));
}

// The customer's open amount stored; its list, where the data module has one, read again.
void StoreRechOffen(TDataModule1* dm, int kundenNr)
{
    Table kunde(kTuloDB, QStringLiteral("Kunden"));
    if (!OpenFirstStoredRow(kunde, {QStringLiteral("K_Nr")}, {kundenNr}))
        return;
    const double open = KundenRechOffen(kundenNr);
    kunde.edit();
    RowValue::SetMoney(kunde, "K_Rechoffen", open);
    kunde.post();
    // Only a list in browse state is read again; a customer being edited there is left alone.
    if (dm && dm->TabKunden && dm->TabKunden->isActive() && dm->TabKunden->state() == dsBrowse)
        dm->TabKunden->refresh();
}

} // namespace

QString GutschriftPaymentComment(const QString& gsNr)
{
    return QStringLiteral("Gutschrift ") + gsNr.trimmed();
}

double OpenItemBalanceShare(const Table& item)
{
    // With 100 gross and 80 paid the share is -20, or 0 once settled; with 120 paid it is 20 in
    // both cases.
    const double share = RoundMoney(Float(item, "O_ZahlSumme") - Float(item, "R_Brutto"));
    if (Bool(item, "O_Erledigt") && share < 0)
        return 0; // the remainder was waived
    return share;
}

double SumOPZahlungen(const QString& rgNr)
{
    Table payments(kTuloDB, QStringLiteral("OPZahl.db"));
    if (!OpenStoredRows(payments, {QStringLiteral("OZ_RgNo")}, {rgNr}))
        return 0;
    // Rounding at each step keeps binary remainders, as in 0.1 + 0.2, from building up.
    double sum = 0;
    for (payments.first(); !payments.eof(); payments.next())
        if (Str(payments, "OZ_RgNo") == rgNr) // exact, whatever the engine folds
            sum = RoundMoney(sum + RoundMoney(Float(payments, "OZ_Betrag")));
    return sum;
}

TOPSalden OPSalden(int objektNr, int kundenNr)
{
    TOPSalden s;
    Table items(kTuloDB, QStringLiteral("OpKopf.DB"));
    items.open();
    // The walk covers the whole table because the overall balance needs it; one item can count in
    // all three sums.
    for (items.first(); !items.eof(); items.next()) {
        const double d = OpenItemBalanceShare(items);
        s.gesamt = RoundMoney(s.gesamt + d);
        if (Int(items, "R_ObjektNr") == objektNr)
            s.objekt = RoundMoney(s.objekt + d);
        if (Int(items, "R_KundenNr") == kundenNr)
            s.kunde = RoundMoney(s.kunde + d);
    }
    return s;
}

void RecountOpenItem(Table& item)
{
    // The payments are summed under the item's lock: a payment another workstation booked
    // meanwhile is counted, and its own recount waits for this one.
    // An empty list has no item to recount: an edit there would start a new, blank one.
    if (item.state() == dsInsert || (item.state() == dsBrowse && item.isEmpty()))
        throw EDatabaseError(PaymentItemGoneText(Str(item, "R_Nr")), DbErrorCode::RecordDeleted);
    // An item already in edit state is taken as it is, with its pending changes, and posted below.
    if (item.state() == dsBrowse)
        item.edit();
    const double paid = SumOPZahlungen(Str(item, "R_Nr"));
    const double open = RoundMoney(Float(item, "R_Brutto") - paid);
    RowValue::SetMoney(item, "O_ZahlSumme", paid);
    RowValue::SetMoney(item, "O_OffenSumme", open);
    // An overpaid item settles too: 100 gross and 105 paid leave -5 open. With 0.02 open the flag
    // is not touched.
    if (open < kOpenItemSettledBelow)
        RowValue::Set(item, "O_Erledigt", true);
    item.post();
}

double KundenRechOffen(int kundenNr)
{
    double open = 0;
    Table items(kTuloDB, QStringLiteral("OpKopf.DB"));
    if (OpenStoredRows(items, {QStringLiteral("R_KundenNr")}, {kundenNr}))
        for (items.first(); !items.eof(); items.next())
            open = RoundMoney(open - OpenItemBalanceShare(items));
    // Example: items with 800 open, booked invoices of 300 in the working table and a separate
    // credit note of 50 give 1050.
    open = RoundMoney(open + BookedGrossOfKunde(QStringLiteral("Rechkopf.DB"), kundenNr, false));
    return RoundMoney(open - BookedGrossOfKunde(QStringLiteral("GSkopf.DB"), kundenNr, true));
}

void StoreKundenRechOffen(TDataModule1& dm, int kundenNr)
{
    StoreRechOffen(&dm, kundenNr);
}

TOPSalden RecalcOPosten(TDataModule1& dm, Table& item, bool recount)
{
    // Has to come first: it posts the item, and the balances below are read from the stored rows.
    if (recount)
        RecountOpenItem(item);
    const int kundenNr = Int(item, "R_KundenNr");
    const TOPSalden s = OPSalden(Int(item, "R_ObjektNr"), kundenNr);
    StoreKundenRechOffen(dm, kundenNr);
    return s;
}

int SettleOpenItemsBefore(TDataModule1& dm, Table& view, TDateTime before)
{
    if (!view.isActive() || view.isEmpty())
        return 0;
    RequireOpostenChangeRight();
    const TBookmark back = view.getBookmark();
    QSet<int> kunden;
    int changed = 0;
    {
        // Items and customer amounts are committed together; an exception before the commit rolls
        // back the rows already settled.
        Transaction tx(view.database());
        for (view.first(); !view.eof(); view.next()) {
            const TDateTime date = RowValue::IsNull(view, "R_DatumDruck")
                ? NoDate
                : DateValueFromDate(RowValue::Date(view, "R_DatumDruck"));
            // Strictly before: with 1 March as the limit, an item of 28 February is settled and
            // one of 1 March is not.
            if (!(date < before))
                continue;
            view.edit();
            // No payment row is written. A later RecountOpenItem therefore puts the sum of the
            // real payments back into O_ZahlSumme, while O_Erledigt stays set and the share stays
            // at 0 or above.
            RowValue::SetMoney(view, "O_ZahlSumme", Float(view, "R_Brutto"));
            RowValue::SetMoney(view, "O_OffenSumme", 0);
            RowValue::Set(view, "O_Erledigt", true);
            view.post();
            kunden.insert(Int(view, "R_KundenNr"));
            ++changed;
        }
        // After the walk, so that a customer with many changed items is recounted once, from the
        // final rows.
        for (const int k : kunden)
            StoreKundenRechOffen(dm, k);
        tx.commit();
    }
    view.gotoBookmark(back);
    return changed;
}

void SetOpenItemSettled(TDataModule1& dm, Table& item, bool settled)
{
    RequireOpostenChangeRight();
    if (item.state() == dsBrowse)
        item.edit();
    RowValue::Set(item, "O_Erledigt", settled);
    // Posted before the recount, which reads the stored flag: with 100 gross and 80 paid, settling
    // lowers the customer's amount by 20 and reopening raises it by 20 again.
    item.post();
    StoreKundenRechOffen(dm, Int(item, "R_KundenNr"));
}

bool DeleteOpenItem(TDataModule1& dm, Table& item)
{
    if (!item.isActive() || item.isEmpty())
        return false;
    try {
        ConfirmDelete(kOpostenRight);
    } catch (const EAbort&) {
        // Only the abort of the question or right check becomes false; other errors reach the
        // caller.
        return false;
    }
    // Read before the deletion, after which the cursor no longer stands on this item.
    const int kundenNr = Int(item, "R_KundenNr");
    item.deleteRecord(); // the data module's rule takes the payments and lines along
    StoreKundenRechOffen(dm, kundenNr);
    return true;
}

void SetupPaymentTable(Table& payments, Table& items, std::function<void()> afterChange)
{
    payments.setDatabaseName(kTuloDB);
    payments.setTableName(QStringLiteral("OPZahl.db"));
    payments.setIndexName(QStringLiteral("I_RgNo"));
    payments.setMasterSource(&items);
    payments.setMasterFields(QStringLiteral("R_Nr"));
    payments.setReadOnly(!CanChange(kOpostenRight));
    // The handler keeps this pointer, so the items table must outlive the payments' events.
    Table* master = &items;
    // Must be set before AttachPaymentItemHold, which wraps the handler found at that moment and
    // so lets the item go if filling the row fails.
    payments.onNewRecord = [master](Table& t) {
        SetNextFreeID(t, QStringLiteral("OZ_ID"));
        RowValue::SetDate(t, "OZ_Datum", QDate::currentDate());
        RowValue::SetStr(t, "OZ_Comment", QString());
        RowValue::SetMoney(t, "OZ_Betrag", Float(master, "O_OffenSumme"));
    };
    PaymentItemRules rules;
    rules.requireRight = RequireOpostenChangeRight;
    // The item recounted from its stored payments: one another workstation booked before is
    // counted, and its own booking waits for this one under the item's lock.
    rules.book = [](Table& item) {
        RecountOpenItem(item);
        StoreRechOffen(DataModule1, Int(item, "R_KundenNr"));
    };
    rules.afterBook = std::move(afterChange);
    AttachPaymentItemHold(payments, items, std::move(rules));
}
