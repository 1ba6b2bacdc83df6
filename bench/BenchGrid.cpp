// What a grid costs over a 100,000-row table: reading the 50 rows of one screen at a random
// place (cache cold) through the grid model, against raw sqlite3 reading the same rows by row id
// from the same file (same page cache size), every column as text, in one read transaction
// (goal: ratio <= 3); and opening the grid (view of all row ids in index order).
#include "RawSqlite.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/Session.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "platform/ui/grid/DbGridModel.h"
#include "platform/ui/source/DataSource.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstring>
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
    sqlite3* raw = nullptr; // the same file in plain SQLite, for the baseline
    std::vector<qint64> viewIds; // the grid's rows in its order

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
        }
        tx.commit();

        table = std::make_unique<Table>(dir.path(), "Kunden.DB");
        table->setIndexName("K_IMatch");
        table->open();
        source = std::make_unique<DataSource>(table.get());
        model = std::make_unique<DbGridModel>();
        model->setDataSource(source.get());
        viewIds = table->rowIdsAt(0, Rows);
        raw = RawSqlite::Open(db->filePath());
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

// Baseline: the same rows read by row id with one prepared statement.
void BM_RawSqliteScreen(benchmark::State& state)
{
    Fixture& f = fixture();
    const std::string table = RawSqlite::TableName(f.raw, "kunden");
    const std::vector<std::string> columns = RawSqlite::Columns(f.raw, table);
    sqlite3_stmt* st = RawSqlite::Prepare(
        f.raw, "SELECT " + RawSqlite::ColumnList(columns) + " FROM " + table + " WHERE \"__rid\" = ?");
    std::mt19937 rng(7);
    for (auto _ : state) {
        const int first = int(rng() % (Rows - Screen));
        qsizetype chars = 0;
        RawSqlite::Exec(f.raw, "BEGIN");
        for (int r = first; r < first + Screen; ++r) {
            sqlite3_bind_int64(st, 1, f.viewIds[size_t(r)]);
            if (sqlite3_step(st) == SQLITE_ROW) {
                for (int c = 0; c < int(columns.size()); ++c) {
                    const unsigned char* text = sqlite3_column_text(st, c);
                    chars += text ? qsizetype(std::strlen(reinterpret_cast<const char*>(text))) : 0;
                }
            }
            sqlite3_reset(st);
        }
        RawSqlite::Exec(f.raw, "COMMIT");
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
        std::printf(", %.2fx of raw sqlite3 by row id (%.1f us; goal <= 3)", grid / raw, raw);
    if (grid > 0)
        std::printf("\n");
    if (reporter.medians.count("BM_GridOpen"))
        std::printf("Grid open over %d rows: median %.1f ms\n", Rows, reporter.medians["BM_GridOpen"]);
    benchmark::Shutdown();
    return 0;
}
