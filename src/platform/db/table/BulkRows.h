#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVector>

#include <functional>
#include <memory>

class Database;
struct TableStore;

// Runs over many rows of one table at the store's pace: rows found by key values a few hundred
// per statement, record locks checked and registered a batch at a time (RecordLockBatch), one
// prepared statement for every row, and the table's cursors told once per batch instead of once
// per row. Works inside the caller's transaction, or in one of its own.
class BulkRows
{
public:
    // Rows per batch of record locks: one registry transaction registers them. A commit of the
    // session list is a flush to the disk (milliseconds), so batches are large.
    static constexpr int BatchSize = 5000;

    BulkRows(const QString& databaseName, const QString& tableName);
    ~BulkRows();
    BulkRows(const BulkRows&) = delete;
    BulkRows& operator=(const BulkRows&) = delete;

    std::shared_ptr<Database> database() const { return db_; }

    // The ids of the rows whose field holds one of the values (as a post stores them, exactly),
    // in no set order. Throws FieldNotFound.
    QVector<qint64> rowIdsWhere(const QString& field, const QVariantList& values);
    // Deletes the rows as a cursor's deleteRecord would (ids gone already are passed over),
    // without table events: refused with the engine's lock error, before anything of the batch
    // is deleted, when another session holds the table or one of the rows. The locks are held to
    // the end and released in one step. The rows deleted.
    int deleteRows(const QVector<qint64>& rowIds);
    int deleteWhere(const QString& field, const QVariantList& values);
    // Sets the field of the rows to the value as a cursor's post of that field would store it
    // (without table events), locked as deleteRows locks. The rows changed.
    int updateRows(const QVector<qint64>& rowIds, const QString& field, const QVariant& value);

private:
    // Locks the rows a batch at a time (a held row refuses the run before the batch is written),
    // writes each batch, releases the locks in one step; the rows written.
    int inLockedBatches(
        const QVector<qint64>& rowIds, const std::function<qint64(const QVector<qint64>& batch)>& write);

    std::shared_ptr<Database> db_;
    std::shared_ptr<TableStore> store_;
};
