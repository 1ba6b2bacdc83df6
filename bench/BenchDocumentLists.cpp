// The document lists over 100,000 documents with two lines each: opening the credit-note list,
// the incoming-invoice list, the delivery-note list, the invoice archive viewer and the open
// payables (tables opened, window built, activated, sorted and painted). Baseline of each: a
// plain cursor opened on its header table in the order the window starts with.
// Goal: each opens under 300 ms.
#include "BenchClient.h"
#include "RatioReporter.h"
#include "accounts/credit/Gutschrift.h"
#include "accounts/credit/GutschriftRules.h"
#include "accounts/docframe/ArchivView.h"
#include "accounts/docframe/DocumentListWindow.h"
#include "accounts/incoming/RechEin.h"
#include "accounts/payables/OpER.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "core/startup/Rights.h"
#include "platform/db/locks/SessionRegistry.h"
#include "sales/delivery/Lschein.h"
#include "sales/orders/Auftrag.h"
#include "sales/quotations/Angebot.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace
{

// Times the opening of seven document windows on a client whose document tables each hold 100,000
// headers, and sets each against a plain cursor on the same header table. The client is built
// once, on the first call of Client, and brings up the data module all benchmarks share. A pass
// opens the tables, builds and paints the window and checks that it sees every document; taking it
// down again is not timed. main pairs each window with its baseline by run name, and then removes
// the data module before the session is closed.
constexpr int BenchDocuments = 100'000;
constexpr int LinesPerDocument = 2;

// A header table and its line table; each line names its document in `linkField` by the
// header's `masterField`.
struct DocumentTables {
    QString folder;
    QString header;
    QString lines;
    // The two defaults fit the lists that link by S_Ref to the header's R_ID; a list linked
    // otherwise names its own pair.
    QString linkField = QStringLiteral("S_Ref");
    QString masterField = QStringLiteral("R_ID");
};

// Fills the headers 1..BenchDocuments and LinesPerDocument lines for each of them, each table in
// one transaction through the engine.
void FillDocuments(const DocumentTables& t)
{
    // Headers come first, because the lines refer to them by number.
    BenchClient::FillThroughEngine(t.folder, t.header, BenchDocuments);
    TFieldDef master;
    {
        Table header(t.folder, t.header);
        header.open();
        // Looks up the definition of the header's key field, ignoring case. The lines need its
        // type to produce the same value that the header row received.
        for (const TFieldDef& f : header.fieldDefs())
            if (f.name.compare(t.masterField, Qt::CaseInsensitive) == 0)
                master = f;
        header.close();
    }
    BenchClient::FillThroughEngine(
        t.folder, t.lines, BenchDocuments * LinesPerDocument, [&](const QString& field, int row) {
            // An invalid value tells the filling to keep its own generated one, so only the link
            // field is set here.
            if (field.compare(t.linkField, Qt::CaseInsensitive) != 0)
                return QVariant();
            // Turns a line's row number into its document, with integer division: rows 1 and 2
            // give document 1, row 3 gives 2, and row 200,000 gives 100,000.
            const int document = (row - 1) / LinesPerDocument + 1;
            // Autoincrement numbers run with the rows of a fresh table.
            return master.type == ftAutoInc ? QVariant(qlonglong(document))
                                            : BenchClient::FieldValue(master, document);
        });
}

// Client 1 with every table, the document lists filled, the data module open, a user with
// all rights.
class DocumentListClient
{
public:
    DocumentListClient()
    {
        // Sets the data and archive paths of client 1, which the calls below read.
        BenchClient::MakeCatalogueClient(home_.path());
        const QString data = MandantDataPath;
        FillDocuments({data, QStringLiteral("GSkopf.DB"), QStringLiteral("GSSatz.DB")});
        FillDocuments({data, QStringLiteral("ERkopf.DB"), QStringLiteral("ERsatz.db")});
        FillDocuments({data, QStringLiteral("LSkopf.DB"), QStringLiteral("LSsatz.DB")});
        FillDocuments({data, QStringLiteral("Angkopf.DB"), QStringLiteral("AngSatz.DB")});
        FillDocuments({data, QStringLiteral("Auftkopf.DB"), QStringLiteral("AuftSatz.DB")});
        // The invoice archive is the one pair of tables that lies in the archive folder instead of
        // the data folder.
        FillDocuments({MandantAblgPath, QStringLiteral("Rechkopf.DB"), QStringLiteral("Rechsatz.db")});
        // Payments name their payable by number, so this pair replaces the default link fields.
        FillDocuments({data, QStringLiteral("OERkopf.DB"), QStringLiteral("ERZahl.db"),
            QStringLiteral("OZ_RgNo"), QStringLiteral("R_Nr")});
        // The tables used for filling are closed before the data module opens its own.
        Session::instance().closeAll();
        // Rights are granted before the data module and any window exist, so none of them is built
        // for a user without them.
        for (TRightFunction f = 1; f <= 63; ++f)
            CurrentUser.rights[f] = 63;
        CreateDataModule();
        // The timer is stopped so that its ticks cannot fall into a measured pass.
        DataModule1->Timer1->stop();
    }

private:
    QTemporaryDir home_;
};

// Builds the client on the first call and returns the same one afterwards. Each benchmark calls it
// before its loop, so filling the tables is never part of a time, and DataModule1 is set from then
// on.
DocumentListClient& Client()
{
    static DocumentListClient client;
    return client;
}

// A window that sees fewer documents than were filled measures nothing.
void CheckRows(benchmark::State& state, Table* headers)
{
    // A missing table counts as a failure, just like a wrong number of rows.
    if (!headers || headers->recordCount() != BenchDocuments)
        state.SkipWithError("the window does not show every document");
}

// Opens a list window as its menu entry does, without the modal loop: show, activate, paint.
void OpenListWindow(benchmark::State& state, DocumentListWindow& w)
{
    w.show();
    w.FormActivate();
    // repaint draws at once instead of queueing the paint for an event loop, which does not run
    // here; so the painting falls into the timed part.
    w.repaint();
    // The row count is taken while the clock runs. The plain cursors count their rows too, so both
    // sides carry that work.
    CheckRows(state, w.headers());
}

void BM_CreditNoteListOpen(benchmark::State& state)
{
    Client();
    for (auto _ : state) {
        // The menu entry's part of the work, opening the tables, is timed together with the
        // window.
        OpenGsTables(*DataModule1);
        auto w = std::make_unique<TF_Gutschrift>();
        OpenListWindow(state, *w);
        state.PauseTiming();
        // The window goes before its tables are closed, so it does not have to react to their
        // closing.
        w.reset();
        CloseGsTables(*DataModule1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CreditNoteListOpen)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_IncomingInvoiceListOpen(benchmark::State& state)
{
    Client();
    TDataModule1& dm = *DataModule1;
    for (auto _ : state) {
        dm.TabERKopf->open();
        dm.TabERSatz->open();
        auto w = std::make_unique<TF_RechEin>();
        // Called before the window is shown, and its time counts as part of the opening.
        w->ShowRecordCount();
        OpenListWindow(state, *w);
        state.PauseTiming();
        w.reset();
        // Tables are closed in the reverse order of opening, lines before headers.
        dm.TabERSatz->close();
        dm.TabERKopf->close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_IncomingInvoiceListOpen)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_DeliveryNoteListOpen(benchmark::State& state)
{
    Client();
    Table* h = DataModule1->TabLSKopf;
    for (auto _ : state) {
        // The header table may already be open through the data module. Then it is neither opened
        // nor closed here, and the pass leaves it as it found it.
        const bool wasOpen = h->isActive();
        if (!wasOpen) {
            // The database name is set before opening, while the table is still closed.
            h->setDatabaseName(kTuloDB);
            h->open();
        }
        auto w = std::make_unique<TF_Liefschein>();
        OpenListWindow(state, *w);
        state.PauseTiming();
        w.reset();
        if (!wasOpen)
            h->close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeliveryNoteListOpen)->Unit(benchmark::kMillisecond)->Iterations(10);

// A list whose menu entry opens the data module's header and line tables first; the client
// (and with it the data module) must exist before the tables are named.
template <class Window> void OpenListOverTables(benchmark::State& state, std::initializer_list<Table*> tables)
{
    for (auto _ : state) {
        // Remembers just the tables this pass opened, so that others stay open for whoever opened
        // them.
        QList<Table*> opened;
        for (Table* t : tables)
            if (!t->isActive()) {
                t->open();
                opened << t;
            }
        auto w = std::make_unique<Window>();
        OpenListWindow(state, *w);
        state.PauseTiming();
        w.reset();
        for (Table* t : opened)
            t->close();
        state.ResumeTiming();
    }
}

void BM_QuotationListOpen(benchmark::State& state)
{
    // Must stand before the next line, whose arguments already read DataModule1.
    Client();
    OpenListOverTables<TF_Angebot>(state, {DataModule1->TabAngKopf, DataModule1->TabAngSatz});
}
BENCHMARK(BM_QuotationListOpen)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_OrderListOpen(benchmark::State& state)
{
    Client();
    OpenListOverTables<TF_Auftrag>(state, {DataModule1->TabAuftKopf, DataModule1->TabAuftSatz});
}
BENCHMARK(BM_OrderListOpen)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_InvoiceArchiveOpen(benchmark::State& state)
{
    Client();
    for (auto _ : state) {
        auto w = std::make_unique<TF_ArchivView>(ArchivKind::Rechnungen);
        // This window opens and closes its tables itself, so no table of the data module is
        // prepared for it.
        w->openTables();
        OpenListWindow(state, *w);
        state.PauseTiming();
        // The tables are closed while the window still exists, because the call goes through it.
        w->closeTables();
        w.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InvoiceArchiveOpen)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_OpenPayablesOpen(benchmark::State& state)
{
    Client();
    Table* t = DataModule1->TabOErKopf;
    for (auto _ : state) {
        // The payables window is not run through OpenListWindow, so its steps are written out
        // here: open the table, set the selection and the filter, show and paint.
        t->open();
        auto w = std::make_unique<TF_OpER>();
        w->cbSelectRgState->setCurrentIndex(0);
        // With the filter on all payables the window has to show every filled row, which the check
        // below relies on.
        w->ApplyFilter(OpERFilterAll);
        w->GroupKtoAusz->setVisible(false);
        w->show();
        w->repaint();
        CheckRows(state, w->payables());
        state.PauseTiming();
        // The payments table is reached through the window and therefore closed before the window
        // is destroyed; the header table belongs to the data module and is closed after it.
        w->TabZahlung()->close();
        w.reset();
        t->close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenPayablesOpen)->Unit(benchmark::kMillisecond)->Iterations(10);

// The baselines: one plain cursor on each header table.
void BM_PlainCursor(benchmark::State& state, const char* alias, const char* table, const char* index)
{
    Client();
    for (auto _ : state) {
        // A new cursor for each pass, which also goes out of scope inside the pass, so its
        // destruction is part of the baseline time.
        Table t(QString::fromLatin1(alias), QString::fromLatin1(table));
        t.setIndexName(QString::fromLatin1(index));
        t.open();
        t.first();
        // Keeps the compiler from dropping the count as an unused result.
        benchmark::DoNotOptimize(t.recordCount());
    }
}
// The second macro argument becomes the run name's suffix, here BM_PlainCursor/CreditNote; main
// finds the baseline by that text, so both must be changed together.
BENCHMARK_CAPTURE(BM_PlainCursor, CreditNote, "TuloDB", "GSkopf.DB", "R_IObjektNr")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_PlainCursor, IncomingInvoice, "TuloDB", "ERkopf.DB", "R_INr")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_PlainCursor, DeliveryNote, "TuloDB", "LSkopf.DB", "R_INr")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_PlainCursor, Quotation, "TuloDB", "Angkopf.DB", "R_INr")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_PlainCursor, Order, "TuloDB", "Auftkopf.DB", "R_INr")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
// The only baseline on the archive alias, since the archive viewer reads its invoices from there.
BENCHMARK_CAPTURE(BM_PlainCursor, InvoiceArchive, "AblageDB", "Rechkopf.DB", "R_IObjektNr")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_PlainCursor, OpenPayables, "TuloDB", "OERkopf.DB", "R_INr")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // The reporter receives each finished run and is asked for the times by name below.
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const struct {
        const char* title;
        const char* window;
        const char* baseline;
    } cases[] = {
        {"Credit-note list", "BM_CreditNoteListOpen", "BM_PlainCursor/CreditNote"},
        {"Incoming-invoice list", "BM_IncomingInvoiceListOpen", "BM_PlainCursor/IncomingInvoice"},
        {"Delivery-note list", "BM_DeliveryNoteListOpen", "BM_PlainCursor/DeliveryNote"},
        {"Quotation list", "BM_QuotationListOpen", "BM_PlainCursor/Quotation"},
        {"Order list", "BM_OrderListOpen", "BM_PlainCursor/Order"},
        {"Invoice archive", "BM_InvoiceArchiveOpen", "BM_PlainCursor/InvoiceArchive"},
        {"Open payables", "BM_OpenPayablesOpen", "BM_PlainCursor/OpenPayables"},
    };
    for (const auto& c : cases) {
        const double t = reporter.time(c.window), b = reporter.time(c.baseline);
        // A pair is printed only when both of its runs gave a time, so a filtered run leaves out
        // the lines it does not cover. With 120 ms for the window and 8 ms for the cursor the line
        // says 15.0x.
        if (t > 0 && b > 0)
            std::printf(
                "%s over %d documents: open %.2f ms (goal < 300 ms), %.1fx of the baseline (%.2f ms)\n",
                c.title, BenchDocuments, t, t / b, b);
    }
    // The data module holds tables on the session's databases, so it is deleted first. The
    // client's temporary folder goes last, when the static is destroyed at the end of the process.
    delete DataModule1;
    DataModule1 = nullptr;
    Session::instance().closeAll();
    SessionRegistry::instance().stop();
    return 0;
}
