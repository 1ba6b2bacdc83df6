// The master-table cascades at size: renumbering a customer with 5,000 objects and deleting a
// customer with 5,000 objects through the data module's rules (question, post and rewrite in one
// transaction). Measured on a single workstation and with the session registry on, as on a
// network folder, where every row written takes and frees a record lock in the registry. Each
// is set against raw sqlite3 writing the same rows (the customer, its objects, its register rows)
// in one transaction on a copy of the same file, with the engine's durability and collation.
// Goal: at most 5 times raw each.
#include "BenchStats.h"
#include "RawSqlite.h"
#include "core/data/Datamod1.h"
#include "core/startup/Globals.h"
#include "core/startup/ProgramFolder.h"
#include "core/startup/Rights.h"
#include "platform/db/locks/SessionRegistry.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/GermanCollation.h"
#include "platform/db/store/Session.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "schema/TableCatalog.h"
#include "schema/TableCreation.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{

// Also the count that ObjectsOf must find after each cascade, so a cascade that misses rows ends
// the bench.
constexpr int Objects = 5'000;
constexpr int Runs = 3;

// A step that succeeds returns SQLITE_ROW or SQLITE_DONE rather than SQLITE_OK, so all three pass.
// Anything else ends the program with code 2, while Fail uses 1.
void Check(int rc, sqlite3* db)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(2);
    }
}

void Fail(const char* what)
{
    std::fprintf(stderr, "bench_rules: %s\n", what);
    std::exit(1);
}

// Goes through the whole catalogue: each table is made in the data folder, filled with default
// rows where its row mode asks for them, and made again in the archive folder if it has a twin
// there. Both databases are closed at the end.
void CreateTables(const QString& data, const QString& ablg)
{
    for (const TableSchema& s : TableCatalog::tables()) {
        CreateTableByDef(data, s, true);
        if (s.defaultRowMode != DefaultRowMode::None)
            FillDefaultsByDef(data, s);
        if (s.archiveTwin)
            CreateTableByDef(ablg, s, true);
    }
    Session::instance().closeDatabase(data);
    Session::instance().closeDatabase(ablg);
}

// A program folder with the template client and client 1, all tables made.
void MakeProgramFolder(const QString& home)
{
    // The override and the hook are set first, so InitProgramFolder already runs with both in
    // place.
    SetProgramFolderOverride(home);
    LoadPathsHook() = [] {};
    InitProgramFolder();
    MandantNr = 1;
    // Runs once for client 0 and once for client 1. The path globals are read only after the
    // matching call, and the second call comes last so that client 1 stays the current one.
    SetupMandantFolders(0);
    CreateTables(TemplateDataPath, GetMandantAblgPath(0));
    SetupMandantFolders(1);
    CreateTables(MandantDataPath, MandantAblgPath);
}

// Customer 10 (K_ID 1) with the objects, and customer 99 without; any earlier rows go.
void FillClient()
{
    Database& db = *Session::instance().database(QStringLiteral("TuloDB"));
    // Emptying and refilling are committed together, so the thousands of posts below share one
    // transaction.
    Transaction tx(db);
    for (const char* name : {"Kunden.DB", "Objekte.DB", "KundDV.DB"})
        db.emptyTable(QString::fromLatin1(name));
    Table kunden(QStringLiteral("TuloDB"), QStringLiteral("Kunden.DB"));
    kunden.open();
    kunden.appendRecord({1, 10});
    kunden.appendRecord({2, 99});
    Table objekte(QStringLiteral("TuloDB"), QStringLiteral("Objekte.DB"));
    objekte.open();
    // The fields are looked up once before the loop; the same pointers then serve each appended
    // record.
    Field* id = objekte.fieldByName(QStringLiteral("O_ID"));
    Field* nr = objekte.fieldByName(QStringLiteral("O_Nr"));
    Field* kunde = objekte.fieldByName(QStringLiteral("O_Kunde"));
    Field* match = objekte.fieldByName(QStringLiteral("O_Match"));
    for (int i = 1; i <= Objects; ++i) {
        objekte.append();
        id->setAsInteger(i);
        // Object numbers run from 1001 to 6000, apart from the O_IDs 1 to 5000.
        nr->setAsInteger(1000 + i);
        kunde->setAsInteger(10);
        match->setAsString(QStringLiteral("Objekt %1").arg(i));
        objekte.post();
    }
    Table register_(QStringLiteral("TuloDB"), QStringLiteral("KundDV.DB"));
    register_.open();
    // The second value is the K_ID of customer 10, not its number; RawDelete finds these rows by
    // that ID.
    for (int i = 1; i <= 20; ++i)
        register_.appendRecord({i, 1});
    tx.commit();
    // The rows were written through other Table objects, so the module's own tables are refreshed
    // once the commit is done.
    for (Table* t :
        {DataModule1->TabKunden, DataModule1->TabObjekt, DataModule1->TabKundObj, DataModule1->TabLUObjekt})
        t->refresh();
}

