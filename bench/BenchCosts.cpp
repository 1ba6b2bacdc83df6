// Speed of the overhead distribution: 10,000.00 of an overhead cost type on the main store in one
// month go to 5,000 objects by their costs of the month; every object gets its share booked into
// the twelve cost-sum rows of its month, year and all time, in one transaction.
// Baseline: the same reads and row writes (update, else insert) as raw sqlite3 prepared statements on
// a copy of the same database file. Goal: ratio at most 3.
#include "accounts/costs/KostSumRules.h"
#include "core/base/DateValue.h"
#include "core/data/Datamod1.h"
#include "core/documents/DataToolKosten.h"
#include "core/startup/Rights.h"
#include "platform/db/locks/SessionRegistry.h"
#include "platform/db/store/Session.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "schema/TableCatalog.h"
#include "schema/TableCreation.h"

#include <QApplication>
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

// Times the program's overhead distribution against a hand-written one in raw SQL, both starting
// from the same booked month. main builds a small database, books material costs and the overhead
// through the data module, and copies the closed database file before anything is distributed.
// DistributeOverhead then works on the original and RawCosts on the copy. The copy has to be taken
// between booking and distributing, since otherwise the baseline would start from sums that
// already hold the shares.
constexpr int kCostObjects = 5'000;
constexpr int kCostMaterial = 10;
constexpr int kCostOverhead = 40;
constexpr int kCostYear = 2026;
constexpr int kCostMonth = 3;
constexpr double kCostOverheadAmount = 10'000.0;

// Objects 1 to 5,000 with material costs in the month, the overhead on the main store.
void CreateCostClient(const QString& folder)
{
    for (const char* name : {"Kostart", "Objekte", "KostSumH", "KostSumD", "KUmsatz", "Kunden"})
        CreateTableByDef(folder, TableCatalog::get(QLatin1String(name)), true);
    // One transaction covers the rows of both tables below.
    Transaction tx(Session::instance().database(folder));
    Table kostart(folder, QStringLiteral("Kostart"));
    kostart.open();
    // Two cost types are written: 10 with flag and category off, and 40 with A_Personal set and
    // category 4.
    for (const auto& [nr, overhead] : {std::pair{kCostMaterial, false}, std::pair{kCostOverhead, true}}) {
        kostart.append();
        kostart.fieldByName(QStringLiteral("A_ID"))->setAsInteger(nr);
        kostart.fieldByName(QStringLiteral("A_Nr"))->setAsInteger(nr);
        kostart.fieldByName(QStringLiteral("A_RubrikNr"))->setAsInteger(overhead ? 4 : 0);
        kostart.fieldByName(QStringLiteral("A_Personal"))->setAsBoolean(overhead);
        kostart.post();
    }
    Table objekte(folder, QStringLiteral("Objekte"));
    objekte.open();
    for (int nr = 1; nr <= kCostObjects; ++nr) {
        objekte.append();
        // Id and number differ on purpose of the lookup: object number 1 has id 1001, number 5,000
        // has id 6000. Bookings use the id, and the number has to be read from the object's row.
        objekte.fieldByName(QStringLiteral("O_ID"))->setAsInteger(1000 + nr);
        objekte.fieldByName(QStringLiteral("O_Nr"))->setAsInteger(nr);
        objekte.post();
    }
    tx.commit();
}

// Books the starting state of the month. The alias TuloDB must exist by then, because the
// transaction is opened on it; the cost-sum tables are opened before the transaction and closed
// after its commit.
void BookCostMonth(TDataModule1& dm)
{
    const TDateTime date = DateValueFromDate(QDate(kCostYear, kCostMonth, 10));
    OpenKostSumTables(dm);
    Transaction tx(Session::instance().database(QStringLiteral("TuloDB")));
    // The amounts run from 10 to 106 and repeat every 97 objects, so the shares differ: number 1
    // gets 11, number 96 gets 106, number 97 gets 10 again.
    for (int nr = 1; nr <= kCostObjects; ++nr)
        BookKostSum(dm, 1000 + nr, kCostMaterial, date, 10.0 + nr % 97, 0, 0);
    // Object id 0 takes the overhead; the baseline finds it again through the object number 0.
    BookKostSum(dm, 0, kCostOverhead, date, kCostOverheadAmount, 0, 0);
    tx.commit();
    CloseKostSumTables(dm);
}

