#include "accounts/OpenItemArchivePayments.h"

#include "core/data/CommonDB.h"
#include "core/data/RowValues.h"
#include "platform/db/RecordLockBatch.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"

#include <QSet>
#include <QVector>

#include <vector>

void ForEachStoredPayment(
    const QString& paymentTable, const QString& rgNr, const std::function<void(const Table& payment)>& visit)
{
    if (rgNr.isEmpty())
        return;
    Table payments(kTuloDB, paymentTable);
    payments.setIndexName(QStringLiteral("I_RgNo"));
    payments.setRange({rgNr}, {rgNr});
    payments.open();
    // The index ignores letter case; the item's payments are those of exactly its number.
    for (payments.first(); !payments.eof(); payments.next())
        if (RowValue::Str(payments, "OZ_RgNo") == rgNr)
            visit(payments);
}

QString PaymentsChangedSinceMarkingText()
{
    return QStringLiteral("Seit der Markierung wurde eine Zahlung erfasst, geändert oder gelöscht.");
}

QString OpenItemStaysInMove(const Table& item, const QString& paymentTable)
{
    if (!RowValue::Bool(item, "O_Erledigt"))
        return QStringLiteral("Der Posten ist nicht mehr erledigt.");
    bool unmarked = false;
    ForEachStoredPayment(paymentTable, RowValue::Str(item, "R_Nr"),
        [&unmarked](const Table& payment) { unmarked |= !RowValue::Bool(payment, "OZ_Selected"); });
    return unmarked ? PaymentsChangedSinceMarkingText() : QString();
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
    const std::vector<qint64> ids = payments.rowIdsAt(0, payments.recordCount());
    const QVector<qint64> rows(ids.begin(), ids.end());
    RecordLockBatch locks(payments);
    const QHash<qint64, QString> held = locks.lock(rows);
    int deleted = 0;
    for (const qint64 row : rows) {
        if (held.contains(row) || !payments.gotoBookmark(row))
            continue;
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
