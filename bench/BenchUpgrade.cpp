// Database upgrade: building a new client, and upgrading a client of 50,000 customers, 20,000
// objects and 200,000 invoice lines. The record copy of those tables is set against raw SQLite
// INSERT ... SELECT of the same rows into the same new tables (same indexes, same collation).
// Goal: the copy at most twice the raw copy.
#include "BenchClient.h"
#include "core/startup/Globals.h"
#include "core/startup/ProgramFolder.h"
#include "platform/db/locks/SessionRegistry.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/GermanCollation.h"
#include "platform/db/store/Session.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "schema/CopyData.h"
#include "schema/Dbmm.h"
#include "schema/TableCatalog.h"
#include "schema/TableCreation.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace
{

using BenchClient::Customers;
using BenchClient::InvoiceLines;
using BenchClient::Objects;
using BenchClient::SampleValue;
// Repeats per measurement; the fastest counts, which leaves out runs slowed by other load on the
// machine.
constexpr int Runs = 3;

// Takes SQLITE_ROW and SQLITE_DONE as success as well, since a step returns those. Any other code
// prints SQLite's message and ends the program with 2.
void Check(int rc, sqlite3* db)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(2);
    }
}

// Runs SQL that returns nothing of interest. The UTF-8 buffer is a temporary that lives until the
// whole call is over.
void Exec(sqlite3* db, const QString& sql)
{
    Check(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr), db);
}

// Opens the engine's database file in a folder without going through Session; the caller closes
// the handle. A collation belongs to one connection, so it is registered on each one before a
// statement touches an index that sorts by it.
sqlite3* OpenRaw(const QString& folder)
{
    sqlite3* db = nullptr;
    const QByteArray path = QDir(folder).filePath(QLatin1String(Database::kFileName)).toUtf8();
    Check(sqlite3_open(path.constData(), &db), db);
    RegisterGermanCollation(db);
    return db;
}

QString Quoted(const QString& name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// The older structure: the current one without its last fields, some fields under old names.
TTableDef OldDefinition(const QString& table, int dropLast, const QHash<QString, QString>& oldNames)
{
    TTableDef def = TableCatalog::get(table).toTableDef();
    // Cut before the renaming, so dropLast counts fields of the current structure from its end.
    def.fields.resize(def.fields.size() - dropLast);
    // The map leads from the current name to the old one, and a field not in it keeps its name:
    // O_Zahlintervall2 becomes O_MuellRest2.
    for (TFieldDef& f : def.fields)
        f.name = oldNames.value(f.name, f.name);
    def.indexes.resize(1); // an old table with only its primary index
    return def;
}

// Fills a table made by the engine with stored values, raw for speed.
void FillRaw(const QString& folder, const TTableDef& def, int rows)
{
    // Has a connection of its own, so the caller must have closed the engine's database in this
    // folder before.
    sqlite3* db = OpenRaw(folder);
    QStringList cols;
    QStringList marks;
    for (const TFieldDef& f : def.fields) {
        cols << Quoted(f.name);
        marks << QStringLiteral("?");
    }
    // The SQL table is named without the extension: "Kunden.DB" becomes Kunden.
    const QString table = def.name.left(def.name.lastIndexOf(QLatin1Char('.')));
    const QByteArray sql = QStringLiteral("INSERT INTO %1(%2) VALUES(%3)")
                               .arg(Quoted(table), cols.join(QLatin1Char(',')), marks.join(QLatin1Char(',')))
                               .toUtf8();
    // Without the surrounding transaction SQLite would commit each insert on its own, and filling
    // 200,000 rows would take far longer.
    Exec(db, QStringLiteral("BEGIN"));
    sqlite3_stmt* st = nullptr;
    Check(sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr), db);
    for (int i = 1; i <= rows; ++i) {
        for (int c = 0; c < def.fields.size(); ++c) {
            // Columns count from 0 and SQL parameters from 1, hence c + 1. Whatever is not null, a
            // 64-bit integer or a double is stored as text.
            const QVariant v = SampleValue(def.fields[c], i);
            if (v.isNull())
                sqlite3_bind_null(st, c + 1);
            else if (v.typeId() == QMetaType::LongLong)
                sqlite3_bind_int64(st, c + 1, v.toLongLong());
            else if (v.typeId() == QMetaType::Double)
                sqlite3_bind_double(st, c + 1, v.toDouble());
            else {
                const QByteArray u = v.toString().toUtf8();
                // SQLITE_TRANSIENT makes SQLite copy the bytes at once, because u is gone before
                // the statement is stepped.
                sqlite3_bind_text(st, c + 1, u.constData(), int(u.size()), SQLITE_TRANSIENT);
            }
        }
        Check(sqlite3_step(st), db);
        // A reset keeps the old bindings, but the loop binds every column again, so no value
        // carries over from the row before.
        sqlite3_reset(st);
    }
    // Must come before the close: sqlite3_close refuses while a statement is still open.
    sqlite3_finalize(st);
    Exec(db, QStringLiteral("COMMIT"));
    sqlite3_close(db);
}

