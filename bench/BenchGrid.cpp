// What a grid costs over a 100,000-row table: reading the 50 rows of one screen at a random
// place (cache cold) through the grid model, against reading the same rows by row id from
// SQLite directly; and opening the grid (view of all row ids in index order).
#include "platform/db/Database.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/DbGridModel.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <random>

namespace
{

constexpr int Rows = 100'000;
constexpr int Screen = 50;

const char* const kStems[] = {"Müller", "Meier", "Schröder", "Becker", "Weiß", "Öztürk", "Hoffmann", "Koch"};

QString matchOf(int i)
{
    return QString::fromUtf8(kStems[i % std::size(kStems)]) + QStringLiteral(" %1").arg((i * 7919) % Rows);
}

// One customer-like table in a temporary database, filled once for every benchmark.
struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<Table> table;
    std::unique_ptr<DataSource> source;
    std::unique_ptr<DbGridModel> model;
    sqlite3* raw = nullptr; // the same rows in plain SQLite, for the baseline

    Fixture()
    {
        auto db = Session::instance().database(dir.path());
        TTableDef def;
        def.name = "Kunden.DB";
        def.fields = {{"K_ID", ftInteger, 0}, {"K_Nr", ftInteger, 0}, {"K_Match", ftString, 40},
            {"K_Name1", ftString, 40}, {"K_Ort", ftString, 30}, {"K_Umsatz", ftCurrency, 0},
            {"K_Datum", ftDate, 0}};
        def.indexes = {{"", "K_ID", ixPrimary | ixUnique}, {"K_IMatch", "K_Match", ixCaseInsensitive}};
        db->createTable(def);

        sqlite3_open(":memory:", &raw);
        sqlite3_exec(raw,
            "CREATE TABLE k (id INTEGER PRIMARY KEY, nr INTEGER, match TEXT, name1 TEXT, ort TEXT, "
            "umsatz REAL, datum TEXT); BEGIN",
            nullptr, nullptr, nullptr);
        sqlite3_stmt* ins = nullptr;
        sqlite3_prepare_v2(raw, "INSERT INTO k VALUES (?,?,?,?,?,?,?)", -1, &ins, nullptr);

        Table fill(dir.path(), "Kunden.DB");
        fill.open();
        Transaction tx(db);
        const QDate start(2020, 1, 1);
        for (int i = 1; i <= Rows; ++i) {
            const QString match = matchOf(i);
            const QString name = QStringLiteral("Firma ") + match;
            const QString ort = QStringLiteral("Ort %1").arg(i % 500);
            const double amount = (i % 100000) / 100.0;
            const QDate date = start.addDays(i % 1500);
            fill.appendRecord({i, i, match, name, ort, amount, date});
            const QByteArray m = match.toUtf8(), n = name.toUtf8(), o = ort.toUtf8();
            const QByteArray d = date.toString(Qt::ISODate).toUtf8();
            sqlite3_bind_int(ins, 1, i);
            sqlite3_bind_int(ins, 2, i);
            sqlite3_bind_text(ins, 3, m.constData(), int(m.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(ins, 4, n.constData(), int(n.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(ins, 5, o.constData(), int(o.size()), SQLITE_TRANSIENT);
            sqlite3_bind_double(ins, 6, amount);
            sqlite3_bind_text(ins, 7, d.constData(), int(d.size()), SQLITE_TRANSIENT);
            sqlite3_step(ins);
            sqlite3_reset(ins);
        }
        tx.commit();
        sqlite3_finalize(ins);
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);

        table = std::make_unique<Table>(dir.path(), "Kunden.DB");
        table->setIndexName("K_IMatch");
        table->open();
        source = std::make_unique<DataSource>(table.get());
        model = std::make_unique<DbGridModel>();
        model->setDataSource(source.get());
    }

    ~Fixture()
    {
        model.reset();
        source.reset();
        table.reset();
        Session::instance().closeAll();
        sqlite3_close(raw);
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

// One screen of rows at a random place, every column's text, as a view paints them.
void BM_GridScreen(benchmark::State& state)
{
    Fixture& f = fixture();
    DbGridModel& model = *f.model;
    std::mt19937 rng(7);
    const int columns = model.columnCount();
    for (auto _ : state) {
        const int first = int(rng() % (Rows - Screen));
        model.invalidate();
        qsizetype chars = 0;
        for (int r = first; r < first + Screen; ++r) {
            for (int c = 0; c < columns; ++c)
                chars += model.data(model.index(r, c)).toString().size();
        }
        benchmark::DoNotOptimize(chars);
    }
}
BENCHMARK(BM_GridScreen)->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// Baseline: the same number of rows read by row id with one prepared statement.
void BM_RawSqliteScreen(benchmark::State& state)
{
    Fixture& f = fixture();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(
        f.raw, "SELECT id, nr, match, name1, ort, umsatz, datum FROM k WHERE id = ?", -1, &st, nullptr);
    std::mt19937 rng(7);
    for (auto _ : state) {
        const int first = int(rng() % (Rows - Screen));
        qsizetype chars = 0;
        for (int r = first; r < first + Screen; ++r) {
            // Scattered ids, as rows of a secondary order are.
            sqlite3_bind_int(st, 1, 1 + int((qint64(r) * 7919) % Rows));
            if (sqlite3_step(st) == SQLITE_ROW) {
                for (int c = 0; c < 7; ++c)
                    chars += sqlite3_column_bytes(st, c);
            }
            sqlite3_reset(st);
        }
        benchmark::DoNotOptimize(chars);
    }
    sqlite3_finalize(st);
}
BENCHMARK(BM_RawSqliteScreen)->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// Opening: the table computes its view of all row ids in index order; the model reads no row.
void BM_GridOpen(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        f.table->close();
        f.table->open();
        benchmark::DoNotOptimize(f.model->rowCount());
    }
}
BENCHMARK(BM_GridOpen)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

class MedianReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            if (r.aggregate_name == "median")
                medians[r.run_name.function_name] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> medians;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double grid = reporter.medians["BM_GridScreen"];
    const double raw = reporter.medians["BM_RawSqliteScreen"];
    if (grid > 0)
        std::printf("Grid screen of %d rows over %d: median %.1f us", Screen, Rows, grid);
    if (grid > 0 && raw > 0)
        std::printf(", %.1fx of raw SQLite by row id (%.1f us)", grid / raw, raw);
    if (grid > 0)
        std::printf("\n");
    if (reporter.medians.count("BM_GridOpen"))
        std::printf("Grid open over %d rows: median %.1f ms\n", Rows, reporter.medians["BM_GridOpen"]);
    benchmark::Shutdown();
    return 0;
}
