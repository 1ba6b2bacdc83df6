// The program under a real window manager, held to its share of a core, while another workstation
// keeps the client's database file for longer than the program waits: in each kind of main window
// (a list, a master window, a document editor, a grid window, the monthly plan) each kind of input
// (a click on a row, an arrow or page key, a word typed, a button, a window opened) waits no
// longer than the bound by the program's own clock, freezes the window no longer than that and
// what a busy machine adds, shows one box, the program rests while the box is up, and
// nothing of a refused word is stored. What each input did is written out.
#include "NewInvoiceOnDisplay.h"
#include "OtherWorkstationOnDisplay.h"
#include "QuietProcesses.h"
#include "ShownSelection.h"

#ifdef VERIMO_TEST_X11
#include "X11PingProbe.h"
#endif

#include <QDate>
#include <QElapsedTimer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <optional>
#include <vector>

#ifdef VERIMO_TEST_X11

// Named apart from the other display tests compiled in one batch with it.
namespace wait_sweep
{
namespace
{

// Where the program tells no waits: a freeze this long waited out the bound (10 s), less what a
// slow machine takes from it.
constexpr long long kWaitedOutMs = 9000;
// A box waits in its own loop: a tenth of a core at most while it is up (a loop that spins takes
// all the share the program has).
constexpr qint64 kBoxTicksPer2s = 20;

// What one input did while the other workstation kept the file.
struct Figures {
    long long longestMs = -1; // the longest the window took no input
    qsizetype atOnce = 0; // the most boxes shown at one time
    qsizetype inAll = 0; // the boxes shown in all
    // The most processor ticks the program used in 2 s while a box was up, after its first span.
    qint64 boxTicks = 0;
    QStringList spans; // the ticks of each span measured while a box was up, and its length
};

struct Input {
    const char* name;
    // Gives the input at the display, without waiting for the program to handle it.
    std::function<void(ProgramOnScreen&)> give;
    // What is stored once the other workstation has committed and the boxes are answered.
    std::function<void(ProgramOnScreen&)> check;
    bool everyRun; // in every run; the others when VERIMO_TEST_SWEEP_ALL is set
    // From where its window was opened it reads or writes what the other workstation keeps:
    // refused, it shows exactly one box.
    bool touchesTheFile = false;
    // Done before the other workstation comes: where the input is given is ready for it.
    std::function<void(ProgramOnScreen&)> ready = {};
};

struct WindowKind {
    const char* name;
    // Stores its rows, opens it and brings it to where the inputs begin; its X id, 0 when it did
    // not open.
    std::function<unsigned long(ProgramOnScreen&)> open;
    std::vector<Input> inputs;
};

void Key(const ProgramOnScreen& run, const QString& key)
{
    run.display.xdotool({QStringLiteral("key"), key});
}

void Type(const ProgramOnScreen& run, const QString& text)
{
    run.display.xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"), text});
}

// A click at a place inside the window.
void ClickAt(const ProgramOnScreen& run, unsigned long window, int x, int y)
{
    run.display.xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(window),
        QString::number(x), QString::number(y), QStringLiteral("click"), QStringLiteral("1")});
}

void Activate(const ProgramOnScreen& run, unsigned long window)
{
    run.display.xdotool(
        {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(window)});
    Settle(run);
}

// The window whose title matches, shown now; 0 when none is.
unsigned long ShownNow(const ProgramOnScreen& run, const QString& titlePattern)
{
    return run.display
        .xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
            titlePattern})
        .section(u'\n', 0, 0)
        .toULong();
}