// ---- The same distribution through raw sqlite3 on a copy of the file ----

class RawCosts
{
public:
    // Opens the copied file and looks up the real names of the two cost-sum tables, which the SQL
    // texts in distribute are put together from.
    explicit RawCosts(const QString& file)
    {
        sqlite3_open(file.toUtf8().constData(), &db_);
        // A rollback journal with full synchronisation makes the commit of the baseline wait for
        // the disk, and that wait is part of its time.
        sqlite3_exec(db_, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
        head_ = sqlName("kostsumh");
        detail_ = sqlName("kostsumd");
    }
    ~RawCosts()
    {
        // Statements go first: sqlite3_close refuses to close a connection that still has
        // unfinalized ones.
        for (sqlite3_stmt* s : statements_)
            sqlite3_finalize(s);
        sqlite3_close(db_);
    }

    // Does the whole distribution in one transaction and returns its milliseconds. All statements
    // are prepared before the timer starts, so only binding, stepping, the split and the commit
    // are counted. It changes the file, so a second call would distribute on top of the first.
    double distribute()
    {
        sqlite3_stmt* store = prepare("SELECT \"K_Zugang\", \"K_Bestand\", \"K_Erloes\" FROM " + detail_
            + " WHERE \"K_Jahr\"=? AND \"K_Monat\"=? AND \"K_Kostart\"=? AND \"K_ObjektNr\"=0");
        // Cost type -1 marks the sum over all cost types. The condition on the object id leaves
        // out both the store with id 0 and the all-objects rows with id -1, so one key row per
        // object remains.
        sqlite3_stmt* keys
            = prepare("SELECT \"K_ObjektID\", \"K_ObjektNr\", \"K_Zugang\", \"K_Bestand\" FROM " + head_
                + " WHERE \"K_Jahr\"=? AND \"K_Monat\"=? AND \"K_Kostart\"=-1 AND \"K_ObjektID\">0 ORDER BY "
                  "\"K_ID\"");
        sqlite3_stmt* objekt = prepare("SELECT \"O_Nr\" FROM " + sqlName("objekte") + " WHERE \"O_ID\"=?");
        sqlite3_stmt* kostart = prepare(
            "SELECT \"A_Personal\", \"A_RubrikNr\" FROM " + sqlName("kostart") + " WHERE \"A_Nr\"=?");
        // In these arrays, index 0 is the head table and index 1 the detail table, following the
        // order of the loop below.
        sqlite3_stmt* maxId[2];
        sqlite3_stmt* update[2];
        sqlite3_stmt* insert[2];
        int table = 0;
        for (const std::string& t : {head_, detail_}) {
            maxId[table] = prepare("SELECT MAX(\"K_ID\") FROM " + t);
            // Adds to the stored amounts instead of replacing them. The parameters are number, the
            // two amounts, then year, month, cost type and object id as the row's key.
            update[table] = prepare("UPDATE " + t
                + " SET \"K_ObjektNr\"=?, \"K_Zugang\"=\"K_Zugang\"+?, \"K_Erloes\"=\"K_Erloes\"+? WHERE "
                  "\"K_Jahr\"=? AND \"K_Monat\"=? AND \"K_Kostart\"=? AND \"K_ObjektID\"=?");
            // Nine parameters for ten columns, since K_Bestand is written as a literal 0: seven
            // integers come first, then the two amounts as 8 and 9.
            insert[table] = prepare("INSERT INTO " + t
                + "(\"K_ID\", \"K_Periode\", \"K_Jahr\", \"K_Monat\", \"K_Kostart\", \"K_ObjektID\", "
                  "\"K_ObjektNr\", \"K_Zugang\", \"K_Bestand\", \"K_Erloes\") VALUES(?,?,?,?,?,?,?,?,0,?)");
            ++table;
        }

        QElapsedTimer timer;
        timer.start();
        // IMMEDIATE takes the write lock at the start, not at the first update.
        sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_bind_int(store, 1, kCostYear);
        sqlite3_bind_int(store, 2, kCostMonth);
        sqlite3_bind_int(store, 3, kCostOverhead);
        sqlite3_step(store);
        const OverheadAmounts amounts{sqlite3_column_double(store, 0), sqlite3_column_double(store, 1),
            sqlite3_column_double(store, 2)};
        DistributionKeyValues key;
        sqlite3_bind_int(keys, 1, kCostYear);
        sqlite3_bind_int(keys, 2, kCostMonth);
        double largest = 0;
        while (sqlite3_step(keys) == SQLITE_ROW) {
            // An object's weight is its K_Zugang less its K_Bestand: 50 and 20 give 30.
            const KeyShare share{sqlite3_column_int(keys, 0), sqlite3_column_int(keys, 1),
                sqlite3_column_double(keys, 2) - sqlite3_column_double(keys, 3)};
            // Remembers the position of the largest positive weight. The size is read before the
            // append below, so it is the index this share is about to get. On equal weights the
            // first one stays, because the comparison is strict.
            if (share.value > 0 && share.value > largest) {
                largest = share.value;
                key.largest = int(key.objects.size());
            }
            key.sum += share.value;
            key.objects.append(share);
        }
        // The highest id of each table is read once and then counted up in memory. MAX over an
        // empty table gives NULL, which reads as 0, so the first new row would get id 1.
        int nextId[2];
        for (int t = 0; t < 2; ++t) {
            sqlite3_step(maxId[t]);
            nextId[t] = sqlite3_column_int(maxId[t], 0);
        }
        for (const OverheadShare& s : SplitOverhead(key, amounts)) {
            // As the program does: the cost type's flags and the object's number for every booking.
            sqlite3_reset(kostart);
            // The result of this row is not used; it is read for the cost of the read alone.
            sqlite3_bind_int(kostart, 1, kCostOverhead);
            sqlite3_step(kostart);
            sqlite3_reset(objekt);
            sqlite3_bind_int(objekt, 1, s.objektId);
            // An object id without a row falls back to number 0.
            const int nr = sqlite3_step(objekt) == SQLITE_ROW ? sqlite3_column_int(objekt, 0) : 0;
            // Year and month of the three periods, with 0 for "not limited": all time, the year,
            // the month. The index p is also what a new row gets as K_Periode.
            const int periods[3][2] = {{0, 0}, {kCostYear, 0}, {kCostYear, kCostMonth}};
            for (int p = 0; p < 3; ++p) {
                // Each row is cost type, object id and table index, where -1 stands for all. For
                // object 1001 these are all/all, 40/all, all/1001 in the head table and 40/1001 in
                // the detail table; times three periods that makes the twelve rows.
                const int rows[4][3] = {
                    {-1, -1, 0}, {kCostOverhead, -1, 0}, {-1, s.objektId, 0}, {kCostOverhead, s.objektId, 1}};
                for (const auto& r : rows) {
                    sqlite3_stmt* u = update[r[2]];
                    // A statement that has been stepped must be reset before it takes new values.
                    sqlite3_reset(u);
                    sqlite3_bind_int(u, 1, nr);
                    sqlite3_bind_double(u, 2, s.zugang);
                    sqlite3_bind_double(u, 3, s.erloes);
                    sqlite3_bind_int(u, 4, periods[p][0]);
                    sqlite3_bind_int(u, 5, periods[p][1]);
                    sqlite3_bind_int(u, 6, r[0]);
                    sqlite3_bind_int(u, 7, r[1]);
                    sqlite3_step(u);
                    // A count of 0 means that the update met no row with this key, and only then
                    // is one inserted. The first object creates the shared overhead rows this way,
                    // and the later objects add to them.
                    if (sqlite3_changes(db_) > 0)
                        continue;
                    sqlite3_stmt* in = insert[r[2]];
                    sqlite3_reset(in);
                    // Same order as the first seven insert columns; the id is raised before use,
                    // so the counter holds the last id given.
                    const int values[] = {++nextId[r[2]], p, periods[p][0], periods[p][1], r[0], r[1], nr};
                    for (int i = 0; i < 7; ++i)
                        sqlite3_bind_int(in, i + 1, values[i]);
                    sqlite3_bind_double(in, 8, s.zugang);
                    sqlite3_bind_double(in, 9, s.erloes);
                    sqlite3_step(in);
                }
            }
        }
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        return timer.nsecsElapsed() / 1e6;
    }

private:
    // The statement is also put into statements_, which owns it; callers must not finalize what
    // they get.
    sqlite3_stmt* prepare(const std::string& sql)
    {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr);
        statements_.push_back(st);
        return st;
    }
    // Translates a table key into the table's name in the database, read from the __tables list,
    // and returns it in double quotes ready for use in SQL.
    std::string sqlName(const char* key)
    {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db_, "SELECT \"sqlName\" FROM \"__tables\" WHERE \"key\" = ?", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
        std::string name;
        // The text belongs to the statement, so it is copied into name before the finalize.
        if (sqlite3_step(st) == SQLITE_ROW)
            name = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        return "\"" + name + "\"";
    }