// Counts through a table of its own, so neither the filter nor the cursor of the module's tables
// is touched.
int ObjectsOf(int kundenNr)
{
    Table t(QStringLiteral("TuloDB"), QStringLiteral("Objekte.DB"));
    t.setFilter(QStringLiteral("O_Kunde = %1").arg(kundenNr));
    t.setFiltered(true);
    t.open();
    return t.recordCount();
}

// Raw sqlite3 writing the same rows on a copy of the client's file, in one transaction as the
// cascade has: the customer row and its objects.
double RawRenumber(sqlite3* db, int from, int to)
{
    // Table names are looked up before the timer starts, so only the transaction itself is
    // measured.
    const std::string kunden = RawSqlite::TableName(db, "kunden");
    const std::string objekte = RawSqlite::TableName(db, "objekte");
    QElapsedTimer timer;
    timer.start();
    // IMMEDIATE takes the write lock at the start instead of at the first UPDATE.
    RawSqlite::Exec(db, "BEGIN IMMEDIATE");
    sqlite3_stmt* head = RawSqlite::Prepare(db,
        "UPDATE " + kunden
            + " SET \"K_Nr\" = ?1, \"K_LastAccess\" = ?2, \"K_LastUser\" = ?3 WHERE \"K_Nr\" = ?4");
    sqlite3_bind_int(head, 1, to);
    sqlite3_bind_double(head, 2, 46000.5);
    // SQLITE_STATIC makes SQLite keep the pointer without copying; a string literal outlives the
    // statement, so that holds.
    sqlite3_bind_text(head, 3, "Chef", -1, SQLITE_STATIC);
    sqlite3_bind_int(head, 4, from);
    Check(sqlite3_step(head), db);
    sqlite3_finalize(head);
    sqlite3_stmt* st
        = RawSqlite::Prepare(db, "UPDATE " + objekte + " SET \"O_Kunde\" = ?1 WHERE \"O_Kunde\" = ?2");
    sqlite3_bind_int(st, 1, to);
    sqlite3_bind_int(st, 2, from);
    Check(sqlite3_step(st), db);
    sqlite3_finalize(st);
    RawSqlite::Exec(db, "COMMIT");
    // Read after COMMIT, so the cost of making the rows durable is included. Nanoseconds become
    // milliseconds: 2,500,000 gives 2.5.
    return timer.nsecsElapsed() / 1e6;
}

// The objects freed, the customer's register rows and the customer deleted.
double RawDelete(sqlite3* db, int nr, int id)
{
    const std::string kunden = RawSqlite::TableName(db, "kunden");
    const std::string objekte = RawSqlite::TableName(db, "objekte");
    const std::string kunddv = RawSqlite::TableName(db, "kunddv");
    QElapsedTimer timer;
    timer.start();
    RawSqlite::Exec(db, "BEGIN IMMEDIATE");
    // Prepares, runs and finalises a statement with a single parameter, as all three below have.
    const auto run = [&](const std::string& sql, int value) {
        sqlite3_stmt* st = RawSqlite::Prepare(db, sql);
        sqlite3_bind_int(st, 1, value);
        Check(sqlite3_step(st), db);
        sqlite3_finalize(st);
    };
    // Objects refer to the customer by number, register rows by ID, which is why the function
    // takes both.
    run("UPDATE " + objekte + " SET \"O_Kunde\" = 0 WHERE \"O_Kunde\" = ?1", nr);
    run("DELETE FROM " + kunddv + " WHERE \"OD_KundID\" = ?1", id);
    run("DELETE FROM " + kunden + " WHERE \"K_ID\" = ?1", id);
    RawSqlite::Exec(db, "COMMIT");
    return timer.nsecsElapsed() / 1e6;
}

// Times in milliseconds. RunCascades adds one value to each list per run, so equal positions
// belong to the same run.
struct Figures {
    std::vector<double> renumber, remove, rawRenumber, rawRemove;
};

