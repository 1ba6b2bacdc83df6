// Speed of the table engine against raw SQLite on the same rows, and navigation at 100,000 rows.
// Prints figures; goals: insert ratio <= 1.5, open + last < 100 ms, findNearest < 1 ms.
#include "platform/db/store/Database.h"
#include "platform/db/store/GermanCollation.h"
#include "platform/db/store/Session.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/FilterParser.h"
#include "platform/db/table/Table.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{

// Writes the same generated rows through prepared statements into a plain SQLite file and through
// Table into an engine database, in alternating rounds, and compares the medians. The engine
// folder of the last round then serves the remaining measurements: opening on a text index,
// searching, reading blocks of rows, single edits and long filters. Both random generators have
// fixed seeds, so rows, search keys and positions repeat from one execution to the next. The
// layout of 20 columns is written out separately in benchDef, makeRows and rawInsert, and the
// three have to agree.
constexpr int kRows = 100'000;

// One generated record, read by position: value c goes to engine field c and to raw column c + 1,
// so its order has to follow benchDef.
struct Row {
    QVariantList values; // 20 values in field order
};

TTableDef benchDef()
{
    TTableDef def;
    def.name = "Bench.DB";
    def.fields = {{"B_ID", ftInteger, 0}, {"B_Name", ftString, 40}, {"B_Name2", ftString, 40},
        {"B_Strasse", ftString, 40}, {"B_Ort", ftString, 40}, {"B_Plz", ftString, 10},
        {"B_Tel", ftString, 20}, {"B_Mail", ftString, 60}, {"B_Match", ftString, 40}, {"B_Nr", ftInteger, 0},
        {"B_Gruppe", ftSmallint, 0}, {"B_Kostart", ftInteger, 0}, {"B_Jahr", ftSmallint, 0},
        {"B_Umsatz", ftCurrency, 0}, {"B_Saldo", ftCurrency, 0}, {"B_Limit", ftCurrency, 0},
        {"B_Seit", ftDate, 0}, {"B_Bis", ftDate, 0}, {"B_Aktiv", ftBoolean, 0}, {"B_Rabatt", ftFloat, 0}};
    def.indexes = {{"", "B_ID", ixPrimary | ixUnique}, {"I_Name", "B_Name", ixCaseInsensitive}};
    return def;
}

// Joins two to four fragments, for example Mül and ler to Müller. Umlauts and ß give the name
// index non-ASCII keys to compare, and repeated names can occur, which I_Name allows since it is
// not unique. The longest result, four times Schnei, has 24 characters and fits the 40 of B_Name.
QString randomName(QRandomGenerator& rng)
{
    static const char* parts[] = {"Mül", "Mul", "Mut", "ler", "ter", "Bä", "cker", "Schnei", "der", "Wag",
        "ner", "Kö", "nig", "Hof", "mann", "Straß", "burg", "Ö", "zel", "Ü", "bel", "A", "dler", "berg"};
    QString s;
    const int n = 2 + int(rng.bounded(3));
    for (int i = 0; i < n; ++i)
        s += QString::fromUtf8(parts[rng.bounded(int(std::size(parts)))]);
    return s;
}

std::vector<Row> makeRows()
{
    QRandomGenerator rng(4711);
    std::vector<Row> rows(kRows);
    for (int i = 0; i < kRows; ++i) {
        const QString name = randomName(rng);
        // Row i = 7 gets B_ID 8, B_Nr 10007, B_Umsatz 8.75, B_Saldo -24.5, B_Seit 08.01.2020,
        // B_Aktiv false and B_Rabatt 0.07. B_Bis is an empty QVariant in every row, so both sides
        // also have a null to store.
        rows[i].values
            = {i + 1, name, QStringLiteral("GmbH & Co. KG"), QStringLiteral("Hauptstraße %1").arg(i % 300),
                QStringLiteral("Köln"), QString::number(50000 + i % 999), QStringLiteral("0221/%1").arg(i),
                QStringLiteral("info%1@example.de").arg(i), name.toUpper(), 10000 + i, i % 100, i % 5000,
                2024, (i % 1000) * 1.25, (i % 77) * -3.5, 5000.0, QDate(2020, 1, 1).addDays(i % 1500),
                QVariant(), i % 2 == 0, (i % 30) / 100.0};
    }
    return rows;
}

double ms(qint64 ns)
{
    return ns / 1e6;
}

