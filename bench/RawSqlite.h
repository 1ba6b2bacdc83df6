// Raw sqlite3 on the engine's files, for the baselines the benches compare with: the engine's
// durability (rollback journal, synchronous FULL) and its German collation, so the same indexes
// cost the same.
#pragma once

#include "platform/db/store/GermanCollation.h"

#include <QString>

#include <sqlite3.h>

#include <string>
#include <vector>

namespace RawSqlite
{

inline void Exec(sqlite3* db, const char* sql)
{
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

inline sqlite3* Open(const QString& file)
{
    sqlite3* db = nullptr;
    sqlite3_open(file.toUtf8().constData(), &db);
    Exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; PRAGMA cache_size=-16000;");
    RegisterGermanCollation(db);
    return db;
}

// The quoted SQL name of a table by its engine key (lower case, without ".db").
inline std::string TableName(sqlite3* db, const char* key)
{
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT \"sqlName\" FROM \"__tables\" WHERE \"key\" = ?", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
    std::string name;
    if (sqlite3_step(st) == SQLITE_ROW)
        name = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    return "\"" + name + "\"";
}

// The columns of a stored table but the engine's row id (the first).
inline std::vector<std::string> Columns(sqlite3* db, const std::string& table)
{
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, ("PRAGMA table_info(" + table + ")").c_str(), -1, &st, nullptr);
    std::vector<std::string> columns;
    while (sqlite3_step(st) == SQLITE_ROW)
        columns.push_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
    sqlite3_finalize(st);
    if (!columns.empty())
        columns.erase(columns.begin());
    return columns;
}

inline std::string ColumnList(const std::vector<std::string>& columns)
{
    std::string names;
    for (const std::string& c : columns)
        names += (names.empty() ? "\"" : ",\"") + c + "\"";
    return names;
}

inline std::string InsertSql(const std::string& table, const std::vector<std::string>& columns)
{
    std::string values;
    for (size_t i = 0; i < columns.size(); ++i)
        values += i == 0 ? "?" : ",?";
    return "INSERT INTO " + table + "(" + ColumnList(columns) + ") VALUES(" + values + ")";
}

inline sqlite3_stmt* Prepare(sqlite3* db, const std::string& sql)
{
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    return st;
}

// Binds the columns of the current row of `from` (beginning at column `first`) to `to`.
inline void BindRow(sqlite3_stmt* from, int first, sqlite3_stmt* to, size_t columns)
{
    for (size_t c = 0; c < columns; ++c)
        sqlite3_bind_value(to, int(c) + 1, sqlite3_column_value(from, int(c) + first));
}

inline void StepReset(sqlite3_stmt* st)
{
    sqlite3_step(st);
    sqlite3_reset(st);
}

} // namespace RawSqlite
