// Speed of the move into the archive: 10,000 marked delivery notes with three lines each go from
// the working database into the archive (new ids, lines re-pointed, sources deleted, journal).
// Baseline: the same rows copied and deleted with raw SQLite prepared statements, row by row in one
// transaction per file, on copies of the same database files. Goal: ratio at most 3.
#include "accounts/AuslagMove.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "schema/TableCatalog.h"
#include "schema/TableCreation.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{

constexpr int kAuslagDocs = 10'000;
constexpr int kAuslagLinesPerDoc = 3;

void FillAuslagSource(const QString& data)
{
    Table headers(data, QStringLiteral("LSkopf.DB"));
    headers.open();
    Table lines(data, QStringLiteral("LSsatz.DB"));
    lines.open();
    Transaction tx(headers.database());
    for (int id = 1; id <= kAuslagDocs; ++id) {
        headers.append();
        headers.fieldByName("R_ID")->setAsInteger(id);
        headers.fieldByName("R_Nr")->setAsString(QStringLiteral("LS-%1").arg(id));
        headers.fieldByName("R_KMatch")->setAsString(QStringLiteral("Kunde %1").arg(id % 500));
        headers.fieldByName("R_OMatch")->setAsString(QStringLiteral("Objekt %1").arg(id % 900));
        headers.fieldByName("R_KundenNr")->setAsInteger(id % 500);
        headers.fieldByName("R_ObjektNr")->setAsInteger(id % 900);
        headers.fieldByName("R_DatumErstell")->setAsDate(QDate(2006, 1, 1).addDays(id % 365));
        headers.fieldByName("R_Netto")->setAsFloat(id * 1.25);
        headers.fieldByName("R_Selected")->setAsBoolean(true);
        headers.post();
        for (int i = 1; i <= kAuslagLinesPerDoc; ++i) {
            lines.append();
            lines.fieldByName("S_ID")->setAsInteger(id * 10 + i);
            lines.fieldByName("S_Ref")->setAsInteger(id);
            lines.fieldByName("S_PosNr")->setAsInteger(i * 1000000);
            lines.fieldByName("S_Kurztext")->setAsString(QStringLiteral("Unterhaltsreinigung %1").arg(i));
            lines.fieldByName("S_Menge")->setAsFloat(i);
            lines.fieldByName("S_EPreis")->setAsFloat(12.5);
            lines.fieldByName("S_Netto")->setAsFloat(12.5 * i);
            lines.post();
        }
    }
    tx.commit();
}

std::string RawSqlName(sqlite3* db, const char* key)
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
std::vector<std::string> RawColumns(sqlite3* db, const std::string& table)
{
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, ("PRAGMA table_info(" + table + ")").c_str(), -1, &st, nullptr);
    std::vector<std::string> columns;
    while (sqlite3_step(st) == SQLITE_ROW)
        columns.push_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
    sqlite3_finalize(st);
    columns.erase(columns.begin());
    return columns;
}

std::string RawInsertSql(const std::string& table, const std::vector<std::string>& columns)
{
    std::string names;
    std::string values;
    for (const std::string& c : columns) {
        names += (names.empty() ? "\"" : ",\"") + c + "\"";
        values += values.empty() ? "?" : ",?";
    }
    return "INSERT INTO " + table + "(" + names + ") VALUES(" + values + ")";
}

