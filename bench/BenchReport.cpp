// The invoice of 200 lines as PDF, against QPdfWriter drawing the same text runs alone (goal: at
// most twice the time): the report's pass and file alone, and the whole entry with opening its
// tables and applying the layout file. The preview up to its first page drawn (goal < 300 ms).
#include "BenchClient.h"
#include "core/data/Datamod1.h"
#include "core/documents/ReportSource.h"
#include "core/startup/Globals.h"
#include "core/startup/ProgramFolder.h"
#include "platform/db/locks/SessionRegistry.h"
#include "platform/db/store/Session.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "platform/report/ReportMetrics.h"
#include "platform/report/ReportPage.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "printforms/frame/ReportFormFrame.h"
#include "printforms/layout/FormLayout.h"
#include "printforms/sales/QRRechnung.h"
#include "schema/TableCatalog.h"
#include "schema/TableCreation.h"

#include <QApplication>
#include <QDate>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

namespace
{

// The loop that fills the invoice and the printed result both use this count. InvoiceId links the
// lines' S_Ref to the header's R_ID and is the number passed to the report.
constexpr int Lines = 200;
constexpr int InvoiceId = 1;

// Client 1 with every table, the company texts, VAT rates and one invoice of 200 lines; the data
// module open; the layout file of the invoice's variant 10001.
class Client
{
public:
    Client()
    {
        // The tables have to exist before the fill below can open them.
        BenchClient::MakeCatalogueClient(home_.path());
        auto db = Session::instance().database(MandantDataPath);
        Transaction tx(db);
        Table lines(MandantDataPath, QStringLiteral("RechSatz.DB"));
        lines.open();
        for (int i = 1; i <= Lines; ++i) {
            lines.append();
            const double net = 10 + i;
            const double rate = i % 3 ? 19 : 7;
            // The line text is RTF, so the report has rich text to lay out for each of the 200
            // lines; the house number makes the texts differ.
            const QVariantMap values{{"S_ID", i}, {"S_Ref", InvoiceId}, {"S_PosNr", i * 10000},
                {"S_Menge", 2.0}, {"S_MengBez", "Std"}, {"S_EPreis", net / 2}, {"S_Netto", net},
                {"S_MwstKz", i % 3 ? 1 : 2}, {"S_Mwst", rate}, {"S_MwstBetrag", net * rate / 100},
                {"S_Brutto", net * (1 + rate / 100)}, {"S_PosArt", 0},
                {"S_Text",
                    QStringLiteral(
                        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs16 Unterhaltsreinigung "
                        "Treppenhaus, Haus %1\\par}")
                        .arg(i)}};
            for (auto it = values.begin(); it != values.end(); ++it)
                lines.fieldByName(it.key())->setValue(it.value());
            lines.post();
        }
        Table kopf(MandantDataPath, QStringLiteral("Rechkopf.DB"));
        kopf.open();
        kopf.append();
        kopf.fieldByName(QStringLiteral("R_ID"))->setValue(InvoiceId);
        kopf.fieldByName(QStringLiteral("R_Nr"))->setValue(QStringLiteral("2024-0001"));
        kopf.fieldByName(QStringLiteral("R_OName1"))->setValue(QStringLiteral("Hausverwaltung Meier"));
        kopf.fieldByName(QStringLiteral("R_DatumDruck"))->setValue(QDate(2024, 3, 15));
        kopf.fieldByName(QStringLiteral("R_ZahlBed"))
            ->setValue(QStringLiteral("Zahlbar innerhalb 14 Tagen."));
        kopf.post();
        Table firmen(MandantDataPath, QStringLiteral("Firmen.DB"));
        firmen.open();
        // The company row is edited, not appended, so creating the client must have left one. The
        // letterhead is RTF and the footer plain text.
        firmen.first();
        firmen.edit();
        firmen.fieldByName(QStringLiteral("F_REBriefkopf"))
            ->setValue(QStringLiteral(
                "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\qc\\b\\fs32 Musterdienste GmbH\\b0\\par"
                "\\fs20 Gartenweg 5, 12345 Musterstadt\\par}"));
        firmen.fieldByName(QStringLiteral("F_REBrieffussRg"))
            ->setValue(QStringLiteral("Bankverbindung: Sparkasse Musterstadt"));
        firmen.post();
        // Committed before the data module opens its tables, so that it finds the finished
        // invoice.
        tx.commit();

        module_ = std::make_unique<TDataModule1>();
        // The global pointer is set before the module opens its database and tables, for code that
        // reaches the module through it.
        DataModule1 = module_.get();
        module_->OpenWorkDatabase(MandantDataPath);
        module_->OpenMainTables();
        // The layout file is written from the form's own design, so the benchmarks pay for reading
        // and applying a file of real size without needing one from outside.
        TQR_Rechnung design;
        layout = MandantQrfdPath + QStringLiteral("ORM10001.QFD");
        SaveFormLayoutFile(layout, LayoutDocumentOf(design));
        pdf = home_.filePath(QStringLiteral("rechnung.pdf"));
    }