// The input given while the other workstation keeps the file `seconds` long; the boxes are
// answered by Return once it has committed.
Figures Measure(
    ProgramOnScreen& run, unsigned long window, const Input& input, const QString& mode, int seconds)
{
    Figures figures;
    if (input.ready)
        input.ready(run);
    FileWriterPeer peer(QStringLiteral("WaitBoundSweepOnDisplayPeer.Serve"));
    KeepsTheFile(peer, run.folders.home.path(), mode, seconds);
    QElapsedTimer held;
    held.start();
    std::optional<X11PingProbe> probe(std::in_place, run.display.name(), window);
    input.give(run);
    QSet<QString> seen;
    QElapsedTimer boxUp;
    qint64 ticksBefore = 0;
    // The boxes and the processor time while the file is kept; a look every 200 ms.
    while (held.elapsed() < seconds * 1000LL + 500) {
        const QStringList boxes = ShownBoxes(run);
        figures.atOnce = std::max(figures.atOnce, boxes.size());
        for (const QString& box : boxes)
            seen.insert(box);
        if (boxes.isEmpty()) {
            boxUp.invalidate();
        } else if (!boxUp.isValid()) {
            boxUp.start();
            ticksBefore = ProcessorTicks(run.program.processId());
        } else if (const qint64 span = boxUp.elapsed(); span >= 2000) {
            // Per 2 s of the span measured: a busy machine looks later than asked. The first span
            // holds the box's showing and the work the wait held back (the window's painting, the
            // input given meanwhile); a loop that spins takes the share in every span after it.
            const qint64 now = ProcessorTicks(run.program.processId());
            if (!figures.spans.isEmpty())
                figures.boxTicks = std::max(figures.boxTicks, (now - ticksBefore) * 2000 / span);
            figures.spans.push_back(QStringLiteral("%1/%2ms").arg(now - ticksBefore).arg(span));
            ticksBefore = now;
            boxUp.start();
        }
        QThread::msleep(200);
    }
    EXPECT_EQ(peer.answer(), "OK");
    EXPECT_EQ(peer.answer(), "OK") << "the other workstation did not commit";
    Settle(run);
    // Each box answered once the one before has gone; a box coming after another is counted too.
    for (int answered = 0; answered < 5; ++answered) {
        const QStringList boxes = ShownBoxes(run);
        if (boxes.isEmpty())
            break;
        for (const QString& box : boxes)
            seen.insert(box);
        figures.atOnce = std::max(figures.atOnce, boxes.size());
        Activate(run, boxes.last().toULong());
        AnswerBox(run, QStringLiteral("Return"));
    }
    figures.inAll = seen.size();
    figures.longestMs = probe->longestMs();
    probe.reset();
    return figures;
}

void WriteFigures(const char* window, const Input& input, const QString& mode, int seconds, const Figures& f)
{
    std::cout << "[ FIGURES  ] " << mode.toStdString() << ' ' << seconds << " s, " << window << ", "
              << input.name << ": frozen " << f.longestMs << " ms at the longest, " << f.inAll
              << " box(es) in all, " << f.atOnce << " at once, " << f.boxTicks
              << " ticks per 2 s while a box was up after its first span ("
              << f.spans.join(u' ').toStdString() << ')' << std::endl;
}

// Three invoices of customer 12.
void AddInvoices(const QString& home)
{
    AddRow(home, QStringLiteral("Kunden.DB"),
        {{"K_ID", 1}, {"K_Nr", 12}, {"K_Match", "MUSTER"}, {"K_Name1", "Muster GmbH"}});
    AddRow(home, QStringLiteral("Objekte.DB"),
        {{"O_ID", 70}, {"O_Nr", 7}, {"O_Kunde", 12}, {"O_Aktiv", true}, {"O_Match", "HAUS7"}});
    for (int i = 1; i <= 3; ++i)
        AddRow(home, QStringLiteral("Rechkopf.DB"),
            {{"R_ID", i}, {"R_Nr", QStringLiteral("*00000%1").arg(i)}, {"R_KundenNr", 12}, {"R_ObjektNr", 7},
                {"R_Creator", 1}, {"R_DatumDruck", QDate::currentDate()}, {"R_PrintFormNo", 10001},
                {"R_Buchung", 0}, {"R_Brutto", 119.0 * i}});
}

// "Rechnungen" after its editor was opened and closed again, the first invoice current.
unsigned long OpenInvoiceList(ProgramOnScreen& run)
{
    AddInvoices(run.folders.home.path());
    const unsigned long list = OpenFromMenu(run, 18, QStringLiteral("^Rechnungen"));
    if (list == 0)
        return 0;
    Activate(run, list);
    PressKeys(run, {QStringLiteral("alt+e")});
    // A question before the editor is answered "Ja".
    if (const unsigned long question = ShownNow(run, QStringLiteral("^(Bestätigung|Frage|Verimo)$"))) {
        Activate(run, question);
        AnswerBox(run, QStringLiteral("Return"));
    }
    if (const unsigned long editor = run.display.waitForWindow(QStringLiteral("^Rechnung "), run.program)) {
        SendWindowClose(run.display.name(), editor);
        PollFor(run, [&] { return ShownNow(run, QStringLiteral("^Rechnung ")) == 0; });
    }
    Activate(run, list);
    return list;
}

// The main window active: its activation reads the cost types, an input of its own.
void ActivateMain(ProgramOnScreen& run)
{
    Activate(run, run.main);
}

