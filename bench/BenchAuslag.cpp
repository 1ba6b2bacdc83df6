// Speed of the move into the archive: 10,000 marked delivery notes with three lines each go from
// the working database into the archive (new ids, lines re-pointed, sources deleted, journal).
// Baseline: the same rows copied and deleted with raw SQLite prepared statements, row by row in one
// transaction per file, on tables of the same width and indexes. Goal: ratio at most 3.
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
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <string>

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

// A raw table of the width of the header or line table: c0 the id, c1 the reference.
std::string RawTableSql(const char* name, int columns)
{
    std::string sql = std::string("CREATE TABLE ") + name + "(rid INTEGER PRIMARY KEY";
    for (int c = 0; c < columns; ++c)
        sql += ", c" + std::to_string(c) + (c % 3 == 0 ? " INTEGER" : (c % 3 == 1 ? " REAL" : " TEXT"));
    sql += std::string("); CREATE UNIQUE INDEX ") + name + "_pk ON " + name + "(c0); CREATE INDEX " + name
        + "_ref ON " + name + "(c1);";
    return sql;
}

std::string RawInsertSql(const char* name, int columns)
{
    std::string sql = std::string("INSERT INTO ") + name + "(";
    std::string values;
    for (int c = 0; c < columns; ++c) {
        sql += (c ? ",c" : "c") + std::to_string(c);
        values += c ? ",?" : "?";
    }
    return sql + ") VALUES(" + values + ")";
}

sqlite3* OpenRaw(const QString& path, int headerColumns, int lineColumns)
{
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
    sqlite3_exec(db, (RawTableSql("h", headerColumns) + RawTableSql("l", lineColumns)).c_str(), nullptr,
        nullptr, nullptr);
    return db;
}

void BindRawRow(sqlite3_stmt* st, int columns, int id, int ref)
{
    for (int c = 0; c < columns; ++c) {
        if (c == 0)
            sqlite3_bind_int64(st, 1, id);
        else if (c == 1)
            sqlite3_bind_int64(st, 2, ref);
        else if (c % 3 == 0)
            sqlite3_bind_int64(st, c + 1, id + c);
        else if (c % 3 == 1)
            sqlite3_bind_double(st, c + 1, id * 0.5);
        else if (c < 8)
            sqlite3_bind_text(st, c + 1, "Unterhaltsreinigung", -1, SQLITE_STATIC);
        else
            sqlite3_bind_null(st, c + 1);
    }
}

// Copies every source row into the target (header ids new, lines re-pointed) and deletes the
// sources: prepared statements, one transaction per file.
double RawAuslagMs(const QString& folder, int headerColumns, int lineColumns)
{
    sqlite3* src = OpenRaw(folder + "/src.sqlite", headerColumns, lineColumns);
    sqlite3* dst = OpenRaw(folder + "/dst.sqlite", headerColumns, lineColumns);
    {
        sqlite3_stmt* h = nullptr;
        sqlite3_stmt* l = nullptr;
        sqlite3_prepare_v2(src, RawInsertSql("h", headerColumns).c_str(), -1, &h, nullptr);
        sqlite3_prepare_v2(src, RawInsertSql("l", lineColumns).c_str(), -1, &l, nullptr);
        sqlite3_exec(src, "BEGIN", nullptr, nullptr, nullptr);
        for (int id = 1; id <= kAuslagDocs; ++id) {
            BindRawRow(h, headerColumns, id, 0);
            sqlite3_step(h);
            sqlite3_reset(h);
            for (int i = 1; i <= kAuslagLinesPerDoc; ++i) {
                BindRawRow(l, lineColumns, id * 10 + i, id);
                sqlite3_step(l);
                sqlite3_reset(l);
            }
        }
        sqlite3_exec(src, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_finalize(h);
        sqlite3_finalize(l);
    }
    QElapsedTimer timer;
    timer.start();
    sqlite3_stmt* readHeaders = nullptr;
    sqlite3_stmt* readLines = nullptr;
    sqlite3_stmt* insertHeader = nullptr;
    sqlite3_stmt* insertLine = nullptr;
    sqlite3_stmt* deleteLines = nullptr;
    sqlite3_stmt* deleteHeader = nullptr;
    sqlite3_prepare_v2(src, "SELECT * FROM h ORDER BY c0", -1, &readHeaders, nullptr);
    sqlite3_prepare_v2(src, "SELECT * FROM l WHERE c1=? ORDER BY c0", -1, &readLines, nullptr);
    sqlite3_prepare_v2(dst, RawInsertSql("h", headerColumns).c_str(), -1, &insertHeader, nullptr);
    sqlite3_prepare_v2(dst, RawInsertSql("l", lineColumns).c_str(), -1, &insertLine, nullptr);
    sqlite3_prepare_v2(src, "DELETE FROM l WHERE c1=?", -1, &deleteLines, nullptr);
    sqlite3_prepare_v2(src, "DELETE FROM h WHERE c0=?", -1, &deleteHeader, nullptr);
    auto copyRow
        = [](sqlite3_stmt* from, sqlite3_stmt* to, int columns, sqlite3_int64 id, sqlite3_int64 ref) {
              for (int c = 0; c < columns; ++c)
                  sqlite3_bind_value(to, c + 1, sqlite3_column_value(from, c + 1));
              sqlite3_bind_int64(to, 1, id);
              if (ref >= 0)
                  sqlite3_bind_int64(to, 2, ref);
              sqlite3_step(to);
              sqlite3_reset(to);
          };
    std::vector<sqlite3_int64> moved;
    sqlite3_int64 nextHeader = 1;
    sqlite3_int64 nextLine = 1;
    sqlite3_exec(dst, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    while (sqlite3_step(readHeaders) == SQLITE_ROW) {
        const sqlite3_int64 sourceId = sqlite3_column_int64(readHeaders, 1);
        const sqlite3_int64 targetId = nextHeader++;
        copyRow(readHeaders, insertHeader, headerColumns, targetId, -1);
        sqlite3_bind_int64(readLines, 1, sourceId);
        while (sqlite3_step(readLines) == SQLITE_ROW)
            copyRow(readLines, insertLine, lineColumns, nextLine++, targetId);
        sqlite3_reset(readLines);
        moved.push_back(sourceId);
    }
    sqlite3_exec(dst, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_exec(src, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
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

    QElapsedTimer timer;
    timer.start();
    const AuslagRunResult result = RunAuslagerung({"LSkopf.DB", "LSsatz.DB", "LSkopf.DB", "LSsatz.DB"});
    const double moveMs = timer.nsecsElapsed() / 1e6;
    const double baseMs = RawAuslagMs(raw, headerSchema.fieldCount, lineSchema.fieldCount);

    std::printf("Move into the archive: %d documents with %d lines each (%d moved, %d failed%s)\n",
        kAuslagDocs, kAuslagLinesPerDoc, result.moved, int(result.failed.size()),
        result.error.isEmpty() ? "" : ", error");
    std::printf("  baseline: raw SQLite copy + delete : %9.1f ms\n", baseMs);
    std::printf("  RunAuslagerung                     : %9.1f ms  ratio %5.2f (goal <= 3)\n", moveMs,
        moveMs / baseMs);
    Session::instance().closeAll();
    return 0;
}
