/*
 * Finds, deletes and updates rows of one table, with row locks and the transaction handled in one
 * place. Field names are looked up and values converted to stored form first; deleteRows and
 * updateRows then hand inLockedBatches a write function, which it calls once per locked batch.
 * That function writes through the backend and afterwards reports the batch to the Database.
 */
#include "platform/db/table/BulkRows.h"

#include "platform/db/locks/RecordLockBatch.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/Session.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/TableStore.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/StoredValue.h"

#include <algorithm>
#include <optional>

BulkRows::BulkRows(const QString& databaseName, const QString& tableName)
    : db_(Session::instance().database(databaseName))
    , store_(db_->store(tableName))
{
    // The other methods dereference store_ without a check, so an unknown table has to end the
    // construction here.
    if (!store_)
        throw EDatabaseError(
            QStringLiteral("Tabelle %1 existiert nicht.").arg(tableName), DbErrorCode::TableNotFound);
}

BulkRows::~BulkRows() = default;

QVector<qint64> BulkRows::rowIdsWhere(const QString& field, const QVariantList& values)
{
    const int column = store_->columnOf(field);
    if (column < 0)
        ThrowFieldNotFound(field);
    const TFieldDef& def = store_->def.fields[column];
    QVariantList stored;
    stored.reserve(values.size());
    for (const QVariant& v : values)
        stored.append(ToStored(def.type, ToFieldValue(def.type, def.size, v, def.name)));
    const std::vector<qint64> ids = db_->backend().rowIdsWhereIn(store_->shape, column, stored);
    return QVector<qint64>(ids.cbegin(), ids.cend());
}

int BulkRows::deleteRows(const QVector<qint64>& rowIds)
{
    return inLockedBatches(rowIds, [&](const QVector<qint64>& batch) {
        const qint64 deleted = db_->backend().deleteRows(store_->shape, batch.constData(), int(batch.size()));
        // Gets the batch as requested, whether or not each id still had a row; the count returned
        // comes from the backend alone.
        db_->rowsDeleted(*store_, batch);
        return deleted;
    });
}

int BulkRows::updateRows(const QVector<qint64>& rowIds, const QString& field, const QVariant& value)
{
    const int column = store_->columnOf(field);
    if (column < 0)
        ThrowFieldNotFound(field);
    const TFieldDef& def = store_->def.fields[column];
    // Converted once, ahead of the transaction and the locks, and shared by every batch.
    const QVariant stored = ToStored(def.type, ToFieldValue(def.type, def.size, value, def.name));
    return inLockedBatches(rowIds, [&](const QVector<qint64>& batch) {
        const qint64 changed = db_->backend().updateColumn(
            store_->shape, column, stored, batch.constData(), int(batch.size()));
        db_->rowsUpdated(*store_, batch);
        return changed;
    });
}

int BulkRows::inLockedBatches(
    const QVector<qint64>& rowIds, const std::function<qint64(const QVector<qint64>& batch)>& write)
{
    if (rowIds.isEmpty())
        return 0;
    // As a post: the file's write lock first, so no other program locks a row in between.
    std::optional<Transaction> own;
    if (!db_->inTransaction())
        own.emplace(*db_);
    qint64 written = 0;
    // Declared after own, so when a batch throws, the locks are destroyed before the transaction
    // is.
    RecordLockBatch locks(db_->folder(), store_->key);
    // The last batch may be shorter: 12000 ids run as 5000, 5000 and 2000.
    for (qsizetype from = 0; from < rowIds.size(); from += BatchSize) {
        const QVector<qint64> batch = rowIds.mid(from, BatchSize);
        locks.lockAll(batch);
        written += write(batch);
    }
    locks.release();
    // Inside a caller's transaction own stays empty, and the commit is left to the caller.
    if (own)
        own->commit();
    return int(written);
}

int BulkRows::deleteWhere(const QString& field, const QVariantList& values)
{
    return deleteRows(rowIdsWhere(field, values));
}
