#pragma once

#include "platform/db/store/SqlBackend.h"

#include <QHash>
#include <QPair>
#include <QString>
#include <QVector>

struct sqlite3;
struct sqlite3_stmt;

// A name as a quoted SQL identifier.
QString SqlQuoted(const QString& name);
// The store's own row id column, quoted.
QString SqlRowIdColumn();

// The SQLite store: one file with a rollback journal, the catalogue in tables of its own.
class SqliteBackend : public SqlBackend
{
public:
    SqliteBackend() = default;
    ~SqliteBackend() override;

    void open(const QString& filePath) override;
    void close() override;
    bool isOpen() const override { return db_ != nullptr; }

    void begin() override;
    void commit() override;
    void rollback() override;
    void savepoint(int level) override;
    void release(int level) override;
    void rollbackTo(int level) override;

    QVector<StoredTable> tables() override;
    std::optional<StoredTable> table(const QString& key) override;
    bool hasTable(const QString& key) override;
    void createTable(const QString& key, const QString& name, const QString& sqlName, const TTableDef& def,
        const QVector<StoreIndex>& indexes) override;
    void dropTable(const QString& key) override;
    void setIndexDefs(const QString& key, const QVector<TIndexDef>& defs) override;
    void createIndex(const TableShape& shape, const StoreIndex& index) override;
    void dropStoreIndex(const TableShape& shape, const QString& indexName) override;
    void vacuum() override;
    void backupTo(const QString& filePath) override;
    bool fileReplaced() override;

    std::vector<qint64> selectRowIds(const ViewQuery& query) override;
    std::optional<qint64> firstRowId(const ViewQuery& query) override;
    bool rowMatches(const ViewQuery& query, qint64 rowId) override;
    bool readRow(const TableShape& shape, qint64 rowId, QVector<QVariant>& values) override;
    bool readColumns(const TableShape& shape, const QVector<int>& columns, qint64 rowId,
        QVector<QVariant>& values) override;
    void readColumnsOfRows(const TableShape& shape, const QVector<int>& columns, const qint64* rowIds,
        int count, const std::function<void(qint64, const QVector<QVariant>&)>& visit) override;
    qint64 insertRow(const TableShape& shape, const QVector<QVariant>& values,
        const QVector<int>& autoIncColumns) override;
    bool updateRow(const TableShape& shape, qint64 rowId, const QVector<int>& columns,
        const QVector<QVariant>& values) override;
    bool deleteRow(const TableShape& shape, qint64 rowId) override;
    void deleteAllRows(const TableShape& shape) override;
    qint64 countRows(const TableShape& shape) override;
    qint64 othersCommitCount() override;
    void forEachRow(
        const TableShape& shape, const std::function<void(qint64, const QVector<QVariant>&)>& visit) override;

    // Runs over many rows (SqliteBulk.cpp).
    std::vector<qint64> rowIdsWhereIn(
        const TableShape& shape, int column, const QVariantList& values) override;
    qint64 deleteRows(const TableShape& shape, const qint64* rowIds, int count) override;
    qint64 updateColumn(
        const TableShape& shape, int column, const QVariant& value, const qint64* rowIds, int count) override;

    std::optional<qint64> copyRowsFrom(SqlBackend& source, const RowCopy& copy) override;

    StatementRows selectStatement(const QString& sql, const QVariantList& params) override;
    qint64 executeStatement(const QString& sql, const QVariantList& params) override;

    QVariant maxValue(const TableShape& shape, int column) override;
    qint64 reservedId(const QString& key, const QString& column) override;
    void setReservedId(const QString& key, const QString& column, qint64 value) override;
    void clearReservedIds(const QString& key) override;

    sqlite3* handle() const { return db_; }

private:
    class Stmt;
    sqlite3_stmt* prepare(const QString& sql);
    void exec(const QString& sql);
    void clearStatements();
    void registered(int rc, const char* name);
    void useRollbackJournal();
    // Throws EDatabaseError with a German text; the statement goes to the engine log.
    [[noreturn]] void fail(int rc, const QString& sql);
    void check(int rc, const QString& sql);
    // Stored values only (null, integers, double, QString, QByteArray); anything else throws.
    void bind(sqlite3_stmt* st, int index, const QVariant& value);
    void bindRowId(sqlite3_stmt* st, int index, qint64 rowId);
    // Steps a prepared statement once for each row id (bound at idParam); the rows it changed.
    qint64 stepPerRow(sqlite3_stmt* st, const QString& sql, int idParam, const qint64* rowIds, int count);
    void checkParameterCount(sqlite3_stmt* st, int given);
    [[noreturn]] void unstorable(sqlite3_stmt* st, const QVariant& value);
    QVariant column(sqlite3_stmt* st, int index) const;
    // The conditions' values in the order they bind; with text, also the WHERE clause.
    void whereClause(const ViewQuery& q, QVariantList& params, QString* text) const;
    enum class ViewSql { RowIds, FirstRowId, RowMatches };
    // The statement of a view query, its text cached by the query's shape; params get its values.
    const QString& viewSql(const ViewQuery& q, ViewSql kind, QVariantList& params);
    QString orderClause(const ViewQuery& q) const;
    void ensureCatalogue();

    sqlite3* db_ = nullptr;
    QString path_;
    QHash<QString, sqlite3_stmt*> statements_;
    quint64 generation_ = 1; // moves on whenever the statement cache is emptied
    struct InsertSql {
        QString text;
        sqlite3_stmt* stmt = nullptr;
        quint64 generation = 0;
    };
    QHash<QPair<quint64, quint64>, InsertSql> insertSql_; // (shape, autoinc columns as bits)
    QHash<QPair<quint64, int>, QString> maxSql_; // (shape, column)
    QHash<QPair<quint64, QVector<int>>, QString> updateSql_; // (shape, columns written)
    QHash<QByteArray, QString> columnSql_;
    QHash<quint64, QString> rowSql_;
    QHash<QByteArray, QString> viewSql_; // by the shape of a view query
    struct RowsSql {
        QString shortList; // ids in a short IN list
        QString longList; // ids in a long IN list
        QString range; // ids from .. to
    };
    QHash<QPair<quint64, QVector<int>>, RowsSql> rowsSql_; // (shape, columns read)
    int inUse_ = 0; // statements stepping right now; the cache is only trimmed when none
    int lastFailure_ = 0; // SQLite's code of the last statement that failed
    // The failure for which SQLite undid the open transaction itself (0: none): nothing more of
    // that transaction is written or committed, its refusal is told again instead.
    int undoneBy_ = 0;
    void refuseUndone() const;
};