// Each run refills the client, times the raw statements on a copy, then times the same two changes
// through the module's customer table. The renumbering must come first on both sides, because the
// delete looks for customer 12, the number it has just been given. Results are added to f.
void RunCascades(
    TDataModule1& module, ScopedMessageScript& answers, const QString& copyPath, int runs, Figures& f)
{
    for (int run = 0; run < runs; ++run) {
        FillClient();
        // The previous run's copy is already renumbered and deleted from. The new one is taken
        // after FillClient and before the module's cascade, so both sides start from the same
        // rows.
        QFile::remove(copyPath);
        Session::instance().database(QStringLiteral("TuloDB"))->backupTo(copyPath);
        sqlite3* raw = RawSqlite::Open(copyPath);
        f.rawRenumber.push_back(RawRenumber(raw, 10, 12));
        f.rawRemove.push_back(RawDelete(raw, 12, 1));
        sqlite3_close(raw);

        Table* kunden = module.TabKunden;
        // Editing and deleting act on the current record, so the cursor has to stand on customer
        // 10 first.
        if (!kunden->locate(QStringLiteral("K_Nr"), 10))
            Fail("customer 10 missing");
        // The answer has to be queued before the post that asks the question; the delete below
        // gets one of its own.
        answers->enqueue(MessageAnswer::Yes);
        QElapsedTimer timer;
        timer.start();
        kunden->edit();
        kunden->fieldByName(QStringLiteral("K_Nr"))->setAsInteger(12);
        kunden->post();
        f.renumber.push_back(timer.nsecsElapsed() / 1e6);
        // Checked after the time is taken, so the counting is not part of the figure.
        if (ObjectsOf(12) != Objects)
            Fail("renumbering left objects behind");

        answers->enqueue(MessageAnswer::Yes);
        timer.restart();
        // No new locate: the delete relies on the cursor still being on the customer just
        // renumbered to 12.
        kunden->deleteRecord();
        f.remove.push_back(timer.nsecsElapsed() / 1e6);
        // Freed objects carry customer number 0. FillClient gave every object to customer 10, so
        // all 5,000 must now be found under 0, and the customer itself must be gone.
        if (ObjectsOf(0) != Objects || kunden->locate(QStringLiteral("K_Nr"), 12))
            Fail("delete did not free the objects");
    }
}

// The ratio is that of the two medians, not the median of the single ratios. Medians of 50 ms and
// 12.5 ms print as 4.00.
void Print(const char* setting, const Figures& f)
{
    const double r = BenchStats::Median(f.renumber);
    const double d = BenchStats::Median(f.remove);
    std::printf("%s (median of %d runs)\n", setting, int(f.renumber.size()));
    std::printf("  renumber customer (question, post, rewrite) : %8.1f ms  raw sqlite3 %5.1f ms  ratio %5.2f "
                "(goal <= 5)\n",
        r, BenchStats::Median(f.rawRenumber), r / BenchStats::Median(f.rawRenumber));
    std::printf("  delete customer (question, free objects)    : %8.1f ms  raw sqlite3 %5.1f ms  ratio %5.2f "
                "(goal <= 5)\n",
        d, BenchStats::Median(f.rawRemove), d / BenchStats::Median(f.rawRemove));
}

} // namespace

int main(int argc, char** argv)
{
    // Has to be set before the QApplication is made, since that is when Qt picks its platform
    // plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir home;
    MakeProgramFolder(home.path());
    CurrentUser.rights.fill(AllRightBits);
    ScopedMessageScript answers({}, ScriptedMessageBackend::Mode::AnswerDefault);
    const QString copyPath = QDir(home.path()).filePath(QStringLiteral("raw-copy.sqlite"));

    TDataModule1 module;
    // FillClient reaches the tables to refresh through this global, so it must be set before
    // RunCascades.
    DataModule1 = &module;
    module.DataModuleCreate();
    // Keeps the timer from firing in the middle of a measurement.
    module.Timer1->stop();
    // The first pass is meant to include the registry's record locks, so without a running
    // registry its figures would carry the wrong label.
    if (!SessionRegistry::instance().isStarted())
        Fail("no session registry");

    std::printf("master-table cascades, customer with %d objects\n", Objects);
    Figures network;
    RunCascades(module, answers, copyPath, 1, network);
    Print("network folder, session registry on", network);

    // The registry pass has to come first, because nothing below starts the registry again.
    SessionRegistry::instance().stop();
    Figures single;
    RunCascades(module, answers, copyPath, Runs, single);
    Print("single workstation", single);

    // The module is a local of main, so the global is cleared before it is destroyed.
    DataModule1 = nullptr;
    return 0;
}