    sqlite3* db_ = nullptr;
    std::string head_;
    std::string detail_;
    std::vector<sqlite3_stmt*> statements_;
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Message boxes are caught here, and their count decides on the exit code at the end.
    ScopedMessageScript boxes;
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("data"));
    const QString raw = dir.filePath(QStringLiteral("raw"));
    QDir().mkpath(data);
    QDir().mkpath(raw);
    CreateCostClient(data);
    Session::instance().addAlias(QStringLiteral("TuloDB"), data);
    double engine = 0;
    QString error;
    {
        // The data module lives in a block of its own, so it is destroyed before the session is
        // closed below.
        TDataModule1 dm;
        BookCostMonth(dm);
        // The baseline works on a copy of the same file.
        Session::instance().closeAll();
        QFile::copy(data + QStringLiteral("/Tables.sqlite"), raw + QStringLiteral("/Tables.sqlite"));
        CurrentUser.rights[kKostenverteilungRight] = 63;
        // With the session list started as the program starts it: every lock costs what it costs.
        SessionRegistry::instance().start(dir.filePath(QStringLiteral("Netdir")), QStringLiteral("Bench"));
        QElapsedTimer timer;
        timer.start();
        // The timer covers this whole call, with its checks and locks, not only the row writes.
        error = DistributeOverhead(dm, kCostOverhead, kCostYear, kCostMonth, 1);
        engine = timer.nsecsElapsed() / 1e6;
    }
    Session::instance().closeAll();
    SessionRegistry::instance().stop();
    // The temporary object closes its connection at the end of this statement, after the time has
    // been taken.
    const double baseline = RawCosts(raw + QStringLiteral("/Tables.sqlite")).distribute();

    std::printf("Overhead distribution over %d objects (12 cost-sum rows each, one transaction)%s\n",
        kCostObjects, error.isEmpty() ? "" : " - refused");
    std::printf("  raw sqlite3, same reads and writes : %9.1f ms\n", baseline);
    std::printf("  DistributeOverhead                 : %9.1f ms  ratio %5.2f (goal <= 3)\n", engine,
        engine / baseline);
    // Success needs both: no error text from the distribution and not a single message box,
    // including those from the booking before it. The ratio is only printed and does not affect
    // the exit code.
    return error.isEmpty() && boxes->count() == 0 ? 0 : 1;
}
