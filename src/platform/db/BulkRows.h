#pragma once

#include <QString>
#include <QVariantList>
#include <QVector>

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

private:
    std::shared_ptr<Database> db_;
    std::shared_ptr<TableStore> store_;
};
