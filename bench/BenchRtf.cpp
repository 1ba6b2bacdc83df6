// What reading and writing the RTF of a 100 KB letter costs, against Qt's own HTML import and
// export of the same document (the formatted-text road Qt ships with).
#include "platform/rtf/RtfReader.h"
#include "platform/rtf/RtfWriter.h"

#include <QGuiApplication>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

namespace
{

// Measured in bytes of RTF, not characters. The letter stops growing at the first check that finds
// it this long, so it ends a little above the mark.
constexpr qsizetype kLetterBytes = 100 * 1024;

// A long letter: address lines, paragraphs with bold, italic and coloured words, umlauts,
// tabbed price lines and placeholders.
struct Letter {
    // Kept after the RTF and HTML are made from it, because main prints its paragraph count.
    QTextDocument doc;
    QByteArray rtf;
    QString html;

    // Builds the document by growing it until its RTF reaches kLetterBytes, then stores both
    // serialised forms of that one document, so the RTF and HTML benchmarks work on the same
    // content.
    Letter()
    {
        doc.setDefaultFont(QFont(QStringLiteral("Arial"), 10));
        QTextCursor c(&doc);
        QTextCharFormat plain;
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        QTextCharFormat italic;
        italic.setFontItalic(true);
        italic.setFontFamilies({QStringLiteral("Times New Roman")});
        QTextCharFormat red;
        red.setForeground(QColor(190, 0, 0));
        QTextBlockFormat tabs;
        tabs.setTabPositions(
            {QTextOption::Tab(150, QTextOption::LeftTab), QTextOption::Tab(450, QTextOption::RightTab)});
        QTextBlockFormat justify;
        justify.setAlignment(Qt::AlignJustify);
        // Every size check writes the whole document, so it is made once per batch of ten pairs,
        // not once per pair. Both loops advance i: the first batch uses 0 to 9, the outer step
        // skips 10, and the second starts at 11. Each batch adds 20 blocks to the empty one a new
        // document starts with.
        for (int i = 0; WriteRtf(doc).size() < kLetterBytes; ++i) {
            for (int k = 0; k < 10; ++k, ++i) {
                c.insertBlock(tabs, plain);
                // For i = 4 the line reads "4", the text, then "12,50 €", with a tab before and
                // after the text for the two tab stops.
                c.insertText(
                    QStringLiteral("%1\tGlasreinigung Treppenhaus @ONR\t%2,50 €").arg(i).arg(i * 3), plain);
                c.insertBlock(justify, plain);
                c.insertText(
                    QStringLiteral("Sehr geehrte Damen und Herren, wir bestätigen Ihnen gerne die "), plain);
                c.insertText(QStringLiteral("Unterhaltsreinigung"), bold);
                c.insertText(
                    QStringLiteral(" Ihres Objekts in der Müllerstraße für das Jahr 2024. Die "), plain);
                c.insertText(QStringLiteral("Grünflächenpflege"), italic);
                c.insertText(QStringLiteral(" übernehmen wir ab dem @TDATUM+14[dd.mm.yyyy] zu den "), plain);
                c.insertText(QStringLiteral("geänderten Bedingungen"), red);
                c.insertText(QStringLiteral(" – mit freundlichen Grüßen."), plain);
            }
        }
        rtf = WriteRtf(doc);
        html = doc.toHtml();
    }
};

// The letter is built on the first call and shared from then on. That call needs a living
// QGuiApplication, because the document uses fonts; main makes it before the benchmarks run, so no
// timing includes the building.
Letter& letter()
{
    static Letter l;
    return l;
}

void BM_ReadRtf(benchmark::State& state)
{
    const Letter& l = letter();
    for (auto _ : state) {
        // A fresh document for each iteration, so its construction and destruction are part of the
        // measured time, here and in the HTML import.
        QTextDocument doc;
        ReadRtf(l.rtf, doc);
        benchmark::DoNotOptimize(doc.characterCount());
    }
    state.SetBytesProcessed(state.iterations() * l.rtf.size());
}
// The repetitions are what produce a median at all, and MedianReporter depends on it. The unit
// matters too, since printRatio labels the figures as ms.
BENCHMARK(BM_ReadRtf)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

void BM_WriteRtf(benchmark::State& state)
{
    // Reads the RTF back once, outside the timed loop, so the writer is measured on a document as
    // the reader leaves it.
    QTextDocument doc;
    ReadRtf(letter().rtf, doc);
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteRtf(doc).size());
}
BENCHMARK(BM_WriteRtf)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

void BM_QtHtmlImport(benchmark::State& state)
{
    const Letter& l = letter();
    for (auto _ : state) {
        QTextDocument doc;
        doc.setHtml(l.html);
        benchmark::DoNotOptimize(doc.characterCount());
    }
}
BENCHMARK(BM_QtHtmlImport)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

void BM_QtHtmlExport(benchmark::State& state)
{
    QTextDocument doc;
    // The counterpart of BM_WriteRtf: the exported document comes from Qt's own import, again
    // untimed.
    doc.setHtml(letter().html);
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.toHtml().size());
}
BENCHMARK(BM_QtHtmlExport)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

class MedianReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            // The key is the bare function name, such as "BM_ReadRtf", without the suffixes for
            // repetitions. The time comes in the unit the benchmark was registered with.
            if (r.aggregate_name == "median")
                medians[r.run_name.function_name] = r.GetAdjustedRealTime();
        }
        // The base class still prints the usual table.
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> medians;
};

// A benchmark left out by a command-line filter has no median, and the map lookup in main yields
// 0: without ours nothing is printed, without Qt's figure only the ratio is dropped. With 10 ms
// against 40 ms the ratio is 0.25, so below 1 means faster than Qt.
void printRatio(const char* what, double ours, double qt)
{
    if (ours <= 0)
        return;
    std::printf("%s: median %.2f ms (goal < 20 ms)", what, ours);
    if (qt > 0)
        std::printf(", %.2fx of Qt's HTML road (%.2f ms)", ours / qt, qt);
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::printf("Letter: %lld bytes of RTF, %d paragraphs\n", static_cast<long long>(letter().rtf.size()),
        letter().doc.blockCount());
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printRatio("RTF read", reporter.medians["BM_ReadRtf"], reporter.medians["BM_QtHtmlImport"]);
    printRatio("RTF write", reporter.medians["BM_WriteRtf"], reporter.medians["BM_QtHtmlExport"]);
    benchmark::Shutdown();
    return 0;
}