// Takes its list by value: the caller prints opens.front() as the first run in the same call, and
// sorting the original would put the smallest time there.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The same rows through sqlite3 prepared statements on an equivalent table.
double rawInsert(const QString& folder, const std::vector<Row>& rows)
{
    sqlite3* db = nullptr;
    sqlite3_open(QDir(folder).filePath("raw.sqlite").toUtf8().constData(), &db);
    // The index b_name uses the collation DE, so the connection has to know it before the CREATE
    // INDEX below runs.
    RegisterGermanCollation(db);
    // The journal and page cache the engine keeps, so the ratio shows the engine's own cost.
    sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; PRAGMA cache_size=-16000;",
        nullptr, nullptr, nullptr);
    // The integer rid is the table's own row key, so c1 needs a separate unique index. SQLite
    // treats nulls in a unique index as distinct; the partial index b_pk_null adds the limit of
    // one row with a null c1.
    sqlite3_exec(db,
        "CREATE TABLE b(rid INTEGER PRIMARY KEY, c1 INTEGER, c2 TEXT, c3 TEXT, c4 TEXT, c5 TEXT, c6 TEXT, c7 "
        "TEXT, "
        "c8 TEXT, c9 TEXT, c10 INTEGER, c11 INTEGER, c12 INTEGER, c13 INTEGER, c14 REAL, c15 REAL, c16 REAL, "
        "c17 TEXT, "
        "c18 TEXT, c19 INTEGER, c20 REAL);"
        "CREATE UNIQUE INDEX b_pk ON b(c1); CREATE UNIQUE INDEX b_pk_null ON b((c1 IS NULL)) WHERE c1 IS "
        "NULL; "
        "CREATE INDEX b_name ON b(c2 COLLATE DE);",
        nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
        "INSERT INTO b(c1,c2,c3,c4,c5,c6,c7,c8,c9,c10,c11,c12,c13,c14,c15,c16,c17,c18,c19,c20) "
        "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
        -1, &st, nullptr);
    QElapsedTimer timer;
    // Opening, table creation and preparing lie before the clock, as opening and field lookup do
    // in engineInsert; the commit with its disk writes lies inside.
    timer.start();
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (const auto& row : rows) {
        for (int c = 0; c < 20; ++c) {
            const QVariant& v = row.values[c];
            // Has to come first: the empty B_Bis value matches none of the type tests and would
            // end in the last branch as 0 instead of null.
            if (v.isNull()) {
                sqlite3_bind_null(st, c + 1);
            } else if (v.typeId() == QMetaType::QString) {
                const QByteArray u = v.toString().toUtf8();
                // SQLITE_TRANSIENT makes SQLite copy the text, because u is gone at the end of
                // this block, before sqlite3_step reads the binding.
                sqlite3_bind_text(st, c + 1, u.constData(), int(u.size()), SQLITE_TRANSIENT);
            } else if (v.typeId() == QMetaType::Double) {
                sqlite3_bind_double(st, c + 1, v.toDouble());
            } else if (v.typeId() == QMetaType::QDate) {
                const QByteArray u = v.toDate().toString(Qt::ISODate).toUtf8();
                sqlite3_bind_text(st, c + 1, u.constData(), int(u.size()), SQLITE_TRANSIENT);
            } else {
                sqlite3_bind_int64(st, c + 1, v.toLongLong());
            }
        }
        sqlite3_step(st);
        // A reset keeps the old bindings; the next row overwrites all 20, nulls included, so
        // nothing carries over.
        sqlite3_reset(st);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    const double t = ms(timer.nsecsElapsed());
    sqlite3_finalize(st);
    sqlite3_close(db);
    return t;
}

