/*
 * Prepares settled open items and their payments for being moved out, and tidies the marks that
 * remain afterwards. An item qualifies when it is settled and its print date is missing or not
 * after the cut-off; counting, marking and finishing all use this same test. Marking stores a text
 * of the payments in the item's R_Memo, and the check returned by OpostenMoveStays builds that
 * text again to find payments changed in between. The walks that write take their locks through a
 * scan helper that must be told of every row, so reach() comes before any skip. Marks are to be
 * cleared before a new marking, since an interrupted or refused run can leave some behind.
 */
#include "accounts/OpostenAuslagRules.h"

#include "accounts/OpenItemArchivePayments.h"
#include "core/base/Money.h"
#include "core/data/CommonDB.h"
#include "core/data/RowValues.h"
#include "platform/db/locks/RecordLockBatch.h"
#include "platform/db/locks/ScanLocks.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"

#include <QDate>

namespace
{

const QString kOpostenPayments = QStringLiteral("OPZahl.db");

TDateTime AuslagItemDate(const Table& item)
{
    const QDate d = RowValue::Date(item, "R_DatumDruck");
    return d.isValid() ? DateValueFromDate(d) : NoDate;
}

// An item without a print date passes for every cut-off, and the cut-off day itself is included.
bool AuslagUpTo(const Table& item, TDateTime cutoff)
{
    const TDateTime d = AuslagItemDate(item);
    return d == NoDate || d <= cutoff;
}

// Sets the mark field of every row of the table that does not hold the value yet.
void AuslagSetAll(const QString& tableName, const char* field, bool value)
{
    Table t(kTuloDB, tableName);
    t.open();
    Transaction tx(t.database());
    // The condition given to the locks is the same as the skip in the loop below. Change both
    // together, or rows would be edited without having been locked ahead.
    ScanLocks locks(t, {t.fieldByName(QLatin1String(field))},
        [value](const QVector<QVariant>& v) { return v.first().toBool() != value; });
    for (t.first(); !t.eof(); t.next()) {
        locks.reach();
        if (RowValue::Bool(t, field) == value)
            continue;
        t.edit();
        RowValue::Set(t, field, value);
        t.post();
    }
    tx.commit();
}

// Locks the settled items up to the cut-off of the window the scan reaches, with their payments.
class SettledItemLocks
{
public:
    // The field order fixes the indexes: v[0] is the print date, v[1] the settled flag and item[2]
    // the number that finds the payments. The condition repeats AuslagUpTo plus O_Erledigt on raw
    // values and has to stay in step with the loops that use these locks.
    SettledItemLocks(Table& items, TDateTime cutoff, const StoredPayments& payments)
        : items_(items,
            {items.fieldByName(QStringLiteral("R_DatumDruck")),
                items.fieldByName(QStringLiteral("O_Erledigt")), items.fieldByName(QStringLiteral("R_Nr"))},
            [cutoff](const QVector<QVariant>& v) {
                const QDate d = v[0].toDate();
                return (!d.isValid() || DateValueFromDate(d) <= cutoff) && v[1].toBool();
            })
        , payments_(items.database()->folder(), QStringLiteral("OPZahl.db"))
        , paymentRows_(payments)
    {
    }
    void reach()
    {
        QVector<qint64> rows;
        for (const QVector<QVariant>& item : items_.reach())
            rows += paymentRows_.rowsOf(item[2].toString());
        // The payment rows of all items just reached are collected first and locked in one call.
        payments_.lock(rows);
    }

private:
    ScanLocks items_;
    RecordLockBatch payments_;
    // Only a reference, so the StoredPayments object must outlive the locks; both callers declare
    // it before them.
    const StoredPayments& paymentRows_;
};

void CancelEdit(Table& t)
{
    if (t.state() == dsEdit || t.state() == dsInsert)
        t.cancel();
}

// An item another workstation took meanwhile keeps its mark: the next move's preparation
// clears every mark before it marks again.
void ClearItemMark(Table& item)
{
    try {
        item.edit();
    } catch (const EDatabaseError& e) {
        if (e.code() == DbErrorCode::RecordLocked)
            return;
        throw;
    }
    RowValue::Set(item, "R_Selected", false);
    item.post();
}

} // namespace

// Used for writing R_Memo as well as for checking it. Any change to the format makes items marked
// earlier look as if their payments had changed.
QString OpostenHistoryLine(const Table& payment)
{
    return RowValue::Date(payment, "OZ_Datum").toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(":  ")
        + MoneyToStr(0, RowValue::Float(payment, "OZ_Betrag")) + u' ' + RowValue::Str(payment, "OZ_Comment")
        + u'\r';
}

AuslagStays OpostenMoveStays()
{
    return MoveStaysOverStoredPayments(kOpostenPayments, [](const Table& item, StoredPayments& payments) {
        // Starts empty for each item and is filled by the callback while OpenItemStaysInMove looks
        // at the payments. The comparison below takes the whole text, so the order of the payments
        // counts too.
        QString history;
        const QString why = OpenItemStaysInMove(
            item, payments, [&history](const Table& payment) { history += OpostenHistoryLine(payment); });
        if (!why.isEmpty())
            return why;
        // A payment changed or deleted since: the history no longer tells the payments.
        return history == RowValue::Str(item, "R_Memo") ? QString() : PaymentsChangedSinceMarkingText();
    });
}

