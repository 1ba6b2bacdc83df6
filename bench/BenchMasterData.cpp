// The customer window over 50,000 customers: opening it (built, activated, sorted, painted), one
// keystroke of its incremental search, a sort by another column, and the customer list of 800
// rows from the current row written to PDF. Baselines: a plain cursor opened on the same order,
// its nearest-key search alone, and switching its index alone.
// Goals: open under 300 ms, a keystroke under 30 ms, a sort under 150 ms, the list under 2 s.
#include "BenchClient.h"
#include "RatioReporter.h"
#include "core/data/Datamod1.h"
#include "core/startup/Rights.h"
#include "masterdata/articles/Artikel.h"
#include "masterdata/partners/Adressbuch.h"
#include "masterdata/partners/Kunden.h"
#include "platform/db/locks/SessionRegistry.h"
#include "platform/report/ReportDesign.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "printforms/frame/ReportFormFrame.h"
#include "printforms/frame/SimpleListReports.h"
#include "schema/TableCreation.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace
{

// The row count comes from BenchClient, so the fill, the middle row of the list benchmark and the
// printed result lines stay in step when it changes there.
constexpr int BenchCustomers = BenchClient::Customers;
constexpr int BenchAddresses = 50'000;
constexpr int BenchArticles = 20'000;

// Client 1 with every table and 50,000 customers, the data module open, a user with all rights.
class CustomerClient
{
public:
    // The order matters: the tables must exist and be filled before the data module opens them,
    // and DataModule1 must exist before its timer can be stopped. home_ is a member and therefore
    // already holds a folder when the body starts.
    CustomerClient()
    {
        BenchClient::MakeCatalogueClient(home_.path());
        BenchClient::FillThroughEngine(MandantDataPath, QStringLiteral("Kunden.DB"), BenchCustomers);
        BenchClient::FillThroughEngine(MandantDataPath, QStringLiteral("Adress.DB"), BenchAddresses);
        // All in the central stock, which the article window shows.
        BenchClient::FillThroughEngine(
            MandantDataPath, QStringLiteral("Artikel.DB"), BenchArticles, {{QStringLiteral("A_ObjID"), 0}});
        // The session is closed between the fill and CreateDataModule, so the module opens its
        // tables anew instead of continuing with what the fill had open.
        Session::instance().closeAll();
        // Sets indexes 1 to 63; index 0 keeps the value it had.
        for (TRightFunction f = 1; f <= 63; ++f)
            CurrentUser.rights[f] = 63;
        CreateDataModule();
        // A tick of the module's timer during a measured pass would add its own work to the time.
        DataModule1->Timer1->stop();
    }
    // One fixed name in the temporary folder: each pass of the list benchmark writes to the same
    // path, and the file goes when the folder is removed.
    QString pdf() const { return QDir(home_.path()).filePath(QStringLiteral("liste.pdf")); }

private:
    QTemporaryDir home_;
};

// Built on the first call and then shared. Each benchmark calls it ahead of its loop, so the long
// fill never falls into a measured time, whichever benchmark is selected to run first. The object
// is destroyed after main has returned, so the folder still exists while main closes the data
// module and the session.
CustomerClient& Client()
{
    static CustomerClient client;
    return client;
}

// FormActivate is called directly and repaint paints at once, so the work is finished on return
// without an event loop having to run. The reference is valid until FreeKundenForm.
TF_Kunden& OpenWindow()
{
    CreateKundenForm();
    F_Kunden->show();
    F_Kunden->FormActivate();
    F_Kunden->repaint();
    return *F_Kunden;
}

void BM_CustomerWindowOpen(benchmark::State& state)
{
    Client();
    for (auto _ : state) {
        OpenWindow();
        // Freeing the window is kept off the clock, but it must happen in each pass so that the
        // next one builds a new window.
        state.PauseTiming();
        FreeKundenForm();
        state.ResumeTiming();
    }
}
// A fixed count replaces the library's own choice, which would repeat the pass until a minimum
// time is reached.
BENCHMARK(BM_CustomerWindowOpen)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_PlainCursorOpen(benchmark::State& state)
{
    Client();
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            BenchClient::OpenPlainCursor(QStringLiteral("Kunden.DB"), QStringLiteral("K_INr")));
    }
}
BENCHMARK(BM_PlainCursorOpen)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_SearchKeystroke(benchmark::State& state)
{
    Client();
    TF_Kunden& w = OpenWindow();
    // Raises the signal of a title click so that the search runs over K_Match. It happens before
    // the loop, so the sort is not part of the keystroke time.
    emit w.Grid->titleClicked(1, QStringLiteral("K_Match"));
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // "K_MATCH " has 8 characters and the number 4, so left(11) drops the last digit. Pass 0
        // gives "K_MATCH 1000", cut to "K_MATCH 100", and the timed key makes it "K_MATCH 1005".
        // The prefix changes every ten passes: pass 10 starts from "K_MATCH 101".
        w.EditSearch->setText(QStringLiteral("K_MATCH %1").arg(i++ % 4000 + 1000).left(11));
        state.ResumeTiming();
        QKeyEvent key(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
        // sendEvent returns only after the field has handled the key, and repaint does not wait
        // for a paint event, so both costs fall into this pass.
        QApplication::sendEvent(w.EditSearch, &key);
        w.Grid->repaint();
    }
    FreeKundenForm();
}
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_PlainNearestKey(benchmark::State& state)
{
    Client();
    Table t(QStringLiteral("TuloDB"), QStringLiteral("Kunden.DB"));
    // K_IMatch gives the cursor the search-key order; the keys searched below are built like the
    // texts of BM_SearchKeystroke, with the 5 already appended.
    t.setIndexName(QStringLiteral("K_IMatch"));
    t.open();
    int i = 0;
    for (auto _ : state)
        t.findNearest({QStringLiteral("K_MATCH %1").arg(i++ % 4000 + 1000).left(11) + QLatin1Char('5')});
}
BENCHMARK(BM_PlainNearestKey)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_SortByColumn(benchmark::State& state)
{
    Client();
    TF_Kunden& w = OpenWindow();
    int i = 0;
    for (auto _ : state) {
        // Alternates between columns 5 and 1, so each pass asks for a column other than the one
        // before. Ten passes make five sorts each way.
        const int column = i++ % 2 == 0 ? 5 : 1;
        emit w.Grid->titleClicked(column, w.Grid->columnFieldName(column));
        w.Grid->repaint();
    }
    FreeKundenForm();
}
BENCHMARK(BM_SortByColumn)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_PlainIndexSwitch(benchmark::State& state)
{
    Client();
    Table t(QStringLiteral("TuloDB"), QStringLiteral("Kunden.DB"));
    t.open();
    int i = 0;
    for (auto _ : state) {
        // Alternates two indexes as BM_SortByColumn alternates two columns; first() then places
        // the cursor at the start of the new order.
        t.setIndexName(i++ % 2 == 0 ? QStringLiteral("K_IOrt") : QStringLiteral("K_IMatch"));
        t.first();
    }
}
BENCHMARK(BM_PlainIndexSwitch)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_PrintList800(benchmark::State& state)
{
    Client();
    TF_Kunden& w = OpenWindow();
    ScopedMessageScript boxes;
    const QString file = Client().pdf();
    // Sends the report to the PDF file instead of the usual output. The handler refers to the
    // local variable file, so it must be replaced again before this function ends.
    const ReportOutputHandler previous
        = SetReportOutputHandler([&](Report& report, bool) { report.exportToPdf(file); });
    Table* k = DataModule1->TabKunden;
    for (auto _ : state) {
        k->first();
        // Counted from the first row: 50,000 / 2 moves 25,000 rows on. printRangeFilter is asked
        // only afterwards, because the range starts at the current row.
        k->moveBy(BenchCustomers / 2);
        const QString filter = w.printRangeFilter();
        k->setFilter(filter);
        k->setFiltered(true);
        PrintKundlist01Report(false, true, k->tableName(), QString());
        // The filter has to be off again before the next pass, or first and moveBy would count
        // within the filtered rows instead of the whole table.
        k->setFiltered(false);
    }
    SetReportOutputHandler(previous);
    FreeKundenForm();
}
BENCHMARK(BM_PrintList800)->Unit(benchmark::kMillisecond)->Iterations(3);

