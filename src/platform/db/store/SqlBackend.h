#pragma once

#include "platform/db/values/FieldTypes.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVector>

#include <functional>
#include <optional>
#include <vector>

// The seam between the table engine and its SQL store. Everything above it speaks in tables,
// columns, keys and row ids; every SQL text lives behind it.
//
// Stored values are a null QVariant, qlonglong, double, QString or QByteArray.

// The physical shape of one table: its SQL name and its columns in field order.
struct TableShape {
    quint64 serial = 0; // unique per shape in the process; keys cached statements
    QString sqlName;
    QStringList columns;
    QVector<TFieldType> types;
};

// One term of an order or of a key: a column, its direction and whether text compares in the
// German order ("DE") instead of by code points.
struct KeyTerm {
    int column = 0;
    bool descending = false;
    bool german = false;
};

// A comparison of the leading columns of a key with bound values.
struct KeyCondition {
    enum Op { AtLeast, AtMost, Equal };
    QVector<KeyTerm> terms;
    QVariantList values; // one per term
    Op op = Equal;
};

// A test of one column against a value as Locate does it.
struct MatchTerm {
    int column = 0;
    QVariant value; // null: the column must be null
    bool caseInsensitive = false;
    bool partial = false;
};

// What a cursor shows: order and conditions.
struct ViewQuery {
    const TableShape* shape = nullptr;
    QVector<KeyTerm> order; // the row id always breaks ties
    QVector<KeyCondition> keys;
    QString filterWhere; // from ParseFilter; column names only, '?' parameters
    QVariantList filterParams;
    QVector<MatchTerm> matches;
};

// An index as the store builds it.
struct StoreIndex {
    QString name; // per table; empty for the primary index
    QVector<KeyTerm> terms;
    bool unique = false;
    bool primary = false; // also refuses a second row with an empty key
};

// One destination column of a bulk row copy.
struct CopyColumn {
    int column = 0; // destination column
    TFieldType type = ftUnknown; // of the destination field
    int size = 0; // of the destination field
    int source = -1; // source column, or -1 for none
    TFieldType sourceType = ftUnknown;
    QVariant fixed; // stored value for every row when there is no source column
    bool newNumber = false; // autoincrement: one above the column's highest value, row by row
};

// A copy of every row of one table into another (of the same or another database), in row order.
// Destination columns not listed stay null.
struct RowCopy {
    const TableShape* source = nullptr;
    const TableShape* dest = nullptr;
    QVector<CopyColumn> columns;
    std::function<void(qint64)> progress; // every few hundred rows
};

// The rows a statement of the catalogue (NamedStatements.h) selected: stored values from the
// store; field values of `types` once the database converted them.
struct StatementRows {
    QStringList columns;
    QVector<TFieldType> types;
    QVector<QVector<QVariant>> rows;
};

// The catalogue entry of one table.
struct StoredTable {
    QString name; // as created, e.g. "Objekte.DB"
    QString sqlName;
    TTableDef def;
};

class SqlBackend
{
public:
    virtual ~SqlBackend() = default;

    virtual void open(const QString& filePath) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    virtual void begin() = 0; // immediate: takes the write lock at once
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual void savepoint(int level) = 0;
    virtual void release(int level) = 0;
    virtual void rollbackTo(int level) = 0;

    // Catalogue (keys are lower case names without extension).
    virtual QVector<StoredTable> tables() = 0;
    virtual std::optional<StoredTable> table(const QString& key) = 0;
    virtual bool hasTable(const QString& key) = 0; // without reading its definition
    virtual void createTable(const QString& key, const QString& name, const QString& sqlName,
        const TTableDef& def, const QVector<StoreIndex>& indexes)
        = 0;
    virtual void dropTable(const QString& key) = 0;
    virtual void setIndexDefs(const QString& key, const QVector<TIndexDef>& defs) = 0;
    virtual void createIndex(const TableShape& shape, const StoreIndex& index) = 0;
    virtual void dropStoreIndex(const TableShape& shape, const QString& indexName) = 0;
    virtual void vacuum() = 0;
    virtual void backupTo(const QString& filePath) = 0;
    // The file this connection works on no longer stands under its name: another program moved it
    // away or put another file in its place (a restore).
    virtual bool fileReplaced() = 0;

