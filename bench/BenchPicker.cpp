// The record picker over 50,000 customers: the time from the call until the dialog stands
// painted on its start row, and one keystroke of the incremental search (key filter, nearest
// key, grid painted), in the number order and in the search-key order. Baselines: a plain cursor
// opened on the same order and moved to the same row, and its nearest-key search alone.
// Goals: open under 150 ms, a keystroke under 30 ms.
#include "BenchClient.h"
#include "RatioReporter.h"
#include "core/data/CommonDBGrid.h"
#include "platform/db/locks/SessionRegistry.h"
#include "platform/db/values/Field.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/source/DataSource.h"
#include "schema/TableCatalog.h"
#include "schema/TableCreation.h"
#include "shell/dialogs/DbSelect.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <random>

namespace
{

constexpr int Customers = BenchClient::Customers;

// A data folder with the customer table of the catalogue and 50,000 generated customers.
struct Customers50k {
    QTemporaryDir dir;
    // One table is enough here: the picker is given the folder and the table name, so neither a
    // data module nor an alias is set up. Closing the session makes the first benchmark open the
    // table anew.
    Customers50k()
    {
        CreateTableByDef(dir.path(), TableCatalog::get(QStringLiteral("Kunden.DB")), true);
        BenchClient::FillThroughEngine(dir.path(), QStringLiteral("Kunden.DB"), Customers);
        Session::instance().closeAll();
    }
    QString path() const { return dir.path(); }
};

// Filled on the first call, which each benchmark makes before its loop, and shared from then on.
// The benchmarks only read, so their order does not matter.
Customers50k& Data()
{
    static Customers50k data;
    return data;
}

// The customer picker's grid as its caller lays it out.
std::unique_ptr<DbGrid> PickerGrid()
{
    auto grid = std::make_unique<DbGrid>();
    // Each entry is the field, its caption and the column width. The widths add up to 630 and so
    // fit into the 673 pixels set below.
    grid->setColumns({{"K_Nr", "Kd-Nr.", 50}, {"K_Match", "Matchcode", 135}, {"K_Name1", "Name 1", 138},
        {"K_Name2", "Name 2", 152}, {"K_Plz", "Plz", 45}, {"K_Ort", "Ort", 110}});
    grid->setRowSelect(true);
    grid->resize(673, 400);
    return grid;
}

// Runs the picker; inside its modal loop, once it stands, work gets the dialog, then it closes.
void RunPicker(const QString& sortBy, const std::function<void(TF_DbSelect&)>& work)
{
    // The grid belongs to this function and has to outlive the dialog; it is destroyed when the
    // call returns.
    auto grid = PickerGrid();
    // The picker is to start on customer 25,000, the middle of the table, and BM_PickerOpen checks
    // that it does.
    QVariant key = Customers / 2;
    QString sortField = sortBy;
    // Queued before the picker is called, and run only once the dialog's own event loop is
    // turning. Capturing by reference holds because the picker call below does not return until
    // the dialog has closed.
    QTimer::singleShot(0, [&] {
        // Relies on the picker being the active modal widget at that moment; the cast gives null
        // for any other widget, and the next line uses the result unchecked.
        auto* dlg = qobject_cast<TF_DbSelect*>(QApplication::activeModalWidget());
        dlg->repaint();
        work(*dlg);
        // Ends the modal loop. Without it the picker call would wait for a user.
        dlg->btnCancelClick();
    });
    // Called before each opening, so that the order comes from sortBy and not from a sort used in
    // an earlier run.
    ResetLastSort();
    SelectFromTableUnfiltered(grid.get(), QStringLiteral("K_Nr"), key, 100, 100,
        QStringLiteral("Kunden auswählen"), Data().path(), QStringLiteral("Kunden.DB"), sortField);
}

// A pass takes in the whole of RunPicker: laying out the grid, opening, painting, the check and
// closing.
void BM_PickerOpen(benchmark::State& state, const char* sortBy)
{
    Data();
    for (auto _ : state)
        RunPicker(QString::fromLatin1(sortBy), [&](TF_DbSelect& dlg) {
            Table* t = dlg.DsSelect->dataSet();
            // A fast time counts only if the picker really shows the whole table and stands on the
            // requested customer; otherwise the run is marked as failed.
            if (t->recordCount() != Customers
                || t->fieldByName(QStringLiteral("K_Nr"))->asInteger() != Customers / 2)
                state.SkipWithError("the picker did not stand on its start row");
        });
}
// An empty sort field means the number order. The second argument becomes part of the run name,
// "BM_PickerOpen/ByNumber", and main looks the time up under it.
BENCHMARK_CAPTURE(BM_PickerOpen, ByNumber, "")->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(BM_PickerOpen, BySearchKey, "K_Match")->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_PlainCursorOpen(benchmark::State& state, const char* index)
{
    Data();
    for (auto _ : state) {
        Table t(Data().path(), QStringLiteral("Kunden.DB"));
        t.setIndexName(QString::fromLatin1(index));
        t.open();
        // The row is looked up by K_Nr in both orders, also when the cursor runs on K_IMatch,
        // since the picker is given its start row by number too.
        t.locate(QStringLiteral("K_Nr"), Customers / 2);
        benchmark::DoNotOptimize(t.recNo());
    }
}
BENCHMARK_CAPTURE(BM_PlainCursorOpen, ByNumber, "K_INr")->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(BM_PlainCursorOpen, BySearchKey, "K_IMatch")->Unit(benchmark::kMillisecond)->Iterations(20);

// The texts typed before the timed key: a random number or search key less its last character.
QString Prefix(std::mt19937& rng, bool number)
{
    // Gives 1 to 50,000. For 1234 the prefix is "123" or "K_MATCH 123"; a one-digit number leaves
    // an empty text in the number order.
    const int i = int(rng() % Customers) + 1;
    return number ? QString::number(i).chopped(1) : QStringLiteral("K_MATCH %1").arg(i).chopped(1);
}

// sendEvent returns after the event has been handled, so the work of press and release is finished
// when this function returns. The text carries the character that the line edit inserts.
void TypeKey(QWidget* target, int key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

void BM_PickerKeystroke(benchmark::State& state, const char* sortBy)
{
    Data();
    const bool number = QByteArray(sortBy).isEmpty();
    // The dialog is opened once and the whole measuring loop runs inside it, so neither opening
    // nor closing counts towards a keystroke.
    RunPicker(QString::fromLatin1(sortBy), [&](TF_DbSelect& dlg) {
        // The fixed seed repeats the same numbers in each run, and BM_PlainNearestKey starts from
        // the same seed.
        std::mt19937 rng(11);
        DbGrid* grid = dlg.findChild<DbGrid*>();
        for (auto _ : state) {
            state.PauseTiming();
            // Setting the prefix may itself start a search, so it is done with the clock stopped;
            // only the last digit is measured.
            dlg.EditSearch->setText(Prefix(rng, number));
            const int digit = int(rng() % 10);
            state.ResumeTiming();
            // The key codes of the digits follow one another, so Key_0 + 7 is Key_7.
            TypeKey(dlg.EditSearch, Qt::Key_0 + digit, QString::number(digit));
            grid->viewport()->repaint();
        }
        // The last search stands on the nearest key.
        const QString typed = dlg.EditSearch->text();
        const Field* f = dlg.DsSelect->dataSet()->fieldByName(
            number ? QStringLiteral("K_Nr") : QStringLiteral("K_Match"));
        // The number order accepts a row up to nine above the typed number: for 1234 a K_Nr from
        // 1234 to 1243. The search-key order asks for a key that begins with the typed text,
        // whatever its case.
        const bool nearest = number ? f->asInteger() >= typed.toInt() && f->asInteger() < typed.toInt() + 10
                                    : f->asString().startsWith(typed, Qt::CaseInsensitive);
        if (!nearest)
            state.SkipWithError("the search did not reach the nearest key");
    });
}
BENCHMARK_CAPTURE(BM_PickerKeystroke, ByNumber, "")->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK_CAPTURE(BM_PickerKeystroke, BySearchKey, "K_Match")->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_PlainNearestKey(benchmark::State& state, const char* index)
{
    Data();
    Table t(Data().path(), QStringLiteral("Kunden.DB"));
    t.setIndexName(QString::fromLatin1(index));
    t.open();
    // The key has to have the type of the indexed field: an integer for K_INr, a text for
    // K_IMatch.
    const bool number = QByteArray(index) == "K_INr";
    std::mt19937 rng(11);
    for (auto _ : state) {
        // Builds the complete text at once, prefix and last digit, where the picker gets the digit
        // as a key press.
        const QString text = Prefix(rng, number) + QString::number(rng() % 10);
        t.findNearest({number ? QVariant(text.toInt()) : QVariant(text)});
        benchmark::DoNotOptimize(t.recNo());
    }
}
BENCHMARK_CAPTURE(BM_PlainNearestKey, ByNumber, "K_INr")->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK_CAPTURE(BM_PlainNearestKey, BySearchKey, "K_IMatch")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* order : {"ByNumber", "BySearchKey"}) {
        // These two names must match the ones given to BENCHMARK_CAPTURE; a name without a
        // measured time gives no line. Opening and keystroke are checked separately, so a filtered
        // run still prints the half it measured.
        const std::string o(order);
        const double open = reporter.time("BM_PickerOpen/" + o);
        const double plainOpen = reporter.time("BM_PlainCursorOpen/" + o);
        const double key = reporter.time("BM_PickerKeystroke/" + o);
        const double plainKey = reporter.time("BM_PlainNearestKey/" + o);
        if (open > 0 && plainOpen > 0)
            std::printf("Picker over %d customers, %s: open %.1f ms (goal < 150 ms), %.2fx of a plain cursor "
                        "(%.1f ms)\n",
                Customers, order, open, open / plainOpen, plainOpen);
        if (key > 0 && plainKey > 0)
            std::printf("Picker over %d customers, %s: one keystroke %.2f ms (goal < 30 ms), %.2fx of the "
                        "nearest-key search alone (%.2f ms)\n",
                Customers, order, key, key / plainKey, plainKey);
    }
    benchmark::Shutdown();
    // There is no data module and no window left to free here, as each picker run has closed its
    // own dialog. The data folder is removed after main has returned.
    SessionRegistry::instance().stop();
    return 0;
}