// "Datenbanken" > "Artikel" in the active main window's menu, the keys given once the menu is
// shown.
void OpenArticlesFromTheMenu(ProgramOnScreen& run)
{
    const qsizetype before = ShownWindows(run.display).size();
    ClickAt(run, run.main, 30, 8);
    ASSERT_TRUE(PollFor(run, [&] { return ShownWindows(run.display).size() > before; }));
    run.display.xdotool(QStringList{QStringLiteral("key")} << QStringList(3, QStringLiteral("Down"))
                                                           << QStringLiteral("Return"));
}

// "Kunden" on customer 12, beside the main window.
unsigned long OpenCustomers(ProgramOnScreen& run)
{
    const QString home = run.folders.home.path();
    AddRow(home, QStringLiteral("Kunden.DB"),
        {{"K_ID", 1}, {"K_Nr", 12}, {"K_Match", "MUSTER"}, {"K_Name1", "Muster GmbH"}});
    AddRow(home, QStringLiteral("Kunden.DB"),
        {{"K_ID", 2}, {"K_Nr", 13}, {"K_Match", "ZWEI"}, {"K_Name1", "Zweite KG"}});
    const unsigned long window = OpenFromMenu(run, 9, QStringLiteral("^Kunden$"));
    if (window == 0)
        return 0;
    Activate(run, window);
    // The customers stored after the start are read in by the navigator's "⟳", as a worker does;
    // "Name 1" then shows the first one's name, selected when it gets the keyboard.
    ClickAt(run, window, 185, 16);
    if (SelectedByKey(run, QStringLiteral("alt+1")).isEmpty()) {
        ADD_FAILURE() << "\"Name 1\" shows no customer after \"⟳\"";
        return 0;
    }
    return window;
}

QString StoredName1(const ProgramOnScreen& run)
{
    return StoredRows(run.folders.home.path(), QStringLiteral("Kunden.DB"), {"K_Name1"})
        .value(0)
        .value(0)
        .toString();
}

// Nothing of the word typed into customer 12 during the wait is stored, and the field holds its
// name as it was: once the boxes are answered, a letter typed at its end and F10 store the name
// with that letter. The name is put back for the next round.
void NoPartOfTheWordStored(ProgramOnScreen& run)
{
    EXPECT_EQ(StoredName1(run).toStdString(), "Muster GmbH");
    PressKeys(run, {QStringLiteral("alt+1"), QStringLiteral("End")});
    TypeOnDisplay(run, QStringLiteral("!"));
    PressKeys(run, {QStringLiteral("F10")});
    EXPECT_EQ(StoredName1(run).toStdString(), "Muster GmbH!");
    PressKeys(run,
        {QStringLiteral("alt+1"), QStringLiteral("End"), QStringLiteral("BackSpace"), QStringLiteral("F10")});
    EXPECT_EQ(StoredName1(run).toStdString(), "Muster GmbH");
    for (const QVariantList& row :
        StoredRows(run.folders.home.path(), QStringLiteral("Kunden.DB"), {"K_Name1"}))
        EXPECT_FALSE(row.value(0).toString().contains(QStringLiteral("umann")))
            << row.value(0).toString().toStdString();
}

// The invoice editor with a stored header, a new line begun.
unsigned long OpenInvoiceEditor(ProgramOnScreen& run)
{
    const NewInvoiceWindows windows = OpenNewInvoice(run);
    if (windows.editor == 0)
        return 0;
    TypeOnDisplay(run, QStringLiteral("7"));
    PressKeys(run, {QStringLiteral("Tab"), QStringLiteral("F10"), QStringLiteral("ctrl+Next")});
    return windows.editor;
}

// The new line's text cell, reached by the arrow from its quantity: a word typed there is refused
// before the line's text editor opens.
void IntoTheLineText(ProgramOnScreen& run)
{
    Key(run, QStringLiteral("Left"));
}

// Nothing of the word is in a stored line.
void NoPartOfTheWordInALine(ProgramOnScreen& run)
{
    Settle(run);
    for (const QVariantList& row :
        StoredRows(run.folders.home.path(), QStringLiteral("Rechsatz.db"), {"S_Text", "S_Kurztext"}))
        for (const QVariant& text : row)
            EXPECT_FALSE(text.toString().contains(QStringLiteral("umann"))) << text.toString().toStdString();
}

// "Lieferanten" on a supplier, "Name 1" changed and not stored yet.
unsigned long OpenSuppliers(ProgramOnScreen& run)
{
    AddRow(run.folders.home.path(), QStringLiteral("Liefrnt.DB"),
        {{"K_ID", 1}, {"K_Nr", 1}, {"K_Match", "CAESAR"}, {"K_Name1", "Caesar KG"}});
    const unsigned long window = OpenFromMenu(run, 11, QStringLiteral("^Lieferanten$"));
    if (window != 0)
        Activate(run, window);
    return window;
}

