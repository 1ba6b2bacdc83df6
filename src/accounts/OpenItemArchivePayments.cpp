/*
 * Decides by their payments whether marked items may go to the archive, and clears the payment
 * marks afterwards. MoveStaysOverStoredPayments builds the test a move asks for each item; it
 * reads the payments once and hands them to the given rule, for which OpenItemStaysInMove supplies
 * the common checks. SettleMarkedPayments runs after the move in a transaction of its own and goes
 * by which items are still in the table.
 */
#include "accounts/OpenItemArchivePayments.h"

#include "core/data/CommonDB.h"
#include "core/data/RowValues.h"
#include "platform/db/locks/RecordLockBatch.h"
#include "platform/db/store/Session.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"

#include <QSet>
#include <QVector>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

StoredPayments::StoredPayments(const QString& paymentTable)
    : table_(kTuloDB, paymentTable)
{
    table_.setIndexName(QStringLiteral("I_RgNo"));
    table_.open();
    const int count = table_.recordCount();
    // Row ids and invoice numbers come from two separate reads and are paired by position, which
    // holds only while both return the same number of rows.
    const std::vector<qint64> ids = table_.rowIdsAt(0, count);
    const std::vector<QVector<QVariant>> numbers
        = table_.readRows(0, count, {table_.fieldByName(QStringLiteral("OZ_RgNo"))});
    if (numbers.size() == ids.size()) {
        for (size_t i = 0; i < ids.size(); ++i)
            byNumber_[numbers[i].first().toString()].append(ids[i]);
        return;
    }
    // A row deleted meanwhile: the cursor tells the rows as they are.
    for (table_.first(); !table_.eof(); table_.next())
        byNumber_[RowValue::Str(table_, "OZ_RgNo")].append(table_.rowId());
}

QVector<qint64> StoredPayments::rowsOf(const QString& rgNr) const
{
    // The item's payments are those of exactly its number.
    return rgNr.isEmpty() ? QVector<qint64>() : byNumber_.value(rgNr);
}

QString PaymentsChangedSinceMarkingText()
{
    return QStringLiteral("Seit der Markierung wurde eine Zahlung erfasst, geändert oder gelöscht.");
}

QString OpenItemStaysInMove(
    const Table& item, StoredPayments& payments, const std::function<void(const Table& payment)>& alsoVisit)
{
    if (!RowValue::Bool(item, "O_Erledigt"))
        return QStringLiteral("Der Posten ist nicht mehr erledigt.");
    bool unmarked = false;
    payments.forEach(RowValue::Str(item, "R_Nr"), [&](const Table& payment) {
        // The walk does not stop at the first unmarked payment, because alsoVisit must still see
        // the rest.
        unmarked |= !RowValue::Bool(payment, "OZ_Selected");
        if (alsoVisit)
            alsoVisit(payment);
    });
    return unmarked ? PaymentsChangedSinceMarkingText() : QString();
}

AuslagStays MoveStaysOverStoredPayments(
    const QString& paymentTable, std::function<QString(const Table& item, StoredPayments& payments)> stays)
{
    // Copies of the returned function share this one set of payments. It is kept once read, so
    // each move needs a new function; a reused one would answer from the earlier move's payments.
    auto payments = std::make_shared<std::optional<StoredPayments>>();
    return [paymentTable, payments, stays = std::move(stays)](const Table& item) {
        if (!*payments)
            payments->emplace(paymentTable);
        return stays(item, **payments);
    };
}

int SettleMarkedPayments(const QString& paymentTable, const QString& itemTable)
{
    // Read and written in one transaction: no item leaves or comes meanwhile.
    Transaction tx(Session::instance().database(kTuloDB));
    Table items(kTuloDB, itemTable);
    items.open();
    // Letter case aside: a payment that may be an item's stays.
    QSet<QString> numbers;
    for (const QVector<QVariant>& row :
        items.readRows(0, items.recordCount(), {items.fieldByName(QStringLiteral("R_Nr"))}))
        numbers.insert(row.first().toString().toCaseFolded());
    Table payments(kTuloDB, paymentTable);
    payments.setFilter(QStringLiteral("OZ_Selected='true'"));
    payments.setFiltered(true);
    payments.open();
    // The ids are collected before anything is changed: clearing a mark takes the row out of the
    // filter, so stepping with next() could miss rows.
    const std::vector<qint64> ids = payments.rowIdsAt(0, payments.recordCount());
    const QVector<qint64> rows(ids.begin(), ids.end());
    RecordLockBatch locks(payments);
    const QHash<qint64, QString> held = locks.lock(rows);
    int deleted = 0;
    for (const qint64 row : rows) {
        // Rows that are locked elsewhere or can no longer be found are passed over and not
        // counted.
        if (held.contains(row) || !payments.gotoBookmark(row))
            continue;
        // With item "R7" left in the table and marked payments "r7" and "R8", "r7" only loses its
        // mark, "R8" is deleted and the result is 1.
        if (numbers.contains(RowValue::Str(payments, "OZ_RgNo").toCaseFolded())) {
            payments.edit();
            RowValue::Set(payments, "OZ_Selected", false);
            payments.post();
        } else {
            payments.deleteRecord();
            ++deleted;
        }
    }
    tx.commit();
    return deleted;
}