// The definition is the old structure; the current one is looked up in TableCatalog by the same
// name. The row count is also what CopyData must report in main.
struct OldTable {
    QString name;
    int rows;
    TTableDef def;
};

QList<OldTable> OldTables()
{
    // Current names on the left, old names on the right, the direction in which OldDefinition
    // looks them up.
    const QHash<QString, QString> objectNames = {{"O_DatumNextRechnung2", "O_SchneeEisVon"},
        {"O_DatumNextRechnung3", "O_SchneeEisBis"}, {"O_DatumLetzteRech2", "O_DatumRg1"},
        {"O_DatumLetzteRech3", "O_DatumRg2"}, {"O_Zahlintervall2", "O_MuellRest2"},
        {"O_Zahlintervall3", "O_MuellRest3"}, {"O_RgZahlbed1", "O_MuellBio1"},
        {"O_RgZahlbed2", "O_MuellBio2"}, {"O_RgZahlbed3", "O_MuellBio3"}};
    return {{"Kunden.DB", Customers, OldDefinition("Kunden.DB", 5, {})},
        // Lacks fields its field-default callback fills: every object goes through the callback.
        {"Objekte.DB", Objects, OldDefinition("Objekte.DB", 4, objectNames)},
        {"RechSatz.DB", InvoiceLines, OldDefinition("RechSatz.DB", 2, {})}};
}

void MakeOldClient(const QString& dataFolder)
{
    QDir().mkpath(dataFolder);
    for (const OldTable& t : OldTables()) {
        // The engine creates the table, so the file has its layout, and is then closed so that
        // FillRaw can write through its own connection.
        Session::instance().database(dataFolder)->createTable(t.def);
        Session::instance().closeDatabase(dataFolder);
        FillRaw(dataFolder, t.def, t.rows);
    }
    // The same version that main puts into DbVersion before the upgrade.
    QFile version(dataFolder + QStringLiteral("/Version.Dat"));
    version.open(QIODevice::WriteOnly);
    version.write("210\r\n");
}

// Wall-clock time of one call in milliseconds, including whatever the work itself opens or
// commits.
double Millis(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

// The raw copy of the same rows: fields matched by name, old names selected under the new ones.
double RawCopy(const QString& source, const QString& dest, const OldTable& t)
{
    // Goes through the new structure and finds the old field for each new one, building two lists
    // in step, so position n of the SELECT feeds position n of the INSERT. Only the transaction is
    // timed, not the matching, opening or attaching.
    const TTableDef destDef = TableCatalog::get(t.name).toTableDef();
    QStringList into;
    QStringList from;
    for (const TFieldDef& f : destDef.fields) {
        int s = -1;
        for (int i = 0; i < t.def.fields.size(); ++i) {
            if (t.def.fields[i].name.compare(f.name, Qt::CaseInsensitive) == 0)
                s = i;
        }
        // Asked only when no field has the same name apart from case. If this finds nothing
        // either, the new field is left out of the INSERT and takes the column's default.
        if (s < 0)
            s = FindRenamedField(t.def.fields, f.name);
        if (s < 0)
            continue;
        into << Quoted(f.name);
        from << Quoted(t.def.fields[s].name);
    }
    const QString table = Quoted(t.name.left(t.name.lastIndexOf(QLatin1Char('.'))));
    // Opened on the destination, so "main" is the new table and the attached "src" the old one.
    // Both have the same table name, which is why the INSERT spells out the schema.
    sqlite3* db = OpenRaw(dest);
    Exec(db,
        QStringLiteral("ATTACH DATABASE '%1' AS src")
            .arg(QDir(source).filePath(QLatin1String(Database::kFileName))));
    const double ms = Millis([&] {
        Exec(db, QStringLiteral("BEGIN"));
        Exec(db,
            QStringLiteral("INSERT INTO main.%1(%2) SELECT %3 FROM src.%1")
                .arg(table, into.join(QLatin1Char(',')), from.join(QLatin1Char(','))));
        Exec(db, QStringLiteral("COMMIT"));
    });
    sqlite3_close(db);
    return ms;
}

void CreateDest(const QString& folder, const QString& table)
{
    // Removes the folder with any earlier database, so each copy goes into an empty table. The
    // session's handle is closed at the end, which lets RawCopy open the file itself.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    CreateTableByDef(folder, TableCatalog::get(table), true);
    Session::instance().closeDatabase(folder);
}

} // namespace