// A letter at the end of "Name 1", not stored yet.
void ChangeName1(ProgramOnScreen& run)
{
    PressKeys(run, {QStringLiteral("alt+1"), QStringLiteral("End")});
    TypeOnDisplay(run, QStringLiteral("x"));
}

// "Tätigkeiten" with three services, its grid with the keyboard.
unsigned long OpenServiceGrid(ProgramOnScreen& run)
{
    for (int i = 1; i <= 3; ++i)
        AddRow(run.folders.home.path(), QStringLiteral("Taetig.DB"),
            {{"T_ID", i}, {"T_Nr", 10 * i}, {"T_Match", QStringLiteral("DIENST%1").arg(i)},
                {"T_BasisPreis", 10.0 * i}});
    const unsigned long window = OpenFromMenu(run, 10, QStringLiteral("^Tätigkeiten$"));
    if (window != 0)
        Activate(run, window);
    return window;
}

// "Tageslisten", from which the monthly plan opens ("Übersicht"); its date has the keyboard.
unsigned long OpenDayLists(ProgramOnScreen& run)
{
    const unsigned long window = OpenFromMenu(run, 21, QStringLiteral("^Tageslisten$"));
    if (window != 0)
        Activate(run, window);
    return window;
}

std::vector<WindowKind> Kinds()
{
    const auto none = [](ProgramOnScreen&) {};
    return {
        {"Rechnungen", OpenInvoiceList,
            {
                {"Klick auf eine andere Zeile",
                    [](ProgramOnScreen& run) {
                        ClickAt(run, ShownNow(run, QStringLiteral("^Rechnungen")), 120, 76);
                        Key(run, QStringLiteral("Down"));
                    },
                    none, true, true},
                {"Pfeil ab", [](ProgramOnScreen& run) { Key(run, QStringLiteral("Down")); }, none, false,
                    true},
                {"Bild ab", [](ProgramOnScreen& run) { Key(run, QStringLiteral("Next")); }, none, true, true},
                {"Editor (Knopf, Fenster)", [](ProgramOnScreen& run) { Key(run, QStringLiteral("alt+e")); },
                    [](ProgramOnScreen& run) {
                        if (const unsigned long editor = ShownNow(run, QStringLiteral("^Rechnung ")))
                            SendWindowClose(run.display.name(), editor);
                        Settle(run);
                    },
                    false, true},
            }},
        {"Kunden", OpenCustomers,
            {
                {"Menü Datenbanken > Artikel (Fenster)", OpenArticlesFromTheMenu,
                    // Refused, it stays closed: it would show a stock it could not read.
                    [](ProgramOnScreen& run) {
                        if (const unsigned long articles = ShownNow(run, QStringLiteral("^Warenlager"))) {
                            ADD_FAILURE() << "opened on a stock it could not read";
                            SendWindowClose(run.display.name(), articles);
                        }
                        Settle(run);
                    },
                    true, true, ActivateMain},
                {"Wort in \"Name 1\"",
                    [](ProgramOnScreen& run) {
                        Key(run, QStringLiteral("alt+1"));
                        Type(run, QStringLiteral("Neumann"));
                    },
                    NoPartOfTheWordStored, true, true},
                {"Strg+Bild ab", [](ProgramOnScreen& run) { Key(run, QStringLiteral("ctrl+Next")); }, none,
                    false},
                {"Einfg (neuer Datensatz)", [](ProgramOnScreen& run) { Key(run, QStringLiteral("Insert")); },
                    none, false},
            }},
        {"Rechnung erfassen", OpenInvoiceEditor,
            {
                {"Wort in der Zeile", [](ProgramOnScreen& run) { Type(run, QStringLiteral("4321")); }, none,
                    false},
                {"F10", [](ProgramOnScreen& run) { Key(run, QStringLiteral("F10")); }, none, true, true},
                {"Wort im Zeilentext", [](ProgramOnScreen& run) { Type(run, QStringLiteral("Neumann")); },
                    NoPartOfTheWordInALine, true, true, IntoTheLineText},
            }},
        {"Lieferanten", OpenSuppliers,
            {
                // Refused, the window stays with the change.
                {"Alt+F4 mit einer Änderung",
                    [](ProgramOnScreen& run) { Key(run, QStringLiteral("alt+F4")); }, none, true, true,
                    ChangeName1},
            }},
        {"Tätigkeiten", OpenServiceGrid,
            {
                {"Pfeil ab", [](ProgramOnScreen& run) { Key(run, QStringLiteral("Down")); }, none, true,
                    true},
                {"Wort", [](ProgramOnScreen& run) { Type(run, QStringLiteral("Neumann")); }, none, false},
            }},
        {"Tageslisten", OpenDayLists,
            {
                {"Pfeil auf im Datum", [](ProgramOnScreen& run) { Key(run, QStringLiteral("Up")); }, none,
                    false, true},
                // "Übersicht", at 1280×1024.
                {"Übersicht (Fenster)",
                    [](ProgramOnScreen& run) {
                        ClickAt(run, ShownNow(run, QStringLiteral("^Tageslisten$")), 1136, 184);
                    },
                    [](ProgramOnScreen& run) {
                        if (const unsigned long plan = ShownNow(run, QStringLiteral("^Touren")))
                            SendWindowClose(run.display.name(), plan);
                        Settle(run);
                    },
                    true, true},
            }},
    };
}

} // namespace
} // namespace wait_sweep