double engineInsert(const QString& folder, const std::vector<Row>& rows)
{
    auto db = Session::instance().database(folder);
    db->createTable(benchDef());
    Table t(folder, "Bench");
    t.open();
    QVector<Field*> fields;
    for (int c = 0; c < 20; ++c)
        fields << t.field(c);
    QElapsedTimer timer;
    timer.start();
    {
        Transaction tx(db);
        t.disableControls();
        for (const auto& row : rows) {
            t.append();
            for (int c = 0; c < 20; ++c)
                fields[c]->setValue(row.values[c]);
            t.post();
        }
        t.enableControls();
        tx.commit();
    }
    return ms(timer.nsecsElapsed());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir tmp;
    const std::vector<Row> rows = makeRows();
    // Alternating rounds on fresh files, so a busy disk or CPU hits both sides alike.
    constexpr int kRounds = 5;
    std::vector<double> raws;
    std::vector<double> engines;
    QString engineDir;
    for (int r = 0; r < kRounds; ++r) {
        const QString rawDir = QDir(tmp.path()).filePath(QStringLiteral("raw%1").arg(r));
        // Overwritten each round; after the loop it names engine4, the folder the later
        // measurements open.
        engineDir = QDir(tmp.path()).filePath(QStringLiteral("engine%1").arg(r));
        QDir().mkpath(rawDir);
        QDir().mkpath(engineDir);
        raws.push_back(rawInsert(rawDir, rows));
        engines.push_back(engineInsert(engineDir, rows));
    }
    const double raw = median(raws);
    const double engine = median(engines);
    std::printf(
        "bulk insert of %d rows x 20 fields in one transaction (median of %d rounds)\n", kRows, kRounds);
    std::printf("  raw sqlite3 prepared inserts : %8.1f ms\n", raw);
    std::printf("  Table append/post            : %8.1f ms\n", engine);
    std::printf("  ratio engine / raw           : %8.2f (goal <= 1.5)\n", engine / raw);

    // Open on a secondary text index and go to the last row.
    std::vector<double> opens;
    for (int i = 0; i < 11; ++i) {
        QElapsedTimer timer;
        timer.start();
        Table t(engineDir, "Bench");
        t.setIndexName("I_Name");
        t.open();
        t.last();
        opens.push_back(ms(timer.nsecsElapsed()));
    }
    std::printf("open on index I_Name + last()  : median %6.2f ms (first %6.2f ms; goal < 100 ms)\n",
        median(opens), opens.front());

    Table t(engineDir, "Bench");
    t.setIndexName("I_Name");
    t.open();
    QRandomGenerator rng(42);
    std::vector<double> finds;
    for (int i = 0; i < 1000; ++i) {
        // A prefix of one to six characters of a random name, which may match no stored name
        // exactly; it is built before the clock starts.
        const QString key = randomName(rng).left(1 + int(rng.bounded(6)));
        QElapsedTimer timer;
        timer.start();
        t.findNearest({key});
        finds.push_back(ms(timer.nsecsElapsed()));
    }
    std::printf("findNearest, 1,000 keys        : median %6.3f ms, max %6.3f ms (goal < 1 ms)\n",
        median(finds), *std::max_element(finds.begin(), finds.end()));

    std::vector<double> reads;
    const int n = t.rowCount();
    for (int i = 0; i < 200; ++i) {
        // Keeps the block inside the table: with 100,000 rows start is at most 99,949 and the last
        // row read 99,998. The table needs more than 50 rows, since the bound has to be positive.
        const int start = int(rng.bounded(n - 50));
        QElapsedTimer timer;
        timer.start();
        // Counting uses every value read, so the reads have a result the program checks. A full
        // block gives 950: 19 filled fields in each of 50 rows.
        int nonNull = 0;
        for (int r = start; r < start + 50; ++r) {
            for (int c = 0; c < 20; ++c)
                nonNull += t.valueAt(r, c).isNull() ? 0 : 1;
        }
        reads.push_back(ms(timer.nsecsElapsed()));
        if (nonNull == 0)
            std::printf("no values read\n");
    }
    std::printf("50 rows x 20 fields at random  : median %6.3f ms\n", median(reads));

    // Single edits as a user saves them: each post is its own transaction and waits for the disk.
    std::vector<double> posts;
    for (int i = 0; i < 200; ++i) {
        t.moveBy(int(rng.bounded(50)));
        QElapsedTimer timer;
        timer.start();
        t.edit();
        // Field 19 is B_Rabatt, which is in neither index, so the edit leaves the row's index keys
        // as they were.
        t.field(19)->setValue((i % 30) / 100.0);
        t.post();
        posts.push_back(ms(timer.nsecsElapsed()));
    }
    std::printf("edit + post, own transaction   : median %6.3f ms\n", median(posts));

    // Long OR filters: parsing grows with the text, and the view is one statement.
    for (const int terms : {5'000, 10'000, 60'000}) {
        QStringList parts;
        // B_Nr runs from 10000 to 109999 without gaps, so each term up to i = 14285 finds one row.
        // The filters with 5,000 and 10,000 terms therefore show as many rows, the one with 60,000
        // only 14,286.
        for (int i = 0; i < terms; ++i)
            parts << QStringLiteral("B_Nr = %1").arg(10000 + 7 * i);
        const QString text = parts.join(QStringLiteral(" OR "));
        QElapsedTimer timer;
        timer.start();
        const ParsedFilter parsed = ParseFilter(text, [](const QString& name) -> std::optional<FilterColumn> {
            if (name.compare(QLatin1String("B_Nr"), Qt::CaseInsensitive) == 0)
                return FilterColumn{QStringLiteral("B_Nr"), ftInteger};
            return std::nullopt;
        });
        const double parse = ms(timer.nsecsElapsed());
        Table filtered(engineDir, "Bench");
        filtered.setFilter(text);
        filtered.setFiltered(true);
        // Restarted once the filter is set, so the second figure covers just open() and the count.
        timer.restart();
        filtered.open();
        const int shown = filtered.recordCount();
        std::printf(
            "filter of %5d OR terms       : parse %7.1f ms, open + count %8.1f ms (%d rows, %lld values)\n",
            terms, parse, ms(timer.nsecsElapsed()), shown, qlonglong(parsed.params.size()));
    }
    Session::instance().closeAll();
    return 0;
}
