/*
 * Keeps the paid, open and settled state of payables in step with their payments. A post or delete
 * in the payment table leaves its difference in a shared Pending, from which BookERPayment updates
 * the payable, recounts the balances and stores the supplier's debt. The recount takes the same
 * path, with the sum of the payments and no difference. The archive functions belong in a fixed
 * order: MarkPayablesForArchive, the move with the test from PayableMoveStays, then
 * FinishPayablesArchive.
 */
#include "accounts/payables/OpERRules.h"

#include "accounts/OpenItemArchivePayments.h"
#include "accounts/PaymentItemHold.h"
#include "core/base/Money.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "core/startup/Rights.h"
#include "platform/db/store/NamedStatements.h"
#include "platform/db/store/Query.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"
#include "platform/db/values/FieldTypes.h"

#include <QDate>
#include <QList>
#include <QStringList>

#include <memory>
#include <utility>

namespace
{

using RowValue::Bool;
using RowValue::Float;
using RowValue::Int;
using RowValue::Str;

const QString kERZahlTable = QStringLiteral("ERZahl.db");

void RequireOpERChangeRight()
{
    if (!CanChange(kOpERRight))
        throw EDatabaseError(QStringLiteral("Sie haben keine Berechtigung für diese Funktion."));
}

// The payments of one payable by their exact number; no row for a payable without number.
QString PaymentsOfFilter(const QString& rgNr)
{
    return FilterEquals(QStringLiteral("OZ_RgNo"), ftString, rgNr);
}

// The balance is negative while money is owed, the supplier's field positive: a saldo of -119 is
// stored as 119. A supplier number without a row is passed over silently. The data module's own
// cursor is refreshed only in browse state, so an edit in progress there is left alone.
void StoreLieferantRechOffen(TDataModule1& dm, int lieferantNr, double saldo)
{
    Table lieferant(kTuloDB, QStringLiteral("Liefrnt.db"));
    if (!OpenFirstStoredRow(lieferant, {QStringLiteral("K_Nr")}, {lieferantNr}))
        return;
    lieferant.edit();
    RowValue::SetMoney(lieferant, "K_Rechoffen", -saldo);
    lieferant.post();
    if (dm.TabLieferant && dm.TabLieferant->isActive() && dm.TabLieferant->state() == dsBrowse)
        dm.TabLieferant->refresh();
}

// What a post of the payment books: the amount against the one last booked for it as stored,
// so a post tried again after a failure still books the whole difference.
double PendingPaymentDifference(const Table& payment)
{
    // A new payment has no stored amount, so its whole sum is pending. With 100 booked and 80
    // typed the result is -20.
    const double booked = payment.state() == dsInsert
        ? 0
        : RoundMoney(payment.fieldByName(QStringLiteral("OZ_OldBetrag"))->oldValue().toDouble());
    return RoundMoney(RoundMoney(Float(payment, "OZ_Betrag")) - booked);
}

} // namespace

TOpERFilter OpERFilterFor(int kind, int lieferantNr, int monat, int jahr)
{
    TOpERFilter f;
    f.kind = kind;
    switch (kind) {
    case OpERFilterOpen:
        f.expression = QStringLiteral("O_Erledigt='false'");
        f.caption = QStringLiteral("[Offene]");
        break;
    case OpERFilterSettled:
        f.expression = QStringLiteral("O_Erledigt='true'");
        f.caption = QStringLiteral("[Erledigte]");
        break;
    case OpERFilterLieferant:
        f.expression = QStringLiteral("R_KundenNr=%1").arg(lieferantNr);
        f.caption = QStringLiteral("[Kunde %1]").arg(lieferantNr);
        break;
    case OpERFilterMonth:
        f.expression = QStringLiteral("R_Monat=%1 AND R_Jahr=%2").arg(monat).arg(jahr);
        f.caption = QStringLiteral("[Monat %1/%2]").arg(monat).arg(jahr);
        break;
    default:
        // An unknown index is stored as OpERFilterAll, so callers can rely on the kind. The
        // expression stays empty, which ApplyOpERFilter takes as unfiltered.
        f.kind = OpERFilterAll;
        f.caption = QStringLiteral("[Alle]");
    }
    return f;
}

void ApplyOpERFilter(Table& payables, const TOpERFilter& filter)
{
    payables.close();
    payables.setFilter(filter.expression);
    payables.setFiltered(!filter.expression.isEmpty());
    payables.open();
    payables.first();
}

double SumERZahlungen(const QString& rgNr)
{
    Table payments(kTuloDB, kERZahlTable);
    payments.open();
    double sum = 0;
    // Reads the whole table and compares in code instead of through a filter. Rounding after each
    // addition keeps binary fractions from piling up.
    for (payments.first(); !payments.eof(); payments.next())
        if (Str(payments, "OZ_RgNo") == rgNr)
            sum = RoundMoney(sum + RoundMoney(Float(payments, "OZ_Betrag")));
    return sum;
}

