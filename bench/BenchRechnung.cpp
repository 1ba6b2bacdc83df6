// The invoice list over 100,000 invoices with 200,000 lines: opening it (tables opened, window
// built, activated, sorted and painted). Baseline: a plain cursor opened on the same order.
// Goal: open under 300 ms.
#include "BenchClient.h"
#include "RatioReporter.h"
#include "core/data/Datamod1.h"
#include "core/data/RechTables.h"
#include "core/startup/Rights.h"
#include "platform/db/locks/SessionRegistry.h"
#include "platform/ui/grid/DbGrid.h"
#include "sales/invoices/Rechnung.h"
#include "schema/TableCreation.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace
{

// The fill takes this count for the headers and twice the count for the lines, and the result line
// prints it.
constexpr int BenchInvoices = 100'000;

// Client 1 with every table, 100,000 invoices, the data module open, a user with all rights.
class InvoiceClient
{
public:
    InvoiceClient()
    {
        BenchClient::MakeCatalogueClient(home_.path());
        BenchClient::FillThroughEngine(MandantDataPath, QStringLiteral("Rechkopf.DB"), BenchInvoices);
        BenchClient::FillThroughEngine(MandantDataPath, QStringLiteral("RechSatz.DB"), 2 * BenchInvoices);
        // What the fill opened is closed before the data module is created, so the module opens
        // its tables itself.
        Session::instance().closeAll();
        for (TRightFunction f = 1; f <= 63; ++f)
            CurrentUser.rights[f] = 63;
        CreateDataModule();
        // Timeouts of the module's timer would otherwise add their work to the measured openings.
        DataModule1->Timer1->stop();
    }

private:
    QTemporaryDir home_;
};

// The client is built on the first call and shared by both benchmarks. It lives until the program
// exits, so its temporary folder is removed only after main has closed the databases.
InvoiceClient& Client()
{
    static InvoiceClient client;
    return client;
}

void BM_InvoiceListOpen(benchmark::State& state)
{
    // Called before the loop so that filling the tables is not counted in the first iteration.
    Client();
    for (auto _ : state) {
        OpenRechTables(*DataModule1, false);
        auto w = std::make_unique<TF_Rechnung>();
        w->show();
        w->FormActivate();
        // repaint draws at once, where update would only queue a paint event that no event loop
        // here would deliver inside the timed part.
        w->repaint();
        // Taking down is not part of opening, so it runs with the clock stopped. The window goes
        // first, while the tables it shows are still open, and the next iteration starts with them
        // closed.
        state.PauseTiming();
        w.reset();
        CloseRechTables(*DataModule1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InvoiceListOpen)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_PlainInvoiceCursorOpen(benchmark::State& state)
{
    Client();
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            BenchClient::OpenPlainCursor(QStringLiteral("Rechkopf.DB"), QStringLiteral("R_IObjektNr")));
    }
}
BENCHMARK(BM_PlainInvoiceCursorOpen)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double t = reporter.time("BM_InvoiceListOpen"), b = reporter.time("BM_PlainInvoiceCursorOpen");
    // With a benchmark filter one of the two may not have run; then there is no ratio to print.
    if (t > 0 && b > 0)
        std::printf(
            "Invoice list over %d invoices: open %.2f ms (goal < 300 ms), %.1fx of the baseline (%.2f ms)\n",
            BenchInvoices, t, t / b, b);
    // The data module is deleted while the session's databases are still open, and only then are
    // they closed.
    delete DataModule1;
    DataModule1 = nullptr;
    Session::instance().closeAll();
    SessionRegistry::instance().stop();
    return 0;
}