TF_Adress& OpenAdressWindow()
{
    CreateAdressForm();
    F_Adress->show();
    F_Adress->FormActivate();
    F_Adress->repaint();
    return *F_Adress;
}

void BM_AddressWindowOpen(benchmark::State& state)
{
    Client();
    for (auto _ : state) {
        OpenAdressWindow();
        state.PauseTiming();
        FreeAdressForm();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddressWindowOpen)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_AddressKeystroke(benchmark::State& state)
{
    Client();
    TF_Adress& w = OpenAdressWindow();
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Pass 0 cuts "1000" to "100", and the timed key makes it "1005". No title is clicked
        // here, so the search runs in the order the window opens with.
        w.EditSearch->setText(QStringLiteral("%1").arg(i++ % 4000 + 1000).left(3));
        state.ResumeTiming();
        QKeyEvent key(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
        QApplication::sendEvent(w.EditSearch, &key);
        w.Grid->repaint();
    }
    FreeAdressForm();
}
BENCHMARK(BM_AddressKeystroke)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_ArticleWindowOpen(benchmark::State& state)
{
    Client();
    for (auto _ : state) {
        // This call has to create the window, because F_Artikel is used right after it.
        ShowArtikelForm(0, 0);
        F_Artikel->FormActivate();
        F_Artikel->repaint();
        state.PauseTiming();
        FreeArtikelForm();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ArticleWindowOpen)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    // Qt reads this when QApplication is constructed, so it must be set before. The offscreen
    // platform lets the windows paint without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Prints only if both times are above zero, which also keeps the division valid. With 120 ms
    // against a baseline of 40 ms it prints 3.0x.
    auto line = [&](const char* what, const char* run, const char* base, const char* goal) {
        const double t = reporter.time(run), b = reporter.time(base);
        if (t > 0 && b > 0)
            std::printf(
                "Customer window over %d customers: %s %.2f ms (goal %s), %.1fx of the baseline (%.2f ms)\n",
                BenchCustomers, what, t, goal, t / b, b);
    };
    line("open", "BM_CustomerWindowOpen", "BM_PlainCursorOpen", "< 300 ms");
    line("one keystroke", "BM_SearchKeystroke", "BM_PlainNearestKey", "< 30 ms");
    line("sort by another column", "BM_SortByColumn", "BM_PlainIndexSwitch", "< 150 ms");
    const double print = reporter.time("BM_PrintList800");
    if (print > 0)
        std::printf("Customer list of 800 rows to PDF: %.0f ms (goal < 2000 ms)\n", print);
    const double adrOpen = reporter.time("BM_AddressWindowOpen");
    const double adrKey = reporter.time("BM_AddressKeystroke");
    if (adrOpen > 0 && adrKey > 0)
        std::printf("Address book over %d addresses: open %.2f ms (goal < 300 ms), one keystroke %.2f ms "
                    "(goal < 30 ms)\n",
            BenchAddresses, adrOpen, adrKey);
    const double artOpen = reporter.time("BM_ArticleWindowOpen");
    if (artOpen > 0)
        std::printf(
            "Article window over %d articles: open %.2f ms (goal < 300 ms)\n", BenchArticles, artOpen);
    // Taken down from the user to the used: the window first, then the data module whose tables it
    // shows, then the session, and the registry last.
    FreeKundenForm();
    delete DataModule1;
    // Cleared because the pointer is global and would otherwise still point to the deleted module.
    DataModule1 = nullptr;
    Session::instance().closeAll();
    SessionRegistry::instance().stop();
    return 0;
}
