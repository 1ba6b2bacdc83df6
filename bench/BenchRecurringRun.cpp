// Speed of the recurring-invoice run: 2,000 templates of 5 lines each over one month, every one
// due, so 2,000 invoices with 10,000 lines, with the session list started as the program starts
// it. Baseline: the rows the run left (each invoice's header and lines, its template's new dates)
// written by raw sqlite3 prepared statements into a copy of the database taken before the run,
// with the same indexes, collation and durability, committed per invoice as the run must (an
// invoice is whole or absent after a crash). Goal: ratio <= 2.
#include "BenchClient.h"
#include "BenchStats.h"
#include "RawSqlite.h"
#include "core/data/Datamod1.h"
#include "core/startup/ClientSession.h"
#include "core/startup/Globals.h"
#include "core/startup/ProgramFolder.h"
#include "platform/db/locks/SessionRegistry.h"
#include "platform/db/store/Session.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "sales/run/CreateRgEngine.h"
#include "schema/TableCatalog.h"
#include "schema/TableCreation.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace
{

// The template count is also the number of invoices main expects. Calendar number 50 ties the
// templates to the calendar rows: it is written as I_DefNo, as Def and as R_Intervall.
constexpr int kBenchTemplates = 2000;
constexpr int kBenchLines = 5;
constexpr int kBenchCalendar = 50;
constexpr int kPasses = 3;

// Builds the client the run works on: the folders, each table of the catalogue, one calendar of
// twelve months, and the objects with their templates and lines. The program folder is set up
// first, before the data and archive paths are used.
void MakeRunClient(const QString& home)
{
    BenchClient::SetupProgramFolder(home);
    MandantNr = 1;
    // Default rows are filled only where the schema asks for them, and a table with an archive
    // twin is created a second time in the archive folder.
    for (const TableSchema& s : TableCatalog::tables()) {
        CreateTableByDef(MandantDataPath, s, true);
        if (s.defaultRowMode != DefaultRowMode::None)
            FillDefaultsByDef(MandantDataPath, s);
        if (s.archiveTwin)
            CreateTableByDef(MandantAblgPath, s, true);
    }
    auto db = Session::instance().database(MandantDataPath);
    // The 14,013 sample rows go in under one commit. Without the commit at the end the copy taken
    // in main would hold empty sample tables.
    Transaction tx(db);
    Table heads(MandantDataPath, QStringLiteral("IvDefH.DB"));
    heads.open();
    heads.append();
    heads.fieldByName("I_ID")->setAsInteger(500);
    heads.fieldByName("I_DefNo")->setAsInteger(kBenchCalendar);
    heads.post();
    Table rows(MandantDataPath, QStringLiteral("IvDef.DB"));
    rows.open();
    // Each row bills on the first of a month for the month before. March gives 1 March as create
    // and bill date and the range 1 to 28 February 2002; January reaches back to 1 to 31 December
    // 2001.
    for (int m = 1; m <= 12; ++m) {
        rows.append();
        rows.fieldByName("ID")->setAsInteger(5000 + m);
        rows.fieldByName("Def")->setAsInteger(kBenchCalendar);
        rows.fieldByName("CreateDate")->setAsDate(QDate(2002, m, 1));
        rows.fieldByName("BillDate")->setAsDate(QDate(2002, m, 1));
        rows.fieldByName("RangeStart")->setAsDate(QDate(2002, m, 1).addMonths(-1));
        rows.fieldByName("RangeEnd")->setAsDate(QDate(2002, m, 1).addDays(-1));
        rows.post();
    }
    Table objects(MandantDataPath, QStringLiteral("Objekte.DB"));
    objects.open();
    Table templates(MandantDataPath, QStringLiteral("RgvKopf.DB"));
    templates.open();
    Table lines(MandantDataPath, QStringLiteral("RgvSatz.DB"));
    lines.open();
    // Object and template share the number i, so template 7 has R_Nr V7 and belongs to object 7.
    // RawRunMs later finds the template by that R_Nr.
    for (int i = 1; i <= kBenchTemplates; ++i) {
        objects.append();
        objects.fieldByName("O_ID")->setAsInteger(i);
        objects.fieldByName("O_Nr")->setAsInteger(i);
        objects.fieldByName("O_Aktiv")->setAsBoolean(true);
        objects.post();
        templates.append();
        templates.fieldByName("R_ID")->setAsInteger(i);
        templates.fieldByName("R_Nr")->setAsString(QStringLiteral("V%1").arg(i));
        templates.fieldByName("R_ObjektNr")->setAsInteger(i);
        templates.fieldByName("R_Intervall")->setAsInteger(kBenchCalendar);
        templates.fieldByName("R_KundenNr")->setAsInteger(1);
        templates.post();
        for (int l = 1; l <= kBenchLines; ++l) {
            lines.append();
            lines.fieldByName("S_ID")->setAsInteger(i * 10 + l);
            lines.fieldByName("S_Ref")->setAsInteger(i);
            lines.fieldByName("S_PosNr")->setAsInteger(l);
            lines.fieldByName("S_Posart")->setAsInteger(0);
            lines.fieldByName("S_PosTyp")->setAsInteger(4);
            lines.fieldByName("S_Menge")->setAsFloat(1 + l);
            lines.fieldByName("S_EPreis")->setAsFloat(9.5 + l);
            lines.fieldByName("S_MwstKz")->setAsInteger(1);
            lines.fieldByName("S_Kurztext")->setAsString(QStringLiteral("Leistung %1").arg(l));
            lines.post();
        }
    }
    tx.commit();
}

// The run's rows read back from the working file: per invoice its header and its lines, and the
// template it came from, written into the copy taken before the run, one transaction per invoice.
double RawRunMs(const QString& runFile, const QString& copyFile)
{
    // Two connections are used, one reading the file the run has changed and one writing the copy.
    // Reading the rows back happens inside the timed loop, so it counts towards the baseline.
    sqlite3* src = RawSqlite::Open(runFile);
    sqlite3* dst = RawSqlite::Open(copyFile);
    // The names and columns are looked up once in the source and used for both files, which works
    // because the target is a copy of the same database with the same tables.
    const std::string head = RawSqlite::TableName(src, "rechkopf");
    const std::string line = RawSqlite::TableName(src, "rechsatz");
    const std::string tpl = RawSqlite::TableName(src, "rgvkopf");
    const std::vector<std::string> headColumns = RawSqlite::Columns(src, head);
    const std::vector<std::string> lineColumns = RawSqlite::Columns(src, line);
    const std::vector<std::string> tplColumns = RawSqlite::Columns(src, tpl);
    sqlite3_stmt* readHeads = RawSqlite::Prepare(
        src, "SELECT " + RawSqlite::ColumnList(headColumns) + " FROM " + head + " ORDER BY \"R_ID\"");
    sqlite3_stmt* readLines = RawSqlite::Prepare(
        src, "SELECT " + RawSqlite::ColumnList(lineColumns) + " FROM " + line + " WHERE \"S_Ref\" = ?");
    // The row id comes first in the result, so the template's own columns start at index 1.
    // BindRow below relies on that offset.
    sqlite3_stmt* readTpl = RawSqlite::Prepare(src,
        "SELECT \"__rid\", " + RawSqlite::ColumnList(tplColumns) + " FROM " + tpl + " WHERE \"R_Nr\" = ?");
    sqlite3_stmt* insertHead = RawSqlite::Prepare(dst, RawSqlite::InsertSql(head, headColumns));
    sqlite3_stmt* insertLine = RawSqlite::Prepare(dst, RawSqlite::InsertSql(line, lineColumns));
    std::string sets;
    // Builds the SET list with one placeholder per column: for columns A and B it becomes "A" = ?,
    // "B" = ?. The first name gets only its opening quote, the later ones a comma before it.
    for (const std::string& c : tplColumns)
        sets += (sets.empty() ? "\"" : ", \"") + c + "\" = ?";
    // The row id's placeholder follows those of all the columns, so its parameter index is the
    // number of columns plus 1.
    sqlite3_stmt* updateTpl
        = RawSqlite::Prepare(dst, "UPDATE " + tpl + " SET " + sets + " WHERE \"__rid\" = ?");
    // The select lists the header columns in the order of headColumns, so the position of R_ANr
    // found here is also its index in each row of readHeads.
    int templateColumn = 0;
    for (size_t c = 0; c < headColumns.size(); ++c)
        if (headColumns[c] == "R_ANr")
            templateColumn = int(c);
    // All statements are prepared before the clock starts, so the baseline measures stepping and
    // committing, not parsing SQL.
    QElapsedTimer timer;
    timer.start();
    while (sqlite3_step(readHeads) == SQLITE_ROW) {
        // IMMEDIATE takes the write lock at once instead of at the first insert. Everything up to
        // COMMIT belongs to one invoice, so each invoice waits for its own commit.
        RawSqlite::Exec(dst, "BEGIN IMMEDIATE");
        RawSqlite::BindRow(readHeads, 0, insertHead, headColumns.size());
        RawSqlite::StepReset(insertHead);
        // The lines are looked up by the header's first column, so rechkopf's first column has to
        // be the id that S_Ref refers to. Binding the column value keeps its type.
        sqlite3_bind_value(readLines, 1, sqlite3_column_value(readHeads, 0));
        while (sqlite3_step(readLines) == SQLITE_ROW) {
            RawSqlite::BindRow(readLines, 0, insertLine, lineColumns.size());
            RawSqlite::StepReset(insertLine);
        }
        // SQLite refuses to bind to a statement that has been stepped and not reset, so the next
        // invoice's id could not be bound without this.
        sqlite3_reset(readLines);
        sqlite3_bind_value(readTpl, 1, sqlite3_column_value(readHeads, templateColumn));
        // R_Nr is expected to name one template, so a single step is enough. When none matches,
        // the invoice is still committed, only without a template update.
        if (sqlite3_step(readTpl) == SQLITE_ROW) {
            // Columns 1 and up of the result fill the parameters of the SET list; column 0, the
            // row id, goes to the last parameter.
            RawSqlite::BindRow(readTpl, 1, updateTpl, tplColumns.size());
            sqlite3_bind_int64(updateTpl, int(tplColumns.size()) + 1, sqlite3_column_int64(readTpl, 0));
            RawSqlite::StepReset(updateTpl);
        }
        sqlite3_reset(readTpl);
        RawSqlite::Exec(dst, "COMMIT");
    }
    const double ms = timer.nsecsElapsed() / 1e6;
    // sqlite3_close refuses to close a connection that still has open statements, so they are
    // finalized first. This comes after the time is taken.
    for (sqlite3_stmt* st : {readHeads, readLines, readTpl, insertHead, insertLine, updateTpl})
        sqlite3_finalize(st);
    sqlite3_close(src);
    sqlite3_close(dst);
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir home;
    MakeRunClient(home.path());
    const QString dataFile = QDir(MandantDataPath).filePath(QStringLiteral("Tables.sqlite"));
    const QString beforeRun = home.filePath(QStringLiteral("before-run.sqlite"));
    const QString rawFile = home.filePath(QStringLiteral("raw.sqlite"));
    // The copy takes just this one file, so the databases are closed first and the rows written so
    // far are in it.
    Session::instance().closeAll();
    QFile::copy(dataFile, beforeRun);

    // Both sides wait for the disk once per invoice, so a machine busy for a while changes the
    // ratio much: the run and its baseline are measured in pairs, each on the file before the run.
    std::vector<double> runs;
    std::vector<double> raws;
    RecurringRunResult result;
    for (int pass = 0; pass < kPasses; ++pass) {
        // The first pass finds the file as MakeRunClient left it; later passes must put it back,
        // or the templates would already carry their new dates. QFile::copy does not overwrite,
        // hence the remove before it.
        if (pass > 0) {
            QFile::remove(dataFile);
            QFile::copy(beforeRun, dataFile);
        }
        OpenClientSession(MandantDataPath, MandantAblgPath);
        {
            ScopedMessageScript boxes;
            auto module = std::make_unique<TDataModule1>();
            // The global pointer is set before DataModuleCreate, so code that reaches the module
            // through it finds it from the start. It is cleared at the end of the pass, so it does
            // not point at a deleted module.
            DataModule1 = module.get();
            module->DataModuleCreate();
            module->Timer1->stop();
            RecurringInvoiceRun run(*module);
            QElapsedTimer timer;
            // Opening the session and creating the module are done by now, so only the run itself
            // is timed.
            timer.start();
            result = run.run(QDate(2024, 3, 1), QDate(2024, 3, 31));
            runs.push_back(timer.nsecsElapsed() / 1e6);
            module.reset();
            DataModule1 = nullptr;
        }
        // The run's connections are closed before RawRunMs opens the same file through its own,
        // and before the next pass replaces it.
        Session::instance().closeAll();
        SessionRegistry::instance().stop();
        // The baseline gets a fresh copy in each pass as well. Otherwise its inserts would meet
        // the invoices of the pass before.
        QFile::remove(rawFile);
        QFile::copy(beforeRun, rawFile);
        raws.push_back(RawRunMs(dataFile, rawFile));
    }
    std::printf("recurring run, %d templates x %d lines: %d invoices, %d errors (median of %d passes)\n",
        kBenchTemplates, kBenchLines, result.created, result.errors, kPasses);
    std::printf("  raw sqlite3, same rows, commit per invoice: %9.1f ms\n", BenchStats::Median(raws));
    // Entry i of both vectors comes from the same pass, which is what lets the ratio be taken pair
    // by pair instead of from the two medians.
    std::printf("  run                                      : %9.1f ms  ratio %5.2f (goal <= 2)\n",
        BenchStats::Median(runs), BenchStats::PairedRatio(runs, raws));
    // The result is overwritten in each pass, so the exit code judges the last one: all 2,000
    // templates must have given an invoice. Missing the time goal does not fail the program.
    return result.created == kBenchTemplates ? 0 : 1;
}
