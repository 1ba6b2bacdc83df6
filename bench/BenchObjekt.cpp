// The object window over 20,000 objects with 100,000 object services: opening it (built, shown,
// activated, sorted, painted), one step to the next object with the services following, and the
// renumbering of an object with 200 services and 2,000 rows in each of the two day-list tables.
// Baselines: a plain cursor opened on the same order, one step of a plain cursor with a detail
// cursor ranged by hand, and the dependent rows rewritten alone.
// Goals: open under 300 ms, a step under 20 ms, the renumbering under 1 s.
#include "BenchClient.h"
#include "RatioReporter.h"
#include "core/data/Datamod1.h"
#include "core/rules/RulesCascade.h"
#include "core/startup/Rights.h"
#include "masterdata/objects/Objekt.h"
#include "platform/db/locks/SessionRegistry.h"
#include "platform/db/values/Field.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "schema/TableCreation.h"

#include <QApplication>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <utility>

namespace
{

constexpr int BenchObjects = BenchClient::Objects;
constexpr int BenchServices = 100'000;
constexpr int BenchRenumbered = 1; // the object with 200 services and the day-list rows
constexpr int BenchOwnServices = 200;
constexpr int BenchDayRows = 2'000;

class ObjektClient
{
public:
    // Each callback returns a value only for the field it fixes and an empty QVariant for the
    // others. The tables are filled first, then the session is closed, and only then does the data
    // module open them.
    ObjektClient()
    {
        BenchClient::MakeCatalogueClient(home_.path());
        BenchClient::FillThroughEngine(
            MandantDataPath, QStringLiteral("Objekte.DB"), BenchObjects, [](const QString& f, int) {
                return f == QLatin1String("O_Aktiv") ? QVariant(true) : QVariant();
            });
        // 200 services on the renumbered object, the others spread over the remaining objects.
        BenchClient::FillThroughEngine(
            MandantDataPath, QStringLiteral("ObjTaet.db"), BenchServices, [](const QString& f, int i) {
                if (f != QLatin1String("TS_Objekt"))
                    return QVariant();
                // Rows 1 to 200 go to object 1. From row 201 on, the remainder runs through the
                // objects 2 to 20,000: row 201 gives 0 % 19,999 + 2 = 2, row 20,199 gives 20,000,
                // and row 20,200 starts at 2 again. Each of these objects ends up with four or
                // five services.
                return QVariant(i <= BenchOwnServices ? BenchRenumbered
                                                      : (i - BenchOwnServices - 1) % (BenchObjects - 1) + 2);
            });
        BenchClient::FillThroughEngine(
            MandantDataPath, QStringLiteral("TglObj.DB"), BenchDayRows, [](const QString& f, int) {
                // All rows belong to the one object that is renumbered. The two day-list tables
                // name the link differently, A_ObjektNr here and A_ObjNr in TglTaet.DB.
                return f == QLatin1String("A_ObjektNr") ? QVariant(BenchRenumbered) : QVariant();
            });
        BenchClient::FillThroughEngine(
            MandantDataPath, QStringLiteral("TglTaet.DB"), BenchDayRows, [](const QString& f, int) {
                return f == QLatin1String("A_ObjNr") ? QVariant(BenchRenumbered) : QVariant();
            });
        Session::instance().closeAll();
        for (TRightFunction f = 1; f <= 63; ++f)
            CurrentUser.rights[f] = 63;
        CreateDataModule();
        // Keeps the timer's work out of the measured passes.
        DataModule1->Timer1->stop();
    }

private:
    QTemporaryDir home_;
};

// The first caller pays for the fill, before its measured loop; later benchmarks get the same
// data, including whatever earlier ones changed in it. The renumbering benchmarks therefore have
// to leave the object numbers as they found them.
ObjektClient& Client()
{
    static ObjektClient client;
    return client;
}

// Leaves the window activated and already painted on return. The caller has to end with
// FreeObjektForm, after which the reference is no longer valid.
TF_Objekt& OpenObjektWindow()
{
    CreateObjektForm();
    F_Objekt->show();
    F_Objekt->FormActivate();
    F_Objekt->repaint();
    return *F_Objekt;
}

void BM_ObjektWindowOpen(benchmark::State& state)
{
    Client();
    for (auto _ : state) {
        OpenObjektWindow();
        // The clock stands still while the window is freed, so a pass measures only the opening.
        state.PauseTiming();
        FreeObjektForm();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ObjektWindowOpen)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_PlainObjektCursorOpen(benchmark::State& state)
{
    Client();
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            BenchClient::OpenPlainCursor(QStringLiteral("Objekte.DB"), QStringLiteral("O_INr")));
    }
}
BENCHMARK(BM_PlainObjektCursorOpen)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ObjektStep(benchmark::State& state)
{
    Client();
    TF_Objekt& w = OpenObjektWindow();
    // The page is selected before the loop, so the repaint of each step includes the page with the
    // services and the switch itself is not measured.
    w.PageControl1->setCurrentIndex(TF_Objekt::PageTaetigkeit);
    Table* o = DataModule1->TabObjekt;
    // The cursor starts on the first row and each pass moves on by one, so the 200 passes end on
    // row 201.
    o->first();
    for (auto _ : state) {
        o->next();
        // Asks the service table for its count right after the step, so that following the new
        // object is part of the pass.
        benchmark::DoNotOptimize(DataModule1->TabObjTaetig->recordCount());
        w.repaint();
    }
    FreeObjektForm();
}
BENCHMARK(BM_ObjektStep)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_PlainObjektStep(benchmark::State& state)
{
    Client();
    Table o(QStringLiteral("TuloDB"), QStringLiteral("Objekte.DB"));
    o.setIndexName(QStringLiteral("O_INr"));
    o.open();
    Table s(QStringLiteral("TuloDB"), QStringLiteral("ObjTaet.db"));
    s.setIndexName(QStringLiteral("I_TsObjekt"));
    s.open();
    o.first();
    for (auto _ : state) {
        o.next();
        const QVariant nr = o.fieldByName(QStringLiteral("O_Nr"))->value();
        // Equal lower and upper bounds leave just the services of this one object, the link that
        // the window's service table follows by itself.
        s.setRange({nr}, {nr});
        benchmark::DoNotOptimize(s.recordCount());
    }
}
BENCHMARK(BM_PlainObjektStep)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_ObjektRenumber(benchmark::State& state)
{
    Client();
    OpenObjektWindow();
    ScopedMessageScript boxes;
    Table* o = DataModule1->TabObjekt;
    int from = BenchRenumbered;
    // One above the highest object number, and so not taken: 20,001 with 20,000 objects.
    int to = BenchObjects + 1;
    for (auto _ : state) {
        state.PauseTiming();
        // The object is looked up under the number the previous pass gave it, and one Yes is
        // queued for one question. Both happen while the clock is stopped.
        o->locate(QStringLiteral("O_Nr"), from);
        boxes->enqueue({MessageAnswer::Yes});
        state.ResumeTiming();
        // The change question, the immediate post and the carry of every dependent row.
        o->edit();
        o->fieldByName(QStringLiteral("O_Nr"))->setAsInteger(to);
        // Setting the number may already have posted the row, which puts the table back into
        // browse state; post is called only if the edit is still open.
        if (o->state() != dsBrowse)
            o->post();
        // The passes go 1 to 20,001 and back again. The count of six is even, so the object ends
        // on number 1, where BM_PlainRewrite expects its rows; an odd count would leave that
        // baseline nothing to rewrite.
        std::swap(from, to);
    }
    // After the last swap, from holds the number written last, so the 2,000 rows must be found
    // under it. A mismatch is only reported on stderr; the measured time is still printed.
    if (CascadeCount(QStringLiteral("TglTaet.DB"), QStringLiteral("A_ObjNr"), from) != BenchDayRows)
        std::fprintf(stderr, "renumbering did not carry the day-list rows\n");
    FreeObjektForm();
}
BENCHMARK(BM_ObjektRenumber)->Unit(benchmark::kMillisecond)->Iterations(6);

