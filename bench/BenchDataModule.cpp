// Opening the data module's always-open tables on a client with 50,000 customers and 20,000
// objects, against opening the same tables as plain cursors (same order, no links, lookups or
// filters). Goal: the module under 300 ms.
#include "BenchClient.h"
#include "core/data/Datamod1.h"
#include "core/startup/Globals.h"
#include "core/startup/ProgramFolder.h"
#include "platform/db/locks/SessionRegistry.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/Session.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "schema/TableCatalog.h"
#include "schema/TableCreation.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <random>

namespace
{

// Measures how long the data module takes to open its standing tables, next to the same tables
// opened one by one as bare cursors. Both benchmarks share one client, which is generated on first
// use and stays for the whole process. Each pass starts with the session closed and leaves it
// closed again, with the cleaning up outside the timed part. main takes both times from the
// reporter by run name and prints the module's time with its ratio to the cursors.
constexpr int Customers = 50'000;
constexpr int Objects = 20'000;

// The always-open tables and their order (component order of OpenMainTables).
const std::pair<const char*, const char*> kMainTables[] = {{"QrFrmDef.DB", "Q_I_Formtype"},
    {"ApNames.DB", "I_ApSort"}, {"Wochtag.db", ""}, {"BerUnerl.db", ""}, {"Bermodus.DB", ""},
    {"Banken.DB", ""}, {"Zahlbed.DB", ""}, {"MgEinh.db", ""}, {"Mwstsatz.db", ""}, {"Kostart.DB", "ANr"},
    {"Zahlart.DB", ""}, {"ZahlIV.DB", ""}, {"AusfIV.DB", ""}, {"Firmen.DB", ""}, {"Taetig.DB", "I_TNr"},
    {"Artikel.db", ""}, {"Kunden", "K_INr"}, {"Objekte.DB", "O_INr"}, {"Liefrnt.db", ""}, {"Personal.DB", ""},
    {"Notdnst.DB", "ND_I_Nr"}, {"Objekte.DB", "O_IKunde"}, {"Taetig.DB", ""}, {"Artikel.DB", ""},
    {"Kunden.DB", "K_IMatch"}, {"Objekte.DB", "O_INr"}, {"Touren.DB", "T_I_Nr"}, {"Adress.DB", "A_INr"}};

// Takes the generator by reference, so each call moves it on and the names differ from row to row.
QString Name(std::mt19937& rng)
{
    static const char* stems[] = {"Müller", "Meier", "Schröder", "Schulz", "Straße", "Öztürk", "Ärztehaus",
        "Becker", "Weiß", "Hoffmann", "Fischer", "Koch", "Wagner", "Hausverwaltung", "Wohnbau"};
    return QString::fromUtf8(stems[rng() % std::size(stems)]) + u' ' + QString::number(rng() % 100000);
}

// A program folder with client 1: every table, the default rows, the customers and objects.
class Client
{
public:
    Client()
    {
        // Has to come first: it sets MandantDataPath, which everything below uses.
        BenchClient::MakeCatalogueClient(home_.path());
        std::mt19937 rng(7);
        auto db = Session::instance().database(MandantDataPath);
        // Both tables are filled within this one transaction.
        Transaction tx(db);
        Table kunden(MandantDataPath, QStringLiteral("Kunden.DB"));
        kunden.open();
        for (int i = 1; i <= Customers; ++i) {
            const QString name = Name(rng);
            // Values go in by position, for the first fields of the table; the upper-case form of
            // the name comes before the name itself.
            kunden.appendRecord({i, i, name.toUpper(), name});
        }
        Table objekte(MandantDataPath, QStringLiteral("Objekte.DB"));
        objekte.open();
        for (int i = 1; i <= Objects; ++i)
            objekte.appendRecord({i, i, int(rng() % Customers) + 1, Name(rng).toUpper()});
        tx.commit();
        // Closes what the filling opened, so that the first timed pass does not find the database
        // already open.
        Session::instance().closeAll();
    }

private:
    // The folder is removed with this object, so the client must outlive every use of its tables.
    QTemporaryDir home_;
};

// The static is built on the first call. The benchmarks call this before their timed loop, which
// keeps the filling out of the times.
Client& TheClient()
{
    static Client client;
    return client;
}

void BM_DataModuleOpen(benchmark::State& state)
{
    TheClient();
    ScopedMessageScript boxes;
    for (auto _ : state) {
        auto module = std::make_unique<TDataModule1>();
        // The global is set before the tables are opened and cleared only after the module is
        // gone.
        DataModule1 = module.get();
        module->OpenWorkDatabase(MandantDataPath);
        module->OpenMainTables();
        state.PauseTiming();
        // A message box during opening counts as a table that failed to open, and the run is
        // reported as an error instead of a time.
        if (boxes->count() > 0)
            state.SkipWithError("a table did not open");
        // The module goes before the session is closed, since its tables still use the session's
        // database.
        module.reset();
        DataModule1 = nullptr;
        Session::instance().closeAll();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DataModuleOpen)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_PlainCursorsOpen(benchmark::State& state)
{
    TheClient();
    for (auto _ : state) {
        // Keeps all cursors open together until the list is done, as the module does; closing them
        // falls into the paused part.
        std::vector<std::unique_ptr<Table>> tables;
        for (const auto& [name, index] : kMainTables) {
            auto t = std::make_unique<Table>(MandantDataPath, QString::fromLatin1(name));
            // An empty index name in the list means that no index is set on the table.
            if (*index)
                t->setIndexName(QString::fromLatin1(index));
            t->open();
            tables.push_back(std::move(t));
        }
        state.PauseTiming();
        tables.clear();
        Session::instance().closeAll();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PlainCursorsOpen)->Unit(benchmark::kMillisecond)->Iterations(10);

class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // Stores the time per iteration under the full run name, then passes the runs on so that
        // the normal console output still appears.
        for (const Run& r : runs)
            times[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The fixed iteration count is part of the run name, so this text must change together with
    // Iterations(10) above; with another name the lookup gives 0.
    const double module = reporter.times["BM_DataModuleOpen/iterations:10"];
    const double plain = reporter.times["BM_PlainCursorsOpen/iterations:10"];
    // Without both times there is no ratio, for example when a filter on the command line ran only
    // one of them.
    if (module > 0 && plain > 0)
        std::printf(
            "Always-open tables of %d customers and %d objects: %.1f ms (goal < 300 ms), %.2fx of plain "
            "cursors (%.1f ms)\n",
            Customers, Objects, module, module / plain, plain);
    benchmark::Shutdown();
    SessionRegistry::instance().stop();
    return 0;
}
