// Cost of the German collation against SQLite's built-in BINARY and NOCASE on the same rows:
// building an index over 100,000 names and sorting them without an index.
#include "platform/db/store/GermanCollation.h"

#include <QString>
#include <QStringList>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>

namespace
{

// Compares three SQLite collations on the same 100,000 names, in an index build and in a sort that
// has no index to lean on. Each benchmark function fills its own in-memory database through
// filledDb, and the benchmark argument picks the collation from one shared array. The console
// reporter stores the times under the run names, and main divides them by the BINARY time once all
// runs are over.
constexpr int Rows = 100'000;

QStringList sampleNames()
{
    static const char* stems[]
        = {"Müller", "Muller", "Meier", "Mayer", "Schröder", "Schulz", "Straße", "Strasse", "Öztürk",
            "Ärztehaus", "becker", "BECKER", "Weiß", "Weiss", "Zürich", "Zug", "Hoffmann", "Fischer", "Koch"};
    // The fixed seed gives the same number sequence in every run, so times from different runs
    // refer to the same rows.
    std::mt19937 rng(42);
    QStringList names;
    names.reserve(Rows);
    for (int i = 0; i < Rows; ++i) {
        const char* stem = stems[rng() % std::size(stems)];
        names << QString::fromUtf8(stem) + QStringLiteral(" GmbH & Co. KG Nr. ")
                + QString::number(rng() % 100000);
    }
    return names;
}

sqlite3* filledDb()
{
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    // A collation belongs to one connection, so DE has to be registered on each new database
    // before a statement names it.
    RegisterGermanCollation(db);
    // The BEGIN at the end puts all inserts into one transaction, which the COMMIT below closes.
    sqlite3_exec(db, "CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT); BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO t (name) VALUES (?)", -1, &st, nullptr);
    // Built on the first call only; later calls fill their database from the same list.
    static const QStringList names = sampleNames();
    for (const QString& n : names) {
        const QByteArray u = n.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the text, because u is gone at the end of this pass.
        sqlite3_bind_text(st, 1, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    return db;
}

// The position is the benchmark argument and the suffix of the run name: 0 is the base of the
// ratios, 1 and 2 are compared with it.
const char* collations[] = {"BINARY", "NOCASE", "DE"};

void BM_IndexBuild(benchmark::State& state)
{
    sqlite3* db = filledDb();
    const std::string create
        = std::string("CREATE INDEX i ON t (name COLLATE ") + collations[state.range(0)] + ")";
    for (auto _ : state) {
        sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr);
        // Dropping the index is kept out of the time, but it must happen in every pass, or the
        // next CREATE INDEX would find the name i taken.
        state.PauseTiming();
        sqlite3_exec(db, "DROP INDEX i", nullptr, nullptr, nullptr);
        state.ResumeTiming();
    }
    state.SetLabel(collations[state.range(0)]);
    sqlite3_close(db);
}
BENCHMARK(BM_IndexBuild)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_OrderBy(benchmark::State& state)
{
    sqlite3* db = filledDb();
    const std::string sql
        = std::string("SELECT name FROM t ORDER BY name COLLATE ") + collations[state.range(0)];
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
        int n = 0;
        // Every row is stepped through, so the whole sorted result is produced and not just its
        // first row.
        while (sqlite3_step(st) == SQLITE_ROW)
            ++n;
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(n);
    }
    state.SetLabel(collations[state.range(0)]);
    sqlite3_close(db);
}
BENCHMARK(BM_OrderBy)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Keeps each run's time per iteration to print ratios against BINARY at the end.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // The key is the full run name with its argument, such as BM_OrderBy/2; a later run of the
        // same name replaces the earlier time.
        for (const Run& r : runs)
            times[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* bench : {"BM_IndexBuild", "BM_OrderBy"}) {
        const double binary = reporter.times[std::string(bench) + "/0"];
        // A name missing from the map reads as 0, so a benchmark whose BINARY run was filtered out
        // is passed over instead of dividing by zero.
        if (binary <= 0)
            continue;
        std::printf("%s: NOCASE %.2fx, DE %.2fx of BINARY\n", bench,
            reporter.times[std::string(bench) + "/1"] / binary,
            reporter.times[std::string(bench) + "/2"] / binary);
    }
    benchmark::Shutdown();
    return 0;
}
