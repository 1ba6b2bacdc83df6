// Placeholder expansion in a 20 KB letter held as a document with formatting runs: 40 day-list
// placeholders (every one filled, some split across runs), and a dunning letter with 40
// placeholder places (each name filled once, then the payment terms). Baseline: Qt's own
// find-and-replace of the same 40 names in the same document.
// Goal: under 20 ms for the letter.
#include "RatioReporter.h"
#include "shell/texts/Replace.h"

#include <QGuiApplication>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <memory>

namespace
{

// There are 20 names for 40 places, so each is used twice in the letter. The bracketed formats and
// the +1 belong to the placeholder and are written into the letter with it.
const char* const kTaglistNames[] = {"@ONR", "@OMATCH", "@ONAME1", "@OSTRASSE", "@OPLZ", "@OORT", "@KNR",
    "@KNAME1", "@KORT", "@TDATUM+1[dd.mm.yyyy]", "@TWOCHTAG", "@TNR", "@TBEZEICH", "@TVONUHR[hh:nn]",
    "@TBISUHR[hh:nn]", "@DATUM", "@WOCHTAG", "@KTELNO", "@OTELNO", "@TPERSNAME"};
// Also 20 names, so each stands in the letter twice.
const char* const kMahnNames[] = {"@TAGE1", "@TAGE2", "@TAGENETTO", "@RGDATUM", "@FAELLDATUM",
    "@RGBETRAG[@.@@@,@@]", "@ZAHLUNGEN[@.@@@,@@]", "@RESTBETRAG[@.@@@,@@]", "@SKONTO1", "@SKONTO2", "@RGNO",
    "@ZAHLBED", "@ZBD1", "@ZBB1[@@@,@@]", "@ZBT1", "@ZBP1", "@ZBD2", "@ZBB2[@@@,@@]", "@ZBT2", "@ZBP2"};

const QString kFiller = QStringLiteral(
    "Sehr geehrte Damen und Herren, wir erlauben uns, Sie an die Leistungen in Ihrem Objekt zu erinnern. "
    "Die Reinigung der Treppenhäuser, Flure und Kellerräume erfolgt nach dem vereinbarten Plan. ");

// About 20 KB of text in paragraphs of plain, bold and italic runs, with 40 placeholders; every
// fourth is split across two runs.
void WriteLetter(QTextDocument& doc, const char* const* names, int nameCount)
{
    QTextCharFormat plain;
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    QTextCharFormat italic;
    italic.setFontItalic(true);
    QTextCursor c(&doc);
    // The names repeat after 20 paragraphs and 20 divides by 4, so the same five names are split
    // both times: for the day list these are numbers 0, 4, 8, 12 and 16, from @ONR to @WOCHTAG.
    for (int i = 0; i < 40; ++i) {
        // A new document already has one empty paragraph, so the first round writes into it; a
        // block before it would leave an empty line at the top.
        if (i > 0)
            c.insertBlock();
        c.insertText(kFiller, plain);
        c.insertText(kFiller.left(120), i % 2 ? bold : italic);
        const QString name = QString::fromLatin1(names[i % nameCount]);
        if (i % 4 == 0) {
            // The cut falls after three characters: @ONR becomes @ON in bold and R in italic. The
            // name can then be found only by looking across the run boundary, not within one run.
            c.insertText(name.left(3), bold);
            c.insertText(name.mid(3), italic);
        } else {
            c.insertText(name, bold);
        }
        // The space ends the name; without it @ONR would run straight into the filler's first
        // word.
        c.insertText(QStringLiteral(" ") + kFiller.left(180), plain);
    }
}

// The weekday texts are set beside the dates and not computed from them, so a changed date needs
// its weekday changed too.
TTaglistValues TaglistValues()
{
    TTaglistValues v;
    v.oNr = 4711;
    v.oMatch = QStringLiteral("SCHULE NORD");
    v.oName1 = QStringLiteral("Grundschule Nord");
    v.oStrasse = QStringLiteral("Hauptstraße 1");
    v.oPlz = QStringLiteral("12345");
    v.oOrt = QStringLiteral("Musterstadt");
    v.kNr = 815;
    v.kName1 = QStringLiteral("Stadt Musterstadt");
    v.datum = 45366;
    v.wochtag = QStringLiteral("Freitag");
    v.tDatum = 45366;
    v.tWochtag = QStringLiteral("Freitag");
    v.tNr = 7;
    v.tBezeich = QStringLiteral("Tour Nord");
    v.tVonUhr = 0.35;
    v.tBisUhr = 0.5;
    return v;
}

TMahnValues MahnValues()
{
    TMahnValues v;
    v.tage1 = 14;
    v.tage2 = 30;
    v.tageNetto = 45;
    v.rgDatum = 45352;
    v.faellDatum = 45397;
    v.rgBetrag = 1234.5;
    v.zahlungen = 200;
    v.restBetrag = 1034.5;
    v.skonto1 = 2;
    v.skonto2 = 1;
    v.rgNo = QStringLiteral("RG-1001");
    // The terms hold placeholders of their own, @ZBD1, @ZBP1, @ZBB1 and @ZBD2, so filling @ZAHLBED
    // brings new names into the text that are also to be filled.
    v.zahlBed = QStringLiteral("Zahlbar bis @ZBD1 mit @ZBP1 % Skonto (@ZBB1 EUR), bis @ZBD2 netto.");
    return v;
}

// Runs fill on a fresh copy of the letter per iteration. The result must read as plain (the same
// expansion on the letter's plain text) when given.
template <class Fill>
void RunOnLetter(benchmark::State& state, const char* const* names, int count, Fill fill,
    const std::function<QString(const QString&)>& plain = {})
{
    // The letter is written once and never filled itself; it stays the source of the copies and of
    // the expected text. The byte counter takes UTF-8, where an umlaut counts as two bytes.
    QTextDocument letter;
    WriteLetter(letter, names, count);
    state.counters["bytes"] = double(letter.toPlainText().toUtf8().size());
    std::unique_ptr<QTextDocument> doc;
    for (auto _ : state) {
        // Cloning, and freeing the copy filled before, stay out of the time. Each iteration needs
        // a new copy because a filled one has no placeholders left to find.
        state.PauseTiming();
        doc.reset(letter.clone());
        state.ResumeTiming();
        fill(*doc);
        benchmark::DoNotOptimize(doc->characterCount());
    }
    // The copy of the last iteration outlives the loop and is compared here, outside the timing.
    // Each iteration starts from the same letter, so one copy stands for all. A difference marks
    // the benchmark as failed.
    if (doc && plain && doc->toPlainText() != plain(letter.toPlainText()))
        state.SkipWithError("the document was filled unlike its plain text");
}

void BM_ExpandTaglistDocument(benchmark::State& state)
{
    const TTaglistValues values = TaglistValues();
    RunOnLetter(
        state, kTaglistNames, int(std::size(kTaglistNames)),
        [&](QTextDocument& doc) { ExpandTaglistDocument(doc, values); },
        [&](const QString& text) {
            // toPlainText separates paragraphs by line feeds, so each line here is one paragraph
            // of the letter. They are expanded one by one and joined again to give the expected
            // text.
            QStringList lines = text.split(QLatin1Char('\n'));
            for (QString& line : lines)
                ExpandTaglistText(line, values);
            return lines.join(QLatin1Char('\n'));
        });
}
BENCHMARK(BM_ExpandTaglistDocument)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_ExpandMahnDocument(benchmark::State& state)
{
    const TMahnValues values = MahnValues();
    RunOnLetter(
        state, kMahnNames, int(std::size(kMahnNames)),
        [&](QTextDocument& doc) { ExpandMahnDocument(doc, values); },
        [&](QString text) {
            // The whole letter goes in at once, because a name is filled only once per text; split
            // into lines, a name that stands in two paragraphs would be filled in both. The text
            // is taken by value since it is changed in place.
            ExpandMahnText(text, values);
            return text;
        });
}
BENCHMARK(BM_ExpandMahnDocument)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_QtFindReplace(benchmark::State& state)
{
    // No plain-text function is passed, so the result of this baseline is not compared.
    RunOnLetter(state, kTaglistNames, int(std::size(kTaglistNames)), [](QTextDocument& doc) {
        QTextCursor edit(&doc);
        // The edit block joins the 40 replacements into one change, so the document does not
        // handle each of them separately.
        edit.beginEditBlock();
        for (const char* name : kTaglistNames) {
            // insertText replaces the selected name and leaves the cursor behind the new text, and
            // the next search starts there. So the loop moves forward through the document and
            // ends when find returns a null cursor.
            for (QTextCursor hit = doc.find(QString::fromLatin1(name)); !hit.isNull();
                 hit = doc.find(QString::fromLatin1(name), hit))
                hit.insertText(QStringLiteral("Wert"));
        }
        edit.endEditBlock();
    });
}
BENCHMARK(BM_QtFindReplace)->Unit(benchmark::kMillisecond)->Iterations(50);
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Documents and fonts need a GUI application but no widgets, so QGuiApplication is enough.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double qt = reporter.time("BM_QtFindReplace");
    for (const char* name :
        {"BM_ExpandTaglistDocument/iterations:50", "BM_ExpandMahnDocument/iterations:50"}) {
        const double t = reporter.time(name);
        // A benchmark left out by a filter has no time, and its line is then skipped instead of
        // dividing by zero.
        if (t > 0 && qt > 0)
            std::printf("%s: 20 KB letter, 40 placeholders: %.2f ms (goal < 20 ms), %.2fx of Qt's find and "
                        "replace (%.2f ms)\n",
                name, t, t / qt, qt);
    }
    benchmark::Shutdown();
    return 0;
}