// The same move on copies of the same files with prepared statements: every header with its lines
// copied (new ids, lines re-pointed) in one transaction of the archive, then the sources deleted in
// one transaction of the working file.
double RawAuslagMs(const QString& srcFile, const QString& dstFile)
{
    sqlite3* src = nullptr;
    sqlite3* dst = nullptr;
    sqlite3_open(srcFile.toUtf8().constData(), &src);
    sqlite3_open(dstFile.toUtf8().constData(), &dst);
    for (sqlite3* db : {src, dst})
        sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
    const std::string srcK = RawSqlName(src, "lskopf");
    const std::string srcS = RawSqlName(src, "lssatz");
    const std::string dstK = RawSqlName(dst, "lskopf");
    const std::string dstS = RawSqlName(dst, "lssatz");
    const std::vector<std::string> headerColumns = RawColumns(src, srcK);
    const std::vector<std::string> lineColumns = RawColumns(src, srcS);

    QElapsedTimer timer;
    timer.start();
    sqlite3_stmt* readHeaders = nullptr;
    sqlite3_stmt* readLines = nullptr;
    sqlite3_stmt* insertHeader = nullptr;
    sqlite3_stmt* insertLine = nullptr;
    sqlite3_stmt* deleteLines = nullptr;
    sqlite3_stmt* deleteHeader = nullptr;
    sqlite3_prepare_v2(
        src, ("SELECT * FROM " + srcK + " ORDER BY \"R_ID\"").c_str(), -1, &readHeaders, nullptr);
    sqlite3_prepare_v2(
        src, ("SELECT * FROM " + srcS + " WHERE \"S_Ref\"=?").c_str(), -1, &readLines, nullptr);
    sqlite3_prepare_v2(dst, RawInsertSql(dstK, headerColumns).c_str(), -1, &insertHeader, nullptr);
    sqlite3_prepare_v2(dst, RawInsertSql(dstS, lineColumns).c_str(), -1, &insertLine, nullptr);
    sqlite3_prepare_v2(
        src, ("DELETE FROM " + srcS + " WHERE \"S_Ref\"=?").c_str(), -1, &deleteLines, nullptr);
    sqlite3_prepare_v2(
        src, ("DELETE FROM " + srcK + " WHERE \"R_ID\"=?").c_str(), -1, &deleteHeader, nullptr);
    // Column 0 is the row id, 1 the key (R_ID, S_ID), and S_Ref the lines' second.
    auto copyRow
        = [](sqlite3_stmt* from, sqlite3_stmt* to, size_t columns, sqlite3_int64 id, sqlite3_int64 ref) {
              for (size_t c = 0; c < columns; ++c)
                  sqlite3_bind_value(to, int(c) + 1, sqlite3_column_value(from, int(c) + 1));
              sqlite3_bind_int64(to, 1, id);
              if (ref >= 0)
                  sqlite3_bind_int64(to, 2, ref);
              sqlite3_step(to);
              sqlite3_reset(to);
          };
    std::vector<sqlite3_int64> moved;
    sqlite3_int64 nextHeader = 1;
    sqlite3_int64 nextLine = 1;
    sqlite3_exec(src, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_exec(dst, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    while (sqlite3_step(readHeaders) == SQLITE_ROW) {
        const sqlite3_int64 sourceId = sqlite3_column_int64(readHeaders, 1);
        const sqlite3_int64 targetId = nextHeader++;
        copyRow(readHeaders, insertHeader, headerColumns.size(), targetId, -1);
        sqlite3_bind_int64(readLines, 1, sourceId);
        while (sqlite3_step(readLines) == SQLITE_ROW)
            copyRow(readLines, insertLine, lineColumns.size(), nextLine++, targetId);
        sqlite3_reset(readLines);
        moved.push_back(sourceId);
    }
    sqlite3_reset(readHeaders);
    sqlite3_exec(dst, "COMMIT", nullptr, nullptr, nullptr);
    for (const sqlite3_int64 id : moved) {
        sqlite3_bind_int64(deleteLines, 1, id);
        sqlite3_step(deleteLines);
        sqlite3_reset(deleteLines);
        sqlite3_bind_int64(deleteHeader, 1, id);
        sqlite3_step(deleteHeader);
        sqlite3_reset(deleteHeader);
    }
    sqlite3_exec(src, "COMMIT", nullptr, nullptr, nullptr);
    const double ms = timer.nsecsElapsed() / 1e6;
    for (sqlite3_stmt* st : {readHeaders, readLines, insertHeader, insertLine, deleteLines, deleteHeader})
        sqlite3_finalize(st);
    sqlite3_close(src);
    sqlite3_close(dst);
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("data"));
    const QString ablg = dir.filePath(QStringLiteral("ablg"));
    const QString raw = dir.filePath(QStringLiteral("raw"));
    for (const QString& folder : {data, ablg, raw})
        QDir().mkpath(folder);
    const TableSchema& headerSchema = TableCatalog::get(QStringLiteral("LSkopf"));
    const TableSchema& lineSchema = TableCatalog::get(QStringLiteral("LSsatz"));
    for (const QString& folder : {data, ablg}) {
        CreateTableByDef(folder, headerSchema, true);
        CreateTableByDef(folder, lineSchema, true);
    }
    Session::instance().addAlias(QStringLiteral("TuloDB"), data);
    Session::instance().addAlias(QStringLiteral("AblageDB"), ablg);
    FillAuslagSource(data);
    // The baseline works on copies of the same files.
    Session::instance().closeAll();
    QFile::copy(data + "/Tables.sqlite", raw + "/src.sqlite");
    QFile::copy(ablg + "/Tables.sqlite", raw + "/dst.sqlite");

    QElapsedTimer timer;
    timer.start();
    const AuslagRunResult result = RunAuslagerung({"LSkopf.DB", "LSsatz.DB", "LSkopf.DB", "LSsatz.DB"});
    const double moveMs = timer.nsecsElapsed() / 1e6;
    const double baseMs = RawAuslagMs(raw + "/src.sqlite", raw + "/dst.sqlite");

    std::printf("Move into the archive: %d documents with %d lines each (%d moved, %d failed%s)\n",
        kAuslagDocs, kAuslagLinesPerDoc, result.moved, int(result.failed.size()),
        result.error.isEmpty() ? "" : ", error");
    std::printf("  baseline: raw SQLite copy + delete : %9.1f ms\n", baseMs);
    std::printf("  RunAuslagerung                     : %9.1f ms  ratio %5.2f (goal <= 3)\n", moveMs,
        moveMs / baseMs);
    Session::instance().closeAll();
    return 0;
}