    QString layout;
    QString pdf;

private:
    // Members are destroyed in reverse order, so the data module goes before the temporary folder
    // that holds its files. Swapping the two would remove the folder under open tables.
    QTemporaryDir home_;
    std::unique_ptr<TDataModule1> module_;
};

// Built on the first call and shared by all the benchmarks; each calls it before its loop, so the
// setup is not timed.
Client& TheClient()
{
    static Client client;
    return client;
}

// The two PDF benchmarks set this from their output handlers, and main uses it for its page
// counts. It holds the pages of the last file, not a sum.
int pagesWritten = 0;

void BM_InvoicePdf(benchmark::State& state)
{
    Client& c = TheClient();
    // The report entry hands its finished report to this handler, which writes the PDF in place of
    // the usual output. The previous handler is put back afterwards, because the lambda refers to
    // locals of this function.
    ReportOutputHandler previous
        = SetReportOutputHandler([&](Report& r, bool) { pagesWritten = r.exportToPdf(c.pdf); });
    int pages = 0;
    for (auto _ : state) {
        // The entry itself is in the loop, so each iteration opens the tables, applies the layout
        // file and writes one PDF.
        PrintRechnungReport(InvoiceId, false, false, c.layout);
        pages += pagesWritten;
    }
    SetReportOutputHandler(previous);
    state.counters["pages"] = pagesWritten;
    // The library divides the total over all iterations by the time, which is why pages is summed
    // and not taken from the last file.
    state.counters["pages/s"] = benchmark::Counter(pages, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_InvoicePdf)->Unit(benchmark::kMillisecond)->Iterations(20);

// The invoice's PDF output alone: its tables stay open, each iteration is one pass and one file.
void BM_InvoicePdfOutput(benchmark::State& state)
{
    Client& c = TheClient();
    int written = 0;
    // The timing loop runs inside the handler, so the entry is called once and its tables stay
    // open while the file is written 20 times. This relies on the entry calling the handler
    // exactly once, since a state can be looped over only once.
    ReportOutputHandler previous = SetReportOutputHandler([&](Report& r, bool) {
        for (auto _ : state) {
            pagesWritten = r.exportToPdf(c.pdf);
            written += pagesWritten;
        }
    });
    PrintRechnungReport(InvoiceId, false, false, c.layout);
    SetReportOutputHandler(previous);
    state.counters["pages/s"] = benchmark::Counter(written, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_InvoicePdfOutput)->Unit(benchmark::kMillisecond)->Iterations(20);

// The text runs of the invoice's pages, drawn by QPdfWriter alone: same fonts, places and flags,
// no report, no data, no rich-text layout.
void BM_QPdfWriterTextRuns(benchmark::State& state)
{
    Client& c = TheClient();
    // Receives the report's pages so that they can still be read after the entry has returned.
    std::vector<ReportPage> pages;
    ReportOutputHandler previous = SetReportOutputHandler([&](Report& r, bool) {
        r.prepare(false);
        pages = r.pages();
    });
    PrintRechnungReport(InvoiceId, false, false, c.layout);
    SetReportOutputHandler(previous);
    // Holds just what drawText needs. The runs are collected before the loop, so no report work
    // falls into the baseline's time.
    struct Run {
        QRectF rect;
        QFont font;
        QString text;
        int flags;
    };
    std::vector<std::vector<Run>> runs;
    for (const ReportPage& p : pages) {
        // Each page gets its list even if it has no text, so the baseline writes as many pages as
        // the report.
        runs.emplace_back();
        for (const ReportDrawItem& item : p.items) {
            // Items of other kinds are left out. Rich text is reduced to its plain text in the
            // document's default font, so its inner formats cost the baseline nothing.
            if (item.kind == ReportDrawItem::Kind::Text)
                runs.back().push_back({item.rect, item.font, item.text, item.flags});
            if (item.kind == ReportDrawItem::Kind::RichText)
                runs.back().push_back(
                    {item.rect, item.document->defaultFont(), item.document->toPlainText(), 0});
        }
    }
    int written = 0;
    for (auto _ : state) {
        QPdfWriter writer(c.pdf);
        writer.setResolution(1200);
        // Margins of zero put the painter's origin at the corner of the sheet, so the report's
        // positions are not shifted.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        QPainter painter(&writer);
        // The rectangles are in units of ReportMetrics::kDpi; the factor brings them to the
        // writer's 1200 dots per inch.
        const double scale = writer.logicalDpiY() / ReportMetrics::kDpi;
        for (size_t i = 0; i < runs.size(); ++i) {
            // The writer starts with its first page open, so three pages need two calls.
            if (i > 0)
                writer.newPage();
            // scale multiplies into the current transformation. Without save and restore the
            // second page would be drawn at the square of the factor.
            painter.save();
            painter.scale(scale, scale);
            for (const Run& r : runs[i]) {
                painter.setFont(ReportMetrics::deviceFont(r.font, writer.logicalDpiY()));
                painter.drawText(r.rect, r.flags, r.text);
            }
            painter.restore();
        }
        // Ending the painter completes the PDF, so that work is still part of the measured time,
        // as it is for the report's own file.
        painter.end();
        written += int(runs.size());
    }
    state.counters["pages/s"] = benchmark::Counter(written, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_QPdfWriterTextRuns)->Unit(benchmark::kMillisecond)->Iterations(20);

// From the entry to the preview window with its first page drawn.
void BM_PreviewFirstPage(benchmark::State& state)
{
    Client& c = TheClient();
    // The dialog is built and its page image fetched without showing it or entering an event loop.
    // DoNotOptimize keeps the image from being dropped as unused. The dialog is destroyed in the
    // handler, so this is timed too.
    ReportOutputHandler previous = SetReportOutputHandler([](Report& r, bool) {
        r.prepare(true);
        ReportPreviewDialog dialog(r);
        benchmark::DoNotOptimize(dialog.pageImage().constBits());
    });
    for (auto _ : state)
        PrintRechnungReport(InvoiceId, false, true, c.layout);
    SetReportOutputHandler(previous);
}
BENCHMARK(BM_PreviewFirstPage)->Unit(benchmark::kMillisecond)->Iterations(20);

class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // Keeps each benchmark's real time under its full name and then prints the usual table. The
    // time is in the benchmark's own unit, here milliseconds, so main can print it unconverted.
    void ReportRuns(const std::vector<Run>& runs) override
    {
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
    // Set up before the benchmarks and kept to the end of main, so it covers every report they
    // start.
    ScopedMessageScript boxes;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The library adds the fixed iteration count to the name, so these keys must change together
    // with Iterations(20). A name that did not run is added with 0, which the checks below skip.
    const double invoice = reporter.times["BM_InvoicePdf/iterations:20"];
    const double baseline = reporter.times["BM_QPdfWriterTextRuns/iterations:20"];
    const double preview = reporter.times["BM_PreviewFirstPage/iterations:20"];
    const double output = reporter.times["BM_InvoicePdfOutput/iterations:20"];
    // Pages per second come from the time of one file: 10 pages in 50 ms would be 10 * 1000 / 50 =
    // 200. Both sides use the same page count.
    if (output > 0 && baseline > 0)
        std::printf(
            "Invoice of %d lines (%d pages) as PDF: %.1f ms, %.1f pages/s; %.2fx of QPdfWriter drawing "
            "the same text runs (%.1f ms, %.1f pages/s; goal <= 2)\n",
            Lines, pagesWritten, output, pagesWritten * 1000.0 / output, output / baseline, baseline,
            pagesWritten * 1000.0 / baseline);
    // Compared with the same baseline, so the distance to the ratio above is the cost of opening
    // the tables and applying the layout.
    if (invoice > 0 && baseline > 0)
        std::printf("The whole entry with its tables and layout file: %.1f ms, %.1f pages/s, %.2fx\n",
            invoice, pagesWritten * 1000.0 / invoice, invoice / baseline);
    if (preview > 0)
        std::printf("Preview of its first page: %.1f ms (goal < 300 ms)\n", preview);
    benchmark::Shutdown();
    SessionRegistry::instance().stop();
    return 0;
}
