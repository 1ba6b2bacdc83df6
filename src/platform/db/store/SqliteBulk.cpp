// Statements of the SQLite store for runs over many rows: each prepared once and stepped for
// every value or row.
#include "platform/db/store/SqliteBackend.h"

#include <sqlite3.h>

#include <algorithm>

namespace
{

const QString kBulkRowId = SqlRowIdColumn();

// A cached statement in use: reset when done, so its read ends, and counted so the cache keeps it.
class BulkStatement
{
public:
    BulkStatement(sqlite3_stmt* st, int& inUse)
        : st_(st)
        , inUse_(inUse)
    {
        ++inUse_;
    }
    ~BulkStatement()
    {
        sqlite3_reset(st_);
        --inUse_;
    }
    BulkStatement(const BulkStatement&) = delete;
    BulkStatement& operator=(const BulkStatement&) = delete;
    operator sqlite3_stmt*() const { return st_; }

private:
    sqlite3_stmt* st_;
    int& inUse_;
};

} // namespace

std::vector<qint64> SqliteBackend::rowIdsWhereIn(
    const TableShape& shape, int column, const QVariantList& values)
{
    // A fixed number of values per statement keeps one cached text; a short last batch repeats
    // its last value, which IN takes once.
    constexpr int kValuesPerStatement = 250;
    std::vector<qint64> ids;
    const int count = int(values.size());
    if (count == 0)
        return ids;
    QString marks = QStringLiteral("?");
    for (int i = 1; i < kValuesPerStatement; ++i)
        marks += QStringLiteral(", ?");
    const QString col = SqlQuoted(shape.columns.value(column));
    const QString sql = QStringLiteral("SELECT ") + kBulkRowId + QStringLiteral(" FROM ")
        + SqlQuoted(shape.sqlName) + QStringLiteral(" WHERE ") + col + QStringLiteral(" IN (") + marks
        + QLatin1Char(')');
    BulkStatement st(prepare(sql), inUse_);
    for (int from = 0; from < count; from += kValuesPerStatement) {
        const int n = std::min(kValuesPerStatement, count - from);
        sqlite3_reset(st);
        for (int i = 0; i < kValuesPerStatement; ++i)
            bind(st, i + 1, values[from + std::min(i, n - 1)]);
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            ids.push_back(sqlite3_column_int64(st, 0));
        if (rc != SQLITE_DONE)
            fail(rc, sql);
    }
    return ids;
}

qint64 SqliteBackend::deleteRows(const TableShape& shape, const qint64* rowIds, int count)
{
    if (count <= 0)
        return 0;
    const QString sql = QStringLiteral("DELETE FROM ") + SqlQuoted(shape.sqlName) + QStringLiteral(" WHERE ")
        + kBulkRowId + QStringLiteral(" = ?");
    BulkStatement st(prepare(sql), inUse_);
    return stepPerRow(st, sql, 1, rowIds, count);
}

qint64 SqliteBackend::updateColumn(
    const TableShape& shape, int column, const QVariant& value, const qint64* rowIds, int count)
{
    if (count <= 0)
        return 0;
    const QString sql = QStringLiteral("UPDATE ") + SqlQuoted(shape.sqlName) + QStringLiteral(" SET ")
        + SqlQuoted(shape.columns.value(column)) + QStringLiteral(" = ? WHERE ") + kBulkRowId
        + QStringLiteral(" = ?");
    BulkStatement st(prepare(sql), inUse_);
    bind(st, 1, value);
    return stepPerRow(st, sql, 2, rowIds, count);
}

qint64 SqliteBackend::stepPerRow(
    sqlite3_stmt* st, const QString& sql, int idParam, const qint64* rowIds, int count)
{
    qint64 changed = 0;
    for (int i = 0; i < count; ++i) {
        sqlite3_reset(st);
        bindRowId(st, idParam, rowIds[i]);
        const int rc = sqlite3_step(st);
        if (rc != SQLITE_DONE)
            fail(rc, sql);
        changed += sqlite3_changes(db_);
    }
    return changed;
}