// Proposes the last day of the month before last: 15.03.2024 goes to 01.03., then 01.02., then
// 31.01.2024. If the first invoice is later, say 10.02.2024, its date is proposed instead, so that
// the cut-off reaches at least one invoice date.
TDateTime ProposedOpostenCutoff(const QDate& today, TDateTime firstInvoiceDate)
{
    const TDateTime cutoff
        = DateValueFromDate(QDate(today.year(), today.month(), 1).addMonths(-1).addDays(-1));
    return firstInvoiceDate != NoDate && cutoff < firstInvoiceDate ? firstInvoiceDate : cutoff;
}

// Items come first, then the optional callback, then the payments. Each table is cleared by its
// own call with its own commit, so a failure at the payments comes after the items' step has
// finished.
void ClearOpostenAuslagMarks(const std::function<void()>& paymentsNext)
{
    AuslagSetAll(QStringLiteral("OpKopf.DB"), "R_Selected", false);
    if (paymentsNext)
        paymentsNext();
    AuslagSetAll(QStringLiteral("OPZahl.db"), "OZ_Selected", false);
}

int CountSettledOpostenUpTo(TDateTime cutoff)
{
    Table items(kTuloDB, QStringLiteral("OpKopf.DB"));
    items.open();
    int n = 0;
    // The condition counts as 0 or 1. Nothing is locked or marked here, so the number can differ
    // from what a later marking finds.
    for (items.first(); !items.eof(); items.next())
        n += AuslagUpTo(items, cutoff) && RowValue::Bool(items, "O_Erledigt");
    return n;
}

// Returns false only when progress asks to stop; the marks set up to then are committed. Items
// skipped because of a lock still give true and are named in left, which may be null.
bool MarkOpostenForAuslagerung(TDateTime cutoff, const OpostenAuslagProgress& progress, QStringList* left)
{
    Table items(kTuloDB, QStringLiteral("OpKopf.DB"));
    items.open();
    const int total = items.recordCount();
    int position = 0;
    Transaction tx(items.database());
    StoredPayments payments(kOpostenPayments);
    SettledItemLocks locks(items, cutoff, payments);
    for (items.first(); !items.eof(); items.next()) {
        locks.reach();
        // Called for every row before the filter, so the position runs up to the total even when
        // few items qualify.
        if (progress && !progress(++position, total)) {
            tx.commit();
            return false;
        }
        if (!AuslagUpTo(items, cutoff) || !RowValue::Bool(items, "O_Erledigt"))
            continue;
        // An item another workstation holds (a payment being entered) stays unmarked with its
        // payments: its savepoint takes back what was marked of it.
        Transaction itemTx(items.database());
        try {
            // The item is opened before its payments, so a refused item ends the attempt before
            // any payment is touched.
            items.edit();
            QString history;
            payments.forEach(RowValue::Str(items, "R_Nr"), [&](Table& payment) {
                history += OpostenHistoryLine(payment);
                payment.edit();
                RowValue::Set(payment, "OZ_Selected", true);
                payment.post();
            });
            // Replaces the whole memo. An item without payments gets an empty text and is marked
            // all the same.
            RowValue::SetStr(items, "R_Memo", history);
            RowValue::Set(items, "R_Selected", true);
            items.post();
            itemTx.commit();
        } catch (const EDatabaseError& e) {
            if (e.code() != DbErrorCode::RecordLocked)
                throw;
            // The refusal may have come from the item or from a payment, the latter with the item
            // already in edit. Both tables therefore leave edit state before the savepoint is
            // rolled back.
            CancelEdit(items);
            CancelEdit(payments.table());
            itemTx.rollback();
            if (left)
                left->append(RowValue::Str(items, "R_Nr") + QStringLiteral(": ") + e.message());
        }
    }
    tx.commit();
    return true;
}

int FinishOpostenAuslagerung(TDateTime cutoff)
{
    {
        // The inner block ends the transaction and closes the table before SettleMarkedPayments
        // works on the same tables.
        Table items(kTuloDB, QStringLiteral("OpKopf.DB"));
        items.open();
        Transaction tx(items.database());
        StoredPayments payments(kOpostenPayments);
        SettledItemLocks locks(items, cutoff, payments);
        for (items.first(); !items.eof(); items.next()) {
            locks.reach();
            if (!AuslagUpTo(items, cutoff) || !RowValue::Bool(items, "O_Erledigt"))
                continue;
            // Items still found here were not moved, so their payments lose the mark. Otherwise
            // the closing step would meet them as marked payments although their item is still in
            // the list.
            payments.forEach(RowValue::Str(items, "R_Nr"), [](Table& payment) {
                if (!RowValue::Bool(payment, "OZ_Selected"))
                    return;
                payment.edit();
                RowValue::Set(payment, "OZ_Selected", false);
                payment.post();
            });
            if (RowValue::Bool(items, "R_Selected"))
                ClearItemMark(items);
        }
        tx.commit();
    }
    return SettleMarkedPayments(kOpostenPayments, QStringLiteral("OpKopf.DB"));
}