#endif

TEST(WaitBoundSweepOnDisplayPeer, Serve)
{
    if (!FileWriterPeer::isPeer())
        GTEST_SKIP() << "runs only as the second workstation of WaitBoundSweepOnDisplay";
    ServeFileWriter();
}

// Each window kind in a program of its own; each input in each round VERIMO_TEST_WRITER_HOLDS
// names (by default the other workstation keeps the file as a commit does, 20 s). The inputs marked
// for every run by default, each kind of input once at least; all with VERIMO_TEST_SWEEP_ALL.
TEST(WaitBoundSweepOnDisplay, EveryInputInEveryWindowWaitsAtMostTheBoundAndShowsOneBox)
{
#ifndef VERIMO_TEST_X11
    GTEST_SKIP() << "Die X11-Bibliothek fehlt.";
#else
    if (FileWriterPeer::isPeer())
        GTEST_SKIP();
    using namespace wait_sweep;
    const bool all = qEnvironmentVariableIsSet("VERIMO_TEST_SWEEP_ALL");
    // VERIMO_TEST_SWEEP_WINDOWS names the windows to try ("Kunden,Tätigkeiten"), by default all.
    const QStringList windows
        = qEnvironmentVariable("VERIMO_TEST_SWEEP_WINDOWS").split(u',', Qt::SkipEmptyParts);
    for (const WindowKind& kind : Kinds()) {
        if (!windows.isEmpty() && !windows.contains(QString::fromUtf8(kind.name)))
            continue;
        SCOPED_TRACE(kind.name);
        ProgramOnScreen run;
        StartAndLogIn(run);
        if (run.main == 0)
            return;
        const SlowCore slow(run.program.processId());
        const unsigned long window = kind.open(run);
        ASSERT_NE(window, 0UL) << run.program.readAllStandardError().toStdString();
        for (const Input& input : kind.inputs) {
            if (!input.everyRun && !all)
                continue;
            SCOPED_TRACE(input.name);
            bool firstHold = true;
            for (const auto& [mode, seconds] : WriterRounds(QStringLiteral("lock:20"))) {
                ASSERT_TRUE(ShownWindows(run.display).contains(QString::number(window)));
                Activate(run, window);
                const QString home = run.folders.home.path();
                const qsizetype toldBefore = ToldWaits(home).size();
                const Figures f = Measure(run, window, input, mode, seconds);
                WriteFigures(kind.name, input, mode, seconds, f);
                // The bound is the program's, by its own clock; the freeze is the figure.
                const std::optional<QList<qint64>> told = ToldWaitsSince(home, toldBefore);
                if (told) {
                    EXPECT_LE(told->size(), 1) << "one input waited out more than once";
                    EachWithinTheBound(*told);
                }
                EXPECT_GE(f.longestMs, 0) << "no ping";
                EXPECT_LE(f.longestMs, OtherWorkstationWaitMs + kAroundTheWaitMs);
                EXPECT_LE(f.inAll, 1);
                // A wait that ran its bound out is told, whatever the input.
                if (told ? !told->isEmpty() : f.longestMs >= kWaitedOutMs) {
                    EXPECT_EQ(f.inAll, 1) << "waited out without a box";
                }
                // The first hold refuses what such an input reads or writes; a later one may find
                // the rows read meanwhile.
                if (input.touchesTheFile && firstHold) {
                    EXPECT_EQ(f.inAll, 1) << "refused without a box";
                }
                firstHold = false;
                EXPECT_LE(f.boxTicks, kBoxTicksPer2s);
                input.check(run);
                ASSERT_EQ(run.program.state(), QProcess::Running);
            }
        }
    }
#endif
}
