// Speed of the moves into the archive, with the session list started as the program starts it:
//  - 10,000 marked invoices with three lines each (new ids, lines re-pointed, sources deleted);
//  - 5,000 settled open items with three lines and a payment each, as the open-item window runs
//    it: the marks written, the move, the payments of the moved items deleted;
//  - 2,000 marked control reports with five lines each;
//  - 4,000 working-time records with the cost-journal rows they booked.
// Baseline of each: raw sqlite3 prepared statements doing the same row writes, copies and deletes
// on copies of the same database files, with the engine's durability and collation, one
// transaction per file and step as the move has. Goal: every ratio at most 3, the working time
// under a second.
#include "BenchClient.h"
#include "BenchStats.h"
#include "RawSqlite.h"
#include "accounts/AuslagMove.h"
#include "accounts/OpostenAuslagRules.h"
#include "core/base/DateValue.h"
#include "core/startup/ClientSession.h"
#include "planning/reports/BerichtArchive.h"
#include "planning/reports/BerichtTables.h"
#include "platform/db/locks/SessionRegistry.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/Session.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "schema/ArchiveTables.h"
#include "worktime/archive/ZeiterfArchiveMove.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace
{

// The counts down to kTimeRecords size the test data and are also the expected results: main
// compares the moved rows with them, so a changed count carries through to the checks.
constexpr int kInvoices = 10'000;
constexpr int kOpenItems = 5'000;
constexpr int kReports = 2'000;
constexpr int kReportLines = 5;
constexpr int kTimeRecords = 4'000;
// Base date of the test rows. With id % 300 added, the print dates run from 1 March to 25 December
// 2006, all before the open-item cut-off of 1 January 2007 set in main.
const QDate kOldDate(2006, 3, 1);
// An odd number of passes has a true middle value, so the median is a measured pass and not a mean
// of two.
constexpr int kSmallMovePasses = 5;

double AuslagTimeMs(const std::function<void()>& run)
{
    QElapsedTimer timer;
    timer.start();
    run();
    // Nanoseconds divided by 1e6 keep the fraction of a millisecond, which a whole-millisecond
    // reading would lose.
    return double(timer.nsecsElapsed()) / 1e6;
}

// Appends rows to a table in one transaction; fill sets the fields of row i (1-based).
void AuslagFill(const QString& table, int rows, const std::function<void(Table&, int)>& fill)
{
    // The rows go to the working database; the archive gets its rows from the moves alone.
    Table t(QStringLiteral("TuloDB"), table);
    t.open();
    Transaction tx(t.database());
    for (int i = 1; i <= rows; ++i) {
        t.append();
        fill(t, i);
        t.post();
    }
    tx.commit();
}

// Empties tables, each given as (database, table), in their own transactions.
void EmptyTables(const std::vector<std::pair<QString, QString>>& tables)
{
    for (const auto& [database, table] : tables)
        Session::instance().database(database)->emptyTable(table);
}

// Looks the field up by name on each call. The fills run outside the timed sections, so this cost
// does not reach the figures.
void SetField(Table& t, const char* name, const QVariant& value)
{
    t.fieldByName(QLatin1String(name))->setValue(value);
}

// Headers 1..count numbered prefix + id, with three lines each (line ids id * 10 + 1..3).
void FillDocuments(const QString& headers, const QString& lines, int count, const QString& prefix,
    const std::function<void(Table&, int)>& header = {})
{
    AuslagFill(headers, count, [&](Table& t, int id) {
        SetField(t, "R_ID", id);
        SetField(t, "R_Nr", prefix + QString::number(id));
        // The remainder spreads the rows over 500 customers, numbered 0 to 499: 10,000 invoices
        // give 20 for each customer.
        SetField(t, "R_KMatch", QStringLiteral("Kunde %1").arg(id % 500));
        SetField(t, "R_KundenNr", id % 500);
        SetField(t, "R_ObjektNr", id % 900);
        SetField(t, "R_DatumDruck", kOldDate.addDays(id % 300));
        SetField(t, "R_Brutto", id * 1.25);
        SetField(t, "R_Selected", true);
        // The callback runs after the default fields, so it can overwrite them. The open items use
        // this to set R_Selected back to false.
        if (header)
            header(t, id);
    });
    // The running number i is split into header and position. For i = 7, id = 6 / 3 + 1 = 3 and n
    // = 6 % 3 + 1 = 1, so the row is the first line of header 3 and gets S_ID 31.
    AuslagFill(lines, count * 3, [&](Table& t, int i) {
        const int id = (i - 1) / 3 + 1;
        const int n = (i - 1) % 3 + 1;
        // Unique as long as a header has fewer than ten lines, because n then fits into the last
        // decimal digit.
        SetField(t, "S_ID", id * 10 + n);
        SetField(t, "S_Ref", id);
        SetField(t, "S_PosNr", n * 1000000);
        SetField(t, "S_Kurztext", QStringLiteral("Unterhaltsreinigung %1").arg(n));
        SetField(t, "S_Menge", n);
        SetField(t, "S_EPreis", 12.5);
        SetField(t, "S_Netto", 12.5 * n);
    });
}

// ---- Raw baselines -----------------------------------------------------------------------

struct RawFiles {
    sqlite3* work = nullptr;
    sqlite3* archive = nullptr;
    // Opens the two file names that CopyForRaw writes, so CopyForRaw has to run before a baseline
    // starts.
    RawFiles(const QString& folder)
        : work(RawSqlite::Open(folder + QStringLiteral("/work.sqlite")))
        , archive(RawSqlite::Open(folder + QStringLiteral("/archive.sqlite")))
    {
    }
    // SQLite refuses to close a connection that still has prepared statements. The baselines
    // therefore declare their RawTable objects after the RawFiles object: they are destroyed first
    // and finalise their inserts before the files close.
    ~RawFiles()
    {
        sqlite3_close(work);
        sqlite3_close(archive);
    }
};

// Copies of the working and archive files as they are now, for a baseline.
void CopyForRaw(const QString& folder)
{
    // The session lets go of its databases before the files are copied. The copy is taken before
    // the engine's move, so that both sides start from the same marked rows.
    Session::instance().closeAll();
    // QFile::copy does not overwrite an existing file. Without this removal a later call would
    // leave the copies of the step before in place, with their rows already moved out.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    QFile::copy(MandantDataPath + QStringLiteral("/Tables.sqlite"), folder + QStringLiteral("/work.sqlite"));
    QFile::copy(
        MandantAblgPath + QStringLiteral("/Tables.sqlite"), folder + QStringLiteral("/archive.sqlite"));
}

// One table of a raw move: its rows read from the working file and inserted into the archive's.
struct RawTable {
    std::string work;
    std::string archive;
    // The position in this list has three uses: it is the result column of select, the value
    // column returns, and, plus one, the parameter number of the insert. Entry 0 must be the key,
    // since copy and RawNextKey rely on it.
    std::vector<std::string> columns;
    // Owned by this object and prepared on the archive connection, while the statements built from
    // select run on the working one.
    sqlite3_stmt* insert = nullptr;
    // The columns both tables have, in the working table's order (the key first), as the move
    // copies fields by name.
    RawTable(RawFiles& files, const char* workKey, const char* archiveKey)
        : work(RawSqlite::TableName(files.work, workKey))
        , archive(RawSqlite::TableName(files.archive, archiveKey))
    {
        // A working column that the archive table lacks is not copied. A column found only in the
        // archive table is left out of the INSERT and takes its default there.
        const std::vector<std::string> archived = RawSqlite::Columns(files.archive, archive);
        for (const std::string& c : RawSqlite::Columns(files.work, work))
            if (std::find(archived.begin(), archived.end(), c) != archived.end())
                columns.push_back(c);
        insert = RawSqlite::Prepare(files.archive, RawSqlite::InsertSql(archive, columns));
    }
    ~RawTable() { sqlite3_finalize(insert); }
    // The text is put behind WHERE as it stands, so callers can add an ORDER BY after the
    // condition, as the document, report and time moves do.
    std::string select(const std::string& where) const
    {
        return "SELECT " + RawSqlite::ColumnList(columns) + " FROM " + work + " WHERE " + where;
    }
    // Inserts the current row of `from` with a new key (column 0) and, where given, a new head
    // reference in column `refColumn`.
    void copy(sqlite3_stmt* from, sqlite3_int64 key, int refColumn = -1, sqlite3_int64 ref = 0)
    {
        // The whole row is bound first, old key included, and the key and reference are then bound
        // over it. In the other order the old values would win.
        RawSqlite::BindRow(from, 0, insert, columns.size());
        sqlite3_bind_int64(insert, 1, key);
        // Columns count from 0 but SQLite parameters from 1, hence the + 1: a reference in column
        // 1 is parameter 2.
        if (refColumn >= 0)
            sqlite3_bind_int64(insert, refColumn + 1, ref);
        RawSqlite::StepReset(insert);
    }
    // Gives -1 when the two tables do not share the column, which is also the value copy takes for
    // no reference to replace.
    int column(const char* name) const
    {
        for (size_t i = 0; i < columns.size(); ++i)
            if (columns[i] == name)
                return int(i);
        return -1;
    }
};

// Gives the first free key: 41 when the highest is 40, and 1 for an empty table, where max is null
// and ifnull turns it into 0. The callers ask once and then count up in memory, which holds
// because nothing else writes to the copied archive meanwhile.
sqlite3_int64 RawNextKey(sqlite3* db, const std::string& table, const std::string& key)
{
    sqlite3_stmt* st = RawSqlite::Prepare(db, "SELECT ifnull(max(\"" + key + "\"), 0) + 1 FROM " + table);
    sqlite3_step(st);
    const sqlite3_int64 next = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return next;
}

// One prepared DELETE runs once per key. The column need not be unique: called with S_Ref, one
// value removes all lines of that header, while a key that matches nothing deletes nothing.
void RawDeleteByKeys(
    sqlite3* db, const std::string& table, const char* key, const std::vector<sqlite3_int64>& keys)
{
    sqlite3_stmt* st = RawSqlite::Prepare(db, "DELETE FROM " + table + " WHERE \"" + key + "\" = ?");
    for (const sqlite3_int64 k : keys) {
        sqlite3_bind_int64(st, 1, k);
        RawSqlite::StepReset(st);
    }
    sqlite3_finalize(st);
}

// Headers selected by `where` with their lines (by S_Ref) into the archive, new ids, lines
// re-pointed; then the sources deleted. `before` runs first in a transaction of its own.
double RawDocumentMove(const QString& folder, const char* headerKey, const char* lineKey,
    const char* archiveHeaderKey, const char* archiveLineKey, const std::string& where,
    const std::function<void(RawFiles&)>& before = {}, const std::function<void(RawFiles&)>& after = {})
{
    // Opening the files, matching the columns and preparing the inserts happen before the timer
    // starts, so the figure holds the marking, moving and deleting but not the setup.
    RawFiles files(folder);
    RawTable headers(files, headerKey, archiveHeaderKey);
    RawTable lines(files, lineKey, archiveLineKey);
    const int ref = lines.column("S_Ref");
    return AuslagTimeMs([&] {
        // The marks are committed before the headers are read, because the condition in `where`
        // may depend on them: the open items get their R_Selected = 1 only in this step.
        if (before) {
            RawSqlite::Exec(files.work, "BEGIN IMMEDIATE");
            before(files);
            RawSqlite::Exec(files.work, "COMMIT");
        }
        sqlite3_stmt* readHeaders = RawSqlite::Prepare(files.work, headers.select(where));
        sqlite3_stmt* readLines = RawSqlite::Prepare(files.work, lines.select("\"S_Ref\" = ?"));
        // Read once for the whole move. With 10,000 as the highest archived header id, the moved
        // headers get 10,001, 10,002 and so on, and the lines count on from their own highest id.
        sqlite3_int64 nextHeader = RawNextKey(files.archive, headers.archive, headers.columns[0]);
        sqlite3_int64 nextLine = RawNextKey(files.archive, lines.archive, lines.columns[0]);
        std::vector<sqlite3_int64> moved;
        // IMMEDIATE takes the write lock at BEGIN and not at the first write, so both files are
        // held before the first row is copied.
        RawSqlite::Exec(files.work, "BEGIN IMMEDIATE");
        RawSqlite::Exec(files.archive, "BEGIN IMMEDIATE");
        while (sqlite3_step(readHeaders) == SQLITE_ROW) {
            const sqlite3_int64 source = sqlite3_column_int64(readHeaders, 0);
            // The source id finds the lines and later deletes the rows; the target id goes into
            // the archived header and into S_Ref of its lines. Mixing up the two would attach the
            // lines to a wrong header.
            const sqlite3_int64 target = nextHeader++;
            headers.copy(readHeaders, target);
            sqlite3_bind_int64(readLines, 1, source);
            while (sqlite3_step(readLines) == SQLITE_ROW)
                lines.copy(readLines, nextLine++, ref, target);
            // A statement has to be reset before a new value can be bound, so without this the
            // next header could not bind its id.
            sqlite3_reset(readLines);
            // Ids are only collected here and the rows deleted after the loop, so the running
            // SELECT does not lose rows from under it.
            moved.push_back(source);
        }
        sqlite3_finalize(readHeaders);
        sqlite3_finalize(readLines);
        // The archive is committed before the working file. If the run broke off between the two
        // commits, the rows would exist in both files but would not be lost.
        RawSqlite::Exec(files.archive, "COMMIT");
        // The lines go by the old id of their header, so their own ids need no list, unlike in the
        // report move.
        RawDeleteByKeys(files.work, lines.work, "S_Ref", moved);
        RawDeleteByKeys(files.work, headers.work, "R_ID", moved);
        RawSqlite::Exec(files.work, "COMMIT");
        // Runs only once the move is committed. The open items delete their marked payments here.
        if (after) {
            RawSqlite::Exec(files.work, "BEGIN IMMEDIATE");
            after(files);
            RawSqlite::Exec(files.work, "COMMIT");
        }
    });
}

// The open items' marks: every payment of a settled item marked, the item marked with its
// payment history; after the move the marked payments deleted.
double RawOpenItemMove(const QString& folder)
{
    // Runs inside the transaction that RawDocumentMove opens for `before`, so it starts and
    // commits none itself.
    const auto mark = [](RawFiles& files) {
        const std::string items = RawSqlite::TableName(files.work, "opkopf");
        const std::string payments = RawSqlite::TableName(files.work, "opzahl");
        sqlite3_stmt* read = RawSqlite::Prepare(files.work,
            "SELECT \"__rid\", \"R_Nr\" FROM " + items + " WHERE \"O_Erledigt\" = 1 ORDER BY \"R_ID\"");
        sqlite3_stmt* readPayments = RawSqlite::Prepare(files.work,
            "SELECT \"__rid\", \"OZ_Datum\", \"OZ_Betrag\", \"OZ_Comment\" FROM " + payments
                + " WHERE \"OZ_RgNo\" = ?");
        sqlite3_stmt* markPayment = RawSqlite::Prepare(
            files.work, "UPDATE " + payments + " SET \"OZ_Selected\" = 1 WHERE \"__rid\" = ?");
        sqlite3_stmt* markItem = RawSqlite::Prepare(
            files.work, "UPDATE " + items + " SET \"R_Memo\" = ?, \"R_Selected\" = 1 WHERE \"__rid\" = ?");
        // The loop updates the table it is reading, but writes only R_Memo and R_Selected. Neither
        // is part of the WHERE or ORDER BY of the running SELECT, so the choice and order of the
        // items do not shift.
        while (sqlite3_step(read) == SQLITE_ROW) {
            std::string history;
            // Hands the invoice number on as an SQLite value with its type, without a detour
            // through a C++ string.
            sqlite3_bind_value(readPayments, 1, sqlite3_column_value(read, 1));
            while (sqlite3_step(readPayments) == SQLITE_ROW) {
                history += reinterpret_cast<const char*>(sqlite3_column_text(readPayments, 1));
                // std::to_string writes six decimals, so the payment of item 4 (4 * 1.25) adds its
                // date and then ":  5.000000" with a carriage return.
                history += ":  " + std::to_string(sqlite3_column_double(readPayments, 2)) + "\r";
                sqlite3_bind_int64(markPayment, 1, sqlite3_column_int64(readPayments, 0));
                RawSqlite::StepReset(markPayment);
            }
            sqlite3_reset(readPayments);
            // SQLITE_TRANSIENT makes SQLite take its own copy of the text, since history is a new
            // string for each item and is gone after the pass.
            sqlite3_bind_text(markItem, 1, history.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(markItem, 2, sqlite3_column_int64(read, 0));
            RawSqlite::StepReset(markItem);
        }
        for (sqlite3_stmt* st : {read, readPayments, markPayment, markItem})
            sqlite3_finalize(st);
    };
    // Finds the payments by the mark that the first step set, so it deletes those of the marked
    // items and leaves others alone.
    const auto dropPayments = [](RawFiles& files) {
        RawSqlite::Exec(files.work,
            ("DELETE FROM " + RawSqlite::TableName(files.work, "opzahl") + " WHERE \"OZ_Selected\" = 1")
                .c_str());
    };
    // The open items land in the archive's invoice tables. The fill leaves R_Selected false, so
    // this condition finds rows only after `mark` has run.
    return RawDocumentMove(folder, "opkopf", "opsatz", "rechkopf", "rechsatz",
        "\"R_Selected\" = 1 ORDER BY \"R_ID\"", mark, dropPayments);
}

// The marked heads with the lines of their object and print date, new ids; then the sources deleted.
double RawReportMove(const QString& folder)
{
    RawFiles files(folder);
    RawTable heads(files, "berkopf", "berkopf");
    RawTable lines(files, "bersatz", "bersatz");
    // Looked up once before the timing. The indexes fit the rows of readHeads because select lists
    // the columns in the order of heads.columns.
    const int object = heads.column("B_ObjektNr");
    const int printDate = heads.column("B_DruckDatum");
    return AuslagTimeMs([&] {
        sqlite3_stmt* readHeads = RawSqlite::Prepare(
            files.work, heads.select("\"B_Selected\" = 1 ORDER BY \"B_DruckDatum\", \"B_ObjektNr\""));
        // A line holds no head id; it belongs to a head by object number and print date. That is
        // why the lines are copied without a reference column and need no new one in the archive.
        sqlite3_stmt* readLines
            = RawSqlite::Prepare(files.work, lines.select("\"B_ObjektNr\" = ? AND \"B_DruckTermin\" = ?"));
        sqlite3_int64 nextHead = RawNextKey(files.archive, heads.archive, heads.columns[0]);
        sqlite3_int64 nextLine = RawNextKey(files.archive, lines.archive, lines.columns[0]);
        std::vector<sqlite3_int64> headIds;
        std::vector<sqlite3_int64> lineIds;
        RawSqlite::Exec(files.work, "BEGIN IMMEDIATE");
        RawSqlite::Exec(files.archive, "BEGIN IMMEDIATE");
        while (sqlite3_step(readHeads) == SQLITE_ROW) {
            sqlite3_bind_value(readLines, 1, sqlite3_column_value(readHeads, object));
            sqlite3_bind_value(readLines, 2, sqlite3_column_value(readHeads, printDate));
            while (sqlite3_step(readLines) == SQLITE_ROW) {
                // The line keys are collected because the match is by two columns, while
                // RawDeleteByKeys takes one. The test data gives 2,000 * 5 = 10,000 keys here.
                lineIds.push_back(sqlite3_column_int64(readLines, 0));
                lines.copy(readLines, nextLine++);
            }
            sqlite3_reset(readLines);
            heads.copy(readHeads, nextHead++);
            // The source row can still be read after the copy, because copy steps only the insert
            // and not readHeads.
            headIds.push_back(sqlite3_column_int64(readHeads, 0));
        }
        sqlite3_finalize(readHeads);
        sqlite3_finalize(readLines);
        RawDeleteByKeys(files.work, lines.work, "B_SID", lineIds);
        RawDeleteByKeys(files.work, heads.work, "B_ID", headIds);
        // The deletes are still uncommitted in the working file at this point. Committing the
        // archive first means that a break between the two commits leaves rows twice and not
        // missing.
        RawSqlite::Exec(files.archive, "COMMIT");
        RawSqlite::Exec(files.work, "COMMIT");
    });
}

// The records up to the cut-off in date order, new ids; then they and their cost rows deleted.
double RawTimeMove(const QString& folder, const QDate& cutoff)
{
    RawFiles files(folder);
    RawTable records(files, "zeiterf", "zeiterf");
    const std::string costs = RawSqlite::TableName(files.work, "kosten");
    // Column of the cost row's key inside the record, used to find the row in the cost table.
    const int costId = records.column("Z_KostID");
    return AuslagTimeMs([&] {
        sqlite3_stmt* read = RawSqlite::Prepare(
            files.work, records.select("\"Z_Datum\" <= ? ORDER BY \"Z_Datum\", \"Z_PersNr\", \"Z_ObjNr\""));
        // ISO dates sort as text in the same order as in time, so the SQL comparison works on
        // strings: "2006-09-16" is at most "2007-04-05".
        const QByteArray day = cutoff.toString(Qt::ISODate).toUtf8();
        sqlite3_bind_text(read, 1, day.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_int64 next = RawNextKey(files.archive, records.archive, records.columns[0]);
        std::vector<sqlite3_int64> ids;
        std::vector<sqlite3_int64> costIds;
        RawSqlite::Exec(files.work, "BEGIN IMMEDIATE");
        RawSqlite::Exec(files.archive, "BEGIN IMMEDIATE");
        while (sqlite3_step(read) == SQLITE_ROW) {
            ids.push_back(sqlite3_column_int64(read, 0));
            // The cost rows are not copied to the archive, only deleted; their keys must be noted
            // while the record is being read.
            costIds.push_back(sqlite3_column_int64(read, costId));
            records.copy(read, next++);
        }
        sqlite3_finalize(read);
        RawDeleteByKeys(files.work, costs, "K_ID", costIds);
        RawDeleteByKeys(files.work, records.work, "Z_ID", ids);
        RawSqlite::Exec(files.archive, "COMMIT");
        RawSqlite::Exec(files.work, "COMMIT");
    });
}

// A ratio below 0, the default, means that it is worked out from the two times. The moves run in
// several passes hand in the middle of the paired ratios, which can differ from the ratio of the
// two medians.
void Report(const char* what, double engineMs, double rawMs, const char* extra = "",
    const AuslagRunResult* run = nullptr, double ratio = -1)
{
    if (ratio < 0)
        ratio = rawMs > 0 ? engineMs / rawMs : 0.0;
    std::printf("%s\n", what);
    if (run && !run->error.isEmpty())
        std::printf("  error: %s\n", qPrintable(run->error));
    // Only the first of the failed entries is printed, enough to show what kind of failure it was.
    if (run && !run->failed.isEmpty())
        std::printf("  failed: %s\n", qPrintable(run->failed.first()));
    std::printf("  raw sqlite3, same rows : %9.1f ms\n  move                   : %9.1f ms  ratio %5.2f (goal "
                "<= 3)%s\n",
        rawMs, engineMs, ratio, extra);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Declared before everything that works in the folder and deleted at the end of main, so the
    // databases have to be closed before main returns.
    QTemporaryDir home;
    // Comes before the session starts, as the session opens the folders of this client.
    BenchClient::MakeCatalogueClient(home.path());
    OpenClientSession(MandantDataPath, MandantAblgPath);
    // The archive tables the moves would create, there before the copies for the baselines.
    EnsureArchiveZeiterf(QStringLiteral("AblageDB"));
    CreateAblageBerKopf();
    CreateAblageBerSatz();
    // One folder serves all baselines in turn; CopyForRaw clears it before each use.
    const QString raw = home.filePath(QStringLiteral("raw"));
    // Counts the moves that did not handle the expected number of rows. A missed speed goal does
    // not add to it.
    int failures = 0;

    // ---- Invoices ----
    FillDocuments(
        QStringLiteral("Rechkopf.DB"), QStringLiteral("RechSatz.DB"), kInvoices, QStringLiteral("R-"));
    CopyForRaw(raw);
    AuslagRunResult invoices;
    const double invoiceMs = AuslagTimeMs([&] {
        // Source header and line table, then target header and line table. The invoices keep their
        // table names in the archive; the open items below name different ones.
        invoices = RunAuslagerung({"Rechkopf.DB", "RechSatz.DB", "Rechkopf.DB", "RechSatz.DB"});
    });
    const double invoiceRaw = RawDocumentMove(
        raw, "rechkopf", "rechsatz", "rechkopf", "rechsatz", "\"R_Selected\" = 1 ORDER BY \"R_ID\"");
    Report(qPrintable(
               QStringLiteral("%1 invoices with 3 lines each (%2 moved)").arg(kInvoices).arg(invoices.moved)),
        invoiceMs, invoiceRaw, "", &invoices);
    // The ratio means little if rows were left behind, so the number moved is checked as well as
    // timed.
    failures += invoices.moved == kInvoices ? 0 : 1;

    // ---- Open items ----
    FillDocuments(QStringLiteral("OpKopf.DB"), QStringLiteral("OPSatz.DB"), kOpenItems, QStringLiteral("OP-"),
        [](Table& t, int) {
            // Settled but not yet marked: setting the marks is part of what is timed, for the
            // engine and for the baseline.
            SetField(t, "O_Erledigt", true);
            SetField(t, "R_Selected", false);
        });
    AuslagFill(QStringLiteral("OPZahl.DB"), kOpenItems, [](Table& t, int id) {
        SetField(t, "OZ_ID", id);
        // Has to equal the header's R_Nr, prefix "OP-" plus id, because the payments are found by
        // that number and not by an id.
        SetField(t, "OZ_RgNo", QStringLiteral("OP-%1").arg(id));
        SetField(t, "OZ_Datum", kOldDate.addDays(id % 300 + 20));
        SetField(t, "OZ_Betrag", id * 1.25);
        SetField(t, "OZ_Comment", QStringLiteral("Überweisung"));
    });
    // The archive already holds the invoices moved above, so engine and baseline both add the open
    // items to a filled archive.
    CopyForRaw(raw);
    AuslagRunResult items;
    const double itemMs = AuslagTimeMs([&] {
        const TDateTime cutoff = DateValueFromDate(QDate(2007, 1, 1));
        // The steps run in this order: old marks cleared, settled items counted and marked, marked
        // items moved, and last the finishing step, which is called even when nothing was moved.
        ClearOpostenAuslagMarks();
        if (CountSettledOpostenUpTo(cutoff) > 0 && MarkOpostenForAuslagerung(cutoff))
            items = RunAuslagerung({"OpKopf.DB", "OPSatz.DB", "Rechkopf.DB", "RechSatz.DB"});
        FinishOpostenAuslagerung(cutoff);
    });
    const double itemRaw = RawOpenItemMove(raw);
    Report(qPrintable(QStringLiteral("%1 settled open items with 3 lines and a payment each (%2 moved)")
                          .arg(kOpenItems)
                          .arg(items.moved)),
        itemMs, itemRaw, "", &items);
    failures += items.moved == kOpenItems ? 0 : 1;

    // ---- Control reports ----
    // This move and the next take a tenth of a second, so a moment of disk or processor load
    // changes one figure much: each is measured in pairs, every pass on the same rows and an
    // archive emptied before, and the middle ratio of the pairs counts.
    AuslagFill(QStringLiteral("Objekte.DB"), kReports, [](Table& t, int i) {
        SetField(t, "O_ID", i);
        SetField(t, "O_Nr", i);
    });
    std::vector<double> reportRuns;
    std::vector<double> reportRaws;
    int reportLines = 0;
    for (int pass = 0; pass < kSmallMovePasses; ++pass) {
        // Both sides of the move are emptied: the ids start again at 1 in each pass, and an
        // archive that kept growing would make later passes unlike the first.
        EmptyTables({{QStringLiteral("TuloDB"), kBerKopf}, {QStringLiteral("TuloDB"), kBerSatz},
            {QStringLiteral("AblageDB"), kBerKopf}, {QStringLiteral("AblageDB"), kBerSatz}});
        AuslagFill(QStringLiteral("BerKopf.DB"), kReports, [](Table& t, int i) {
            SetField(t, "B_ID", i);
            // One head per object. Two heads with the same object and print date would each match
            // the same lines in the baseline, which would then copy them twice.
            SetField(t, "B_ObjektNr", i);
            SetField(t, "B_DruckDatum", kOldDate);
            SetField(t, "B_Positionen", kReportLines);
            SetField(t, "B_Selected", true);
        });
        AuslagFill(QStringLiteral("BerSatz.DB"), kReports * kReportLines, [](Table& t, int i) {
            SetField(t, "B_SID", i);
            // Five lines in a row share an object: i = 1 to 5 gives object 1, i = 6 gives (6 - 1)
            // / 5 + 1 = 2.
            SetField(t, "B_ObjektNr", (i - 1) / kReportLines + 1);
            // The same date as B_DruckDatum of the head; with another one the baseline would find
            // no lines for it.
            SetField(t, "B_DruckTermin", kOldDate);
            SetField(t, "B_TourDatum", kOldDate.addDays(-(i % 20)));
            SetField(t, "B_TaetigNr", i % kReportLines);
            SetField(t, "B_ZusatzText", QStringLiteral("Treppenhaus"));
        });
        CopyForRaw(raw);
        // Engine and baseline run directly after each other, so a spell of load tends to slow both
        // halves of a pair and to change their ratio less.
        reportRuns.push_back(AuslagTimeMs([&] { reportLines = RemoveMarkedBerichte(true, {}); }));
        reportRaws.push_back(RawReportMove(raw));
        // Checked in each pass, so one bad pass among five still makes the program fail.
        failures += reportLines == kReports * kReportLines ? 0 : 1;
    }
    Report(qPrintable(QStringLiteral("%1 control reports with %2 lines each (%3 lines moved, median of %4 "
                                     "passes)")
                          .arg(kReports)
                          .arg(kReportLines)
                          .arg(reportLines)
                          .arg(kSmallMovePasses)),
        BenchStats::Median(reportRuns), BenchStats::Median(reportRaws), "", nullptr,
        BenchStats::PairedRatio(reportRuns, reportRaws));

    // ---- Working time ----
    const QDate cutoff = kOldDate.addDays(400);
    std::vector<double> timeRuns;
    std::vector<double> timeRaws;
    ZeiterfArchiveResult time;
    for (int pass = 0; pass < kSmallMovePasses; ++pass) {
        EmptyTables({{QStringLiteral("TuloDB"), QStringLiteral("Zeiterf.DB")},
            {QStringLiteral("TuloDB"), QStringLiteral("Kosten.DB")},
            {QStringLiteral("AblageDB"), QStringLiteral("Zeiterf.DB")}});
        AuslagFill(QStringLiteral("Zeiterf.DB"), kTimeRecords, [](Table& t, int i) {
            SetField(t, "Z_ID", i);
            // The dates reach at most 199 days past the base date, to 16 September 2006. The
            // cut-off lies 400 days past it, so each record is due to be moved.
            SetField(t, "Z_Datum", kOldDate.addDays(i % 200));
            SetField(t, "Z_PersNr", i % 40 + 1);
            SetField(t, "Z_ObjNr", i % 90 + 1);
            SetField(t, "Z_Stunden", 4.5);
            SetField(t, "Z_Text", QStringLiteral("Unterhaltsreinigung"));
            // Record i points to cost row i, which the next fill creates, so each record has
            // exactly one cost row to delete.
            SetField(t, "Z_KostID", i);
        });
        AuslagFill(QStringLiteral("Kosten.DB"), kTimeRecords, [](Table& t, int i) {
            SetField(t, "K_ID", i);
            SetField(t, "K_Menge", 4.5);
            SetField(t, "K_Betrag", 81.0);
        });
        CopyForRaw(raw);
        timeRuns.push_back(AuslagTimeMs([&] { time = MoveZeiterfToArchive(cutoff); }));
        timeRaws.push_back(RawTimeMove(raw, cutoff));
        failures += time.moved == kTimeRecords ? 0 : 1;
    }
    // The goal of one second is judged by the median; missing it changes the printed text and not
    // the exit code.
    const double timeMs = BenchStats::Median(timeRuns);
    Report(qPrintable(QStringLiteral("%1 working-time records with their cost rows (%2 moved, median of %3 "
                                     "passes)")
                          .arg(kTimeRecords)
                          .arg(time.moved)
                          .arg(kSmallMovePasses)),
        timeMs, BenchStats::Median(timeRaws),
        timeMs < 1000 ? ", under a second" : ", NOT under a second (goal)", nullptr,
        BenchStats::PairedRatio(timeRuns, timeRaws));

    // Closes the databases while their folder still exists; the temporary folder is removed when
    // main ends.
    Session::instance().closeAll();
    SessionRegistry::instance().stop();
    return failures == 0 ? 0 : 1;
}