int main(int argc, char** argv)
{
    // A platform given from outside is kept. This has to happen before the QApplication is made,
    // when Qt picks its plugin.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ScopedMessageScript boxes;
    QTemporaryDir home;
    BenchClient::SetupProgramFolder(home.path());
    // Read only after SetupProgramFolder has run. cleanPath takes off a trailing slash, so that
    // adding ".000" below names a folder beside this one and not inside it.
    const QString data = QDir::cleanPath(MandantDataPath);
    const QString ablg = QDir::cleanPath(MandantAblgPath);
    const QString dataTemp = GetDataTempPath() + QLatin1Char('/');
    const QString ablgTemp = GetAblgTempPath() + QLatin1Char('/');

    // A new client: every table, every default row.
    double newClient = 1e9;
    // Each run starts from nothing: connections are closed before their folders are deleted, and
    // the .000 folders go as well. The starting value of 1e9 is simply larger than any real time.
    for (int run = 0; run < Runs; ++run) {
        Session::instance().closeAll();
        for (const QString& f : {data, ablg, data + QStringLiteral(".000"), ablg + QStringLiteral(".000")})
            QDir(f).removeRecursively();
        QDir().mkpath(data);
        QDir().mkpath(ablg);
        // No earlier version here, whereas the upgrade further down starts from 210.
        DbVersion = 0;
        bool ok = false;
        newClient = std::min(
            newClient, Millis([&] { ok = UpgradeMandantDatabases(data, dataTemp, ablg, ablgTemp); }));
        // A message box counts as failure even if the call returned true, and the collected texts
        // are printed to show why.
        if (!ok || boxes->count() != 0) {
            std::fprintf(
                stderr, "new client failed: %s\n", qPrintable(boxes->texts().join(QLatin1Char('|'))));
            return 1;
        }
    }
    std::printf("new client (117 tables, default rows):            %8.1f ms  (goal < 1000 ms)\n", newClient);
    // "new": only the new client (for profiling).
    if (argc > 1 && QByteArray(argv[1]) == "new")
        return 0;

    // An older client with many rows: the whole upgrade.
    Session::instance().closeAll();
    for (const QString& f : {data, ablg})
        QDir(f).removeRecursively();
    QDir().mkpath(ablg);
    MakeOldClient(data);
    // The old files are set aside before the upgrade works on the data folder, because the copies
    // timed at the end need the old structure as their source.
    const QString copySource = home.path() + QStringLiteral("/Quelle");
    QDir().mkpath(copySource);
    for (const QString& name : QDir(data).entryList(QDir::Files))
        QFile::copy(data + QLatin1Char('/') + name, copySource + QLatin1Char('/') + name);
    DbVersion = 210;
    bool ok = false;
    // Measured once only, unlike the new client and the copies: a second run would need the old
    // client built again.
    const double whole = Millis([&] { ok = UpgradeMandantDatabases(data, dataTemp, ablg, ablgTemp); });
    if (!ok || boxes->count() != 0) {
        std::fprintf(stderr, "upgrade failed: %s\n", qPrintable(boxes->texts().join(QLatin1Char('|'))));
        return 1;
    }
    std::printf("upgrade of 50,000 customers, 20,000 objects, 200,000 invoice lines: %8.1f ms\n", whole);

    // The record copy of each table against raw INSERT ... SELECT into the same new table.
    const QString dest = home.path() + QStringLiteral("/Ziel");
    double oursTotal = 0;
    double rawTotal = 0;
    for (const OldTable& t : OldTables()) {
        double ours = 1e9;
        double raw = 1e9;
        for (int run = 0; run < Runs; ++run) {
            // Made anew before each of the two copies, so neither finds rows left by the other and
            // both write into the same empty structure.
            CreateDest(dest, t.name);
            raw = std::min(raw, RawCopy(copySource, dest, t));
            CreateDest(dest, t.name);
            int copied = 0;
            ours = std::min(ours, Millis([&] {
                // Returns the number of rows copied, which is compared with the number filled in;
                // a copy that lost rows would give a meaningless time.
                copied = CopyData(copySource, dest, t.name, FieldDefaultsCallbackFor(t.name));
            }));
            // Closes the copy's databases before the next CreateDest deletes the folder under
            // them.
            Session::instance().closeAll();
            if (copied != t.rows) {
                std::fprintf(stderr, "%s: %d of %d copied\n", qPrintable(t.name), copied, t.rows);
                return 1;
            }
        }
        // The total is the ratio of the sums, so slow tables weigh more. Copies of 300, 500 and
        // 1,200 ms against 200, 300 and 500 ms give 2.00, though the first table alone has 1.50.
        oursTotal += ours;
        rawTotal += raw;
        std::printf("copy %-12s %7d rows: %8.1f ms, raw INSERT...SELECT %8.1f ms, ratio %.2f\n",
            qPrintable(t.name), t.rows, ours, raw, ours / raw);
    }
    std::printf("copy of all three tables: ratio %.2f (goal <= 2)\n", oursTotal / rawTotal);
    Session::instance().closeAll();
    // The databases are closed first, the registry is stopped after them.
    SessionRegistry::instance().stop();
    return 0;
}