void BM_PlainRewrite(benchmark::State& state)
{
    Client();
    int from = BenchRenumbered;
    int to = BenchObjects + 1;
    for (auto _ : state) {
        // One transaction for each pass, with its commit inside the measured time.
        Transaction tx(Session::instance().database(QStringLiteral("TuloDB")));
        // The row in Objekte.DB itself is left alone; only the rows that refer to it are
        // rewritten, 200 + 2,000 + 2,000 = 4,200 in each pass.
        const std::pair<const char*, const char*> links[]
            = {{"ObjTaet.db", "TS_Objekt"}, {"TglObj.DB", "A_ObjektNr"}, {"TglTaet.DB", "A_ObjNr"}};
        for (const auto& [table, field] : links)
            CascadeReplace(QString::fromLatin1(table), QString::fromLatin1(field), from, to);
        tx.commit();
        std::swap(from, to);
    }
}
BENCHMARK(BM_PlainRewrite)->Unit(benchmark::kMillisecond)->Iterations(6);

} // namespace

int main(int argc, char** argv)
{
    // Has to precede QApplication, which chooses its platform plugin when constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // A benchmark without a time above zero, or without its baseline, gets no line. The names
    // passed in must match the function names registered above.
    auto line = [&](const char* what, const char* run, const char* base, const char* goal) {
        const double t = reporter.time(run), b = reporter.time(base);
        if (t > 0 && b > 0)
            std::printf("Object window over %d objects, %d services: %s %.2f ms (goal %s), %.1fx of the "
                        "baseline (%.2f ms)\n",
                BenchObjects, BenchServices, what, t, goal, t / b, b);
    };
    line("open", "BM_ObjektWindowOpen", "BM_PlainObjektCursorOpen", "< 300 ms");
    line("one step with services", "BM_ObjektStep", "BM_PlainObjektStep", "< 20 ms");
    line("renumber (200 services, 2x2,000 day-list rows)", "BM_ObjektRenumber", "BM_PlainRewrite",
        "< 1000 ms");
    // The window goes before the data module it works on, and the session is closed only when the
    // module is gone.
    FreeObjektForm();
    delete DataModule1;
    DataModule1 = nullptr;
    Session::instance().closeAll();
    SessionRegistry::instance().stop();
    return 0;
}
