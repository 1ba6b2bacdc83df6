#include "accounts/PaymentItemHold.h"

#include "core/data/CommonDB.h"
#include "core/data/RowValues.h"
#include "platform/db/locks/RecordLockBatch.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"

#include <QMetaObject>
#include <QPointer>
#include <QVariant>

#include <memory>
#include <utility>

namespace
{

struct Hold {
    Table* items = nullptr;
    PaymentItemRules rules;
    std::unique_ptr<RecordLockBatch> lock;
    qint64 row = -1;
    QVariant itemId;
    QString rgNr;
    // From the payment's post or delete to its booking.
    std::unique_ptr<Transaction> tx;
    std::unique_ptr<Table> stored;
    // The payment as typed, given back when its booking is refused after it was written.
    Table::TypedRow typed;
};

void EndWrite(Hold& h)
{
    h.stored.reset();
    h.tx.reset(); // rolled back unless committed
    h.typed = {};
}

void Release(Hold& h)
{
    EndWrite(h);
    h.lock.reset();
    h.row = -1;
    h.itemId.clear();
    h.rgNr.clear();
}

[[noreturn]] void ItemGone(const QString& rgNr)
{
    throw EDatabaseError(PaymentItemGoneText(rgNr), DbErrorCode::RecordDeleted);
}

// The held item as stored now; null when it is gone (moved to the archive, deleted, renumbered).
std::unique_ptr<Table> StoredItem(const Hold& h)
{
    auto item = std::make_unique<Table>(h.items->databaseName(), h.items->tableName());
    if (!OpenFirstStoredRow(*item, {QStringLiteral("R_ID")}, {h.itemId})
        || RowValue::Str(*item, "R_Nr") != h.rgNr)
        return nullptr;
    return item;
}

// The list still shows an item that is gone: it is read again once the refusal is over.
void RefreshListLater(Table* items)
{
    QMetaObject::invokeMethod(
        items,
        [list = QPointer<Table>(items)] {
            if (!list || !list->isActive() || list->state() != dsBrowse)
                return;
            try {
                list->refresh();
            } catch (const EDatabaseError&) {
                // The list is read again with its next move.
            }
        },
        Qt::QueuedConnection);
}

// Takes the lock of the list's current item unless it is held already; refused with the engine's
// lock message when another workstation holds it, and when the item is gone.
void HoldItem(Hold& h)
{
    if (h.rules.requireRight)
        h.rules.requireRight();
    Table& items = *h.items;
    if (!items.isActive() || items.isEmpty())
        ItemGone(QString());
    const qint64 row = items.rowId();
    if (h.lock && h.row == row)
        return;
    Release(h);
    auto lock = std::make_unique<RecordLockBatch>(items);
    lock->lockAll({row});
    h.lock = std::move(lock);
    h.row = row;
    h.itemId = RowValue::Value(items, "R_ID");
    h.rgNr = RowValue::Str(items, "R_Nr");
    if (!StoredItem(h)) {
        const QString rgNr = h.rgNr;
        Release(h);
        RefreshListLater(h.items);
        ItemGone(rgNr);
    }
}

// Before a post or delete: the transaction begun and the payment's item read in it, under its
// lock. That is the item the payment was begun on, wherever the list has moved since.
void BeginWrite(Hold& h, Table& payment, bool dropOnGone)
{
    if (h.lock) {
        if (h.rules.requireRight)
            h.rules.requireRight();
    } else {
        HoldItem(h);
    }
    h.tx = std::make_unique<Transaction>(payment.database());
    if (RowValue::Str(payment, "OZ_RgNo").compare(h.rgNr, Qt::CaseInsensitive) == 0)
        h.stored = StoredItem(h);
    if (h.stored)
        return;
    const QString rgNr = RowValue::Str(payment, "OZ_RgNo");
    Release(h);
    if (dropOnGone && (payment.state() == dsInsert || payment.state() == dsEdit))
        payment.cancel(); // it has nothing left to be booked on
    RefreshListLater(h.items);
    ItemGone(rgNr);
}

void FinishWrite(Hold& h, Table& payment)
{
    if (!h.tx || !h.stored)
        return;
    try {
        if (h.rules.book)
            h.rules.book(*h.stored);
        h.tx->commit();
    } catch (...) {
        // The payment's row went with the rollback: a payment being typed is typed again, its item
        // still held, so that F10 can try once more.
        const Table::TypedRow typed = h.typed;
        EndWrite(h);
        if (!RetypeAfterUndo(payment, typed))
            Release(h);
        throw;
    }
    Release(h);
    if (h.rules.afterBook)
        h.rules.afterBook();
}

} // namespace

QString OpenItemGoneText(const QString& rgNr)
{
    return QStringLiteral("Die Rechnung %1 ist nicht mehr in den offenen Posten: sie wurde inzwischen an "
                          "einem anderen Arbeitsplatz ausgelagert oder gelöscht.")
        .arg(rgNr);
}

QString PaymentItemGoneText(const QString& rgNr)
{
    return OpenItemGoneText(rgNr) + QStringLiteral("\rDie Zahlung wurde nicht gespeichert.");
}

void AttachPaymentItemHold(Table& payments, Table& items, PaymentItemRules rules)
{
    auto h = std::make_shared<Hold>();
    h->items = &items;
    h->rules = std::move(rules);
    payments.beforeInsert = [h](Table&) { HoldItem(*h); };
    // A new payment refused before it is shown lets its item go again.
    payments.onNewRecord = [h, fill = payments.onNewRecord](Table& t) {
        try {
            if (fill)
                fill(t);
        } catch (...) {
            Release(*h);
            throw;
        }
    };
    payments.beforeEdit = [h](Table&) { HoldItem(*h); };
    payments.beforePost = [h](Table& t) {
        BeginWrite(*h, t, true);
        try {
            if (h->rules.beforeWrite)
                h->rules.beforeWrite(t);
        } catch (...) {
            EndWrite(*h); // still being typed
            throw;
        }
        h->typed = t.typedRow();
    };
    payments.beforeDelete = [h](Table& t) {
        BeginWrite(*h, t, false);
        try {
            if (h->rules.beforeRemove)
                h->rules.beforeRemove(t);
        } catch (...) {
            Release(*h);
            throw;
        }
    };
    payments.afterPost = [h](Table& t) { FinishWrite(*h, t); };
    payments.afterDelete = [h](Table& t) { FinishWrite(*h, t); };
    // A refused post keeps the payment being typed, and its item held.
    payments.onPostError = [h](Table&, const EDatabaseError&, TDataAction& action) {
        if (action != daRetry)
            EndWrite(*h);
    };
    const auto ended = [h](Table&, const EDatabaseError&, TDataAction& action) {
        if (action != daRetry)
            Release(*h);
    };
    payments.onDeleteError = ended;
    payments.onEditError = ended;
    payments.afterCancel = [h](Table&) { Release(*h); };
}