TERSalden ERSalden(int lieferantNr)
{
    TERSalden s;
    // One read of the three columns: the window recounts on every change of supplier, and a
    // cursor reading row by row takes seconds over a large list.
    Query payables(kTuloDB);
    payables.setStatement(NamedStatement::OERKopfBalances);
    payables.open();
    const QString zahlSumme = QStringLiteral("O_ZahlSumme"), brutto = QStringLiteral("R_Brutto"),
                  kundenNr = QStringLiteral("R_KundenNr");
    for (payables.first(); !payables.eof(); payables.next()) {
        // Paid minus gross, so an unpaid rest counts negative: 40 paid on 100 gives -60, and an
        // overpayment gives a positive amount.
        const double d = payables.asFloat(zahlSumme) - payables.asFloat(brutto);
        s.gesamt = RoundMoney(s.gesamt + d);
        if (payables.asInteger(kundenNr) == lieferantNr)
            s.lieferant = RoundMoney(s.lieferant + d);
    }
    return s;
}

TERSalden BookERPayment(TDataModule1& dm, Table& payable, double difference)
{
    // A payable already in edit is taken as it is: RecountOpenPayables sets the paid amount first
    // and relies on it being kept here.
    if (payable.state() == dsBrowse)
        payable.edit();
    const double paid = RoundMoney(Float(payable, "O_ZahlSumme") + difference);
    const double open = RoundMoney(Float(payable, "R_Brutto") - paid);
    RowValue::SetMoney(payable, "O_ZahlSumme", paid);
    RowValue::SetMoney(payable, "O_OffenSumme", open);
    // With 119 gross, 100 paid and a difference of 19, nothing is open and the payable is settled.
    // An overpaid one has a negative open amount and is settled as well.
    if (open < kPayableSettledBelow)
        RowValue::Set(payable, "O_Erledigt", true);
    // Read before the post: a payable settled under "Offene Rechnungen" leaves the view with it.
    const int lieferantNr = Int(payable, "R_KundenNr");
    payable.post();
    // Counted only after the post, because ERSalden reads the table with its own query and would
    // miss values still in the edit buffer.
    const TERSalden s = ERSalden(lieferantNr);
    StoreLieferantRechOffen(dm, lieferantNr, s.lieferant);
    return s;
}

void RecountOpenPayables(TDataModule1& dm, Table& view)
{
    RequireOpERChangeRight();
    const bool wasOpen = view.isActive();
    if (!wasOpen)
        view.open();
    // By id: a payable whose settled state changes may leave a filtered view.
    QList<int> ids;
    for (view.first(); !view.eof(); view.next())
        ids.append(Int(view, "R_ID"));
    for (const int id : ids) {
        // A payable that can no longer be found in the view by now is skipped, not treated as an
        // error.
        if (!view.locate(QStringLiteral("R_ID"), id))
            continue;
        view.edit();
        // The sum replaces the paid amount, whatever it was. Booking a difference of 0 then
        // derives the open amount, the settled flag and the supplier's debt from it.
        RowValue::SetMoney(view, "O_ZahlSumme", SumERZahlungen(Str(view, "R_Nr")));
        BookERPayment(dm, view, 0);
    }
    if (!wasOpen)
        view.close();
}

void SetPayableSettled(Table& payable, bool settled)
{
    RequireOpERChangeRight();
    if (payable.state() == dsBrowse)
        payable.edit();
    // Only the flag changes; paid and open amounts stay, so a payable can be settled by hand with
    // a rest still open.
    RowValue::Set(payable, "O_Erledigt", settled);
    payable.post();
}