    // Rows.
    virtual std::vector<qint64> selectRowIds(const ViewQuery& query) = 0;
    virtual std::optional<qint64> firstRowId(const ViewQuery& query) = 0;
    virtual bool rowMatches(const ViewQuery& query, qint64 rowId) = 0;
    virtual bool readRow(const TableShape& shape, qint64 rowId, QVector<QVariant>& values) = 0;
    virtual bool readColumns(
        const TableShape& shape, const QVector<int>& columns, qint64 rowId, QVector<QVariant>& values)
        = 0;
    // The columns of many rows in one statement: `visit` gets every row found (in no set order)
    // with its id and the columns' stored values; ids of rows that no longer exist are passed over.
    virtual void readColumnsOfRows(const TableShape& shape, const QVector<int>& columns, const qint64* rowIds,
        int count, const std::function<void(qint64, const QVector<QVariant>&)>& visit)
        = 0;
    // Inserts a row; autoIncColumns get one above the column's maximum. Returns the row id.
    virtual qint64 insertRow(
        const TableShape& shape, const QVector<QVariant>& values, const QVector<int>& autoIncColumns)
        = 0;
    // False when the row does not exist.
    virtual bool updateRow(
        const TableShape& shape, qint64 rowId, const QVector<int>& columns, const QVector<QVariant>& values)
        = 0;
    virtual bool deleteRow(const TableShape& shape, qint64 rowId) = 0;
    virtual void deleteAllRows(const TableShape& shape) = 0;
    virtual qint64 countRows(const TableShape& shape) = 0;
    // Changes when another connection, of this program or another one, commits to the file; the
    // connection's own commits leave it as it is.
    virtual qint64 othersCommitCount() = 0;
    virtual void forEachRow(
        const TableShape& shape, const std::function<void(qint64, const QVector<QVariant>&)>& visit)
        = 0;

    // Runs over many rows. The ids of the rows whose column holds one of the stored values
    // (exactly as stored), in no set order, a few hundred values per statement.
    virtual std::vector<qint64> rowIdsWhereIn(const TableShape& shape, int column, const QVariantList& values)
        = 0;
    // Deletes the rows with one prepared statement; the number deleted (ids gone are passed over).
    virtual qint64 deleteRows(const TableShape& shape, const qint64* rowIds, int count) = 0;
    // Sets one column of the rows to a stored value with one prepared statement; the number
    // changed (ids gone are passed over).
    virtual qint64 updateColumn(
        const TableShape& shape, int column, const QVariant& value, const qint64* rowIds, int count)
        = 0;

    // Copies the rows in one pass when this store can read `source` and convert every value as
    // the field conversion would. nullopt when it cannot: rows may already have been inserted,
    // and the caller rolls them back and copies row by row. Inside a transaction of the caller.
    virtual std::optional<qint64> copyRowsFrom(SqlBackend& /*source*/, const RowCopy& /*copy*/)
    {
        return std::nullopt;
    }

    // Statements of the catalogue: plain SQL with one '?' per stored value. A select is read
    // whole, so no read stays open on the file; a write gives the number of rows it changed.
    virtual StatementRows selectStatement(const QString& sql, const QVariantList& params) = 0;
    virtual qint64 executeStatement(const QString& sql, const QVariantList& params) = 0;

    // Counters (inside a transaction of the caller).
    virtual QVariant maxValue(const TableShape& shape, int column) = 0;
    virtual qint64 reservedId(const QString& key, const QString& column) = 0; // 0 when none
    virtual void setReservedId(const QString& key, const QString& column, qint64 value) = 0;
    virtual void clearReservedIds(const QString& key) = 0;
};