void SetupERPaymentTable(
    Table& payments, Table& payables, TDataModule1& dm, std::function<void(const TERSalden&)> afterBook)
{
    payments.setDatabaseName(kTuloDB);
    payments.setTableName(kERZahlTable);
    payments.setIndexName(QStringLiteral("I_RgNo"));
    payments.setMasterSource(&payables);
    payments.setMasterFields(QStringLiteral("R_Nr"));
    payments.setReadOnly(!CanChange(kOpERRight));
    struct Pending {
        bool posting = false;
        double difference = 0;
        TERSalden salden;
    };
    // Shared by the handlers below, which outlive this call: beforeWrite or beforeRemove sets the
    // difference, book uses it and leaves the balances for afterBook.
    auto pending = std::make_shared<Pending>();
    // The handlers keep plain pointers, so the payables table and the data module must live as
    // long as the payments can still call them.
    Table* master = &payables;
    TDataModule1* module = &dm;
    payments.onNewRecord = [master](Table& t) {
        SetNextFreeID(t, QStringLiteral("OZ_ID"));
        RowValue::SetDate(t, "OZ_Datum", QDate::currentDate());
        RowValue::SetStr(t, "OZ_Comment", QString());
        RowValue::SetMoney(t, "OZ_Betrag", Float(master, "O_OffenSumme"));
        // Nothing is booked for a new payment yet; its first post therefore books the full amount.
        RowValue::SetMoney(t, "OZ_OldBetrag", 0);
    };
    PaymentItemRules rules;
    rules.requireRight = RequireOpERChangeRight;
    rules.beforeWrite = [pending](Table& t) {
        // Setting a field below must not start the calculation a second time, so a nested call
        // returns at once.
        if (pending->posting)
            return;
        pending->posting = true;
        pending->difference = PendingPaymentDifference(t);
        // Records the new amount as booked in the same row that is being posted, so the next
        // change counts from it. After 100 is changed to 80 the difference is -20 and the booked
        // amount 80; a later change to 90 books 10.
        RowValue::SetMoney(t, "OZ_OldBetrag", Float(t, "OZ_Betrag"));
        pending->posting = false;
    };
    // The booked amount goes back once the payment is really gone: as stored, read under the
    // payment's lock, not as this window last showed it (another workstation may have changed it).
    rules.beforeRemove = [pending](Table& t) {
        if (t.state() == dsBrowse)
            t.edit();
        // Deleting a payment booked with 80 gives -80, which lowers the paid amount by that sum.
        // The booked amount counts here, not OZ_Betrag.
        pending->difference = -RoundMoney(Float(t, "OZ_OldBetrag"));
    };
    rules.book = [pending, module](Table& payable) {
        // Takes the difference and leaves 0 behind, so another call without a new write or delete
        // books nothing twice.
        const double difference = std::exchange(pending->difference, 0);
        pending->salden = BookERPayment(*module, payable, difference);
    };
    rules.afterBook = [pending, afterBook] {
        if (afterBook)
            afterBook(pending->salden);
    };
    AttachPaymentItemHold(payments, payables, std::move(rules));
}

QColor PayableCellColor(bool settled, const QDate& due, const QDate& today, bool openAmountCell)
{
    // Checked before the due date, so a settled row stays green even if it is long past due.
    if (settled)
        return QColor(0x66, 0xEE, 0x66);
    if (!openAmountCell)
        return {};
    // An empty due date is replaced by 30 December 1899, which puts it far beyond 28 days. A bill
    // due on 1 March gives 14 days on 15 March and so turns pink; on the due date itself the cell
    // keeps the grid's colour.
    const qint64 days = (due.isValid() ? due : QDate(1899, 12, 30)).daysTo(today);
    if (days <= 0)
        return {};
    if (days < 14)
        return QColor(0xFF, 0xA7, 0x4F);
    if (days < 28)
        return QColor(0xFF, 0x77, 0xAA);
    return QColor(0xFF, 0x00, 0x00);
}

namespace
{

// The payable in edit under its lock; false, the edit left, when another workstation holds it.
bool EditUnlessHeld(Table& view, QStringList* held)
{
    try {
        view.edit();
    } catch (const EDatabaseError& e) {
        // Only a lock conflict becomes false; other database errors go on to the caller and stop
        // the run.
        if (e.code() != DbErrorCode::RecordLocked)
            throw;
        if (held)
            held->append(Str(view, "R_Nr") + QStringLiteral(": ") + e.message());
        return false;
    }
    return true;
}

} // namespace

QStringList MarkPayablesForArchive(Table& view)
{
    QStringList left;
    for (view.first(); !view.eof(); view.next()) {
        // A payable whose payment is being typed elsewhere stays, with its payments.
        if (!EditUnlessHeld(view, &left))
            continue;
        RowValue::Set(view, "R_Selected", true);
        view.post();
        const QString filter = PaymentsOfFilter(Str(view, "R_Nr"));
        // A payable without number has no payments to find, so the update over the payment table
        // is left out.
        if (filter != FilterNoRow(QStringLiteral("OZ_RgNo")))
            SetFieldAllRecords(kTuloDB, kERZahlTable, QStringLiteral("OZ_Selected"), filter, true);
    }
    return left;
}

int FinishPayablesArchive(Table& view)
{
    if (!view.isActive())
        view.open();
    // The view may still show rows from before the move; only payables that really remain may have
    // their marks removed.
    view.refresh();
    for (view.first(); !view.eof(); view.next()) {
        // One held elsewhere meanwhile keeps its mark; its payments lose theirs and stay.
        if (Bool(view, "R_Selected") && EditUnlessHeld(view, nullptr)) {
            RowValue::Set(view, "R_Selected", false);
            view.post();
        }
        const QString filter = PaymentsOfFilter(Str(view, "R_Nr"));
        if (filter != FilterNoRow(QStringLiteral("OZ_RgNo")))
            SetFieldAllRecords(kTuloDB, kERZahlTable, QStringLiteral("OZ_Selected"), filter, false);
    }
    // Has to come last: the loop has unmarked the payments of payables still in the view, so only
    // the remaining marked ones need a decision by whether their payable exists.
    return SettleMarkedPayments(kERZahlTable, QStringLiteral("OERkopf.DB"));
}

AuslagStays PayableMoveStays()
{
    return MoveStaysOverStoredPayments(kERZahlTable, [](const Table& payable, StoredPayments& payments) {
        return OpenItemStaysInMove(payable, payments);
    });
}
