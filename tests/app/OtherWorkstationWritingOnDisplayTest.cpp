// The program under a real window manager, held to its share of a core, while another workstation
// keeps the client's database file in a write transaction for longer than the program waits: an
// invoice line stored by F10 is refused with the busy box, once, and stored by F10 once the other
// workstation has committed; an idle program shows no box. How long a window took no input at the
// longest is written out (the window manager's ping, answered from the program's event loop).
#include "NewInvoiceOnDisplay.h"
#include "OtherWorkstationOnDisplay.h"

#ifdef VERIMO_TEST_X11
#include "X11PingProbe.h"
#endif

#include <QDir>
#include <QList>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <optional>
#include <utility>

#ifdef VERIMO_TEST_X11

namespace
{

// Each round: the program started and logged in on a display of its own, held to its share of a
// core, then `round` with how the other workstation keeps the file.
void EachRound(const QString& byDefault,
    const std::function<void(ProgramOnScreen& run, const SlowCore& slow, const QString& mode, int seconds)>&
        round)
{
    for (const auto& [mode, seconds] : WriterRounds(byDefault)) {
        SCOPED_TRACE(mode.toStdString());
        ProgramOnScreen run;
        StartAndLogIn(run);
        if (run.main == 0)
            return;
        const SlowCore slow(run.program.processId());
        round(run, slow, mode, seconds);
    }
}

// The boxes shown now.
qsizetype Boxes(const ProgramOnScreen& run)
{
    return ShownBoxes(run).size();
}

void WriteFigures(
    const char* what, const QString& mode, int seconds, const X11PingProbe& probe, const SlowCore& slow)
{
    std::cout << "[ FIGURES  ] " << mode.toStdString() << ' ' << seconds << " s: " << what
              << " took no input for " << probe.longestMs() << " ms at the longest (" << probe.answered()
              << " pings answered)" << (slow.held() ? ", at a fifth of a core" : "") << std::endl;
}

} // namespace

#endif

TEST(OtherWorkstationWritingOnDisplayPeer, Serve)
{
    if (!FileWriterPeer::isPeer())
        GTEST_SKIP() << "runs only as the second workstation of OtherWorkstationWritingOnDisplay";
    ServeFileWriter();
}

// Each round as WriterRounds names it; the customers' window stays open beside the invoice.
TEST(OtherWorkstationWritingOnDisplay, ALineStoredWhileAnotherWorkstationWritesIsRefusedOnceThenStored)
{
#ifndef VERIMO_TEST_X11
    GTEST_SKIP() << "Die X11-Bibliothek fehlt.";
#else
    if (FileWriterPeer::isPeer())
        GTEST_SKIP();
    EachRound(QStringLiteral("hold:20"),
        [](ProgramOnScreen& run, const SlowCore& slow, const QString& mode, int seconds) {
            ASSERT_NE(OpenFromMenu(run, 9, QStringLiteral("^Kunden$")), 0UL);
            const NewInvoiceWindows windows = OpenNewInvoice(run);
            ASSERT_NE(windows.editor, 0UL) << run.program.readAllStandardError().toStdString();
            TypeOnDisplay(run, QStringLiteral("7"));
            PressKeys(run, {QStringLiteral("Tab"), QStringLiteral("F10"), QStringLiteral("ctrl+Next")});
            const QString home = run.folders.home.path();
            ASSERT_EQ(StoredRows(home, QStringLiteral("Rechkopf.DB"), {"R_ID"}).size(), 1);
            TypeOnDisplay(run, QStringLiteral("4"));
            PressKeys(run, {QStringLiteral("Tab"), QStringLiteral("Tab")});
            TypeOnDisplay(run, QStringLiteral("30"));
            PressKeys(run, {QStringLiteral("Tab")});
            TypeOnDisplay(run, QStringLiteral("2"));
            PressKeys(run, {QStringLiteral("Tab")});

            FileWriterPeer peer(QStringLiteral("OtherWorkstationWritingOnDisplayPeer.Serve"));
            KeepsTheFile(peer, home, mode, seconds);
            std::optional<X11PingProbe> probe(std::in_place, run.display.name(), windows.editor);
            run.display.xdotool({QStringLiteral("key"), QStringLiteral("F10")});
            // The box stays open while the other workstation writes on, as its reader looks at it.
            const unsigned long box
                = run.display.waitForWindow(QStringLiteral("^(Fehler|Verimo)$"), run.program);
            ASSERT_NE(box, 0UL) << "no busy box";
            EXPECT_EQ(peer.answer(), "OK");
            EXPECT_EQ(peer.answer(), "OK") << "the other workstation did not commit";
            Settle(run);
            EXPECT_EQ(Boxes(run), 1);
            WriteFigures("the editor", mode, seconds, *probe, slow);
            probe.reset();

            run.display.xdotool(
                {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(box)});
            PressKeys(run, {QStringLiteral("Return"), QStringLiteral("F10")});
            EXPECT_EQ(StoredRows(home, QStringLiteral("Rechsatz.db"), {"S_Menge"}).size(), 1);
        });
#endif
}

// The program with the customers' window open and nothing asked of it: while the other
// workstation keeps the file, its timer refreshes the window, and it shows no box.
TEST(OtherWorkstationWritingOnDisplay, AnIdleProgramShowsNoBoxWhileAnotherWorkstationWrites)
{
#ifndef VERIMO_TEST_X11
    GTEST_SKIP() << "Die X11-Bibliothek fehlt.";
#else
    if (FileWriterPeer::isPeer())
        GTEST_SKIP();
    EachRound(QStringLiteral("lock:20"),
        [](ProgramOnScreen& run, const SlowCore& slow, const QString& mode, int seconds) {
            const QString home = run.folders.home.path();
            AddRow(home, QStringLiteral("Kunden.DB"), {{"K_ID", 1}, {"K_Nr", 12}, {"K_Match", "MUSTER"}});
            const unsigned long customers = OpenFromMenu(run, 9, QStringLiteral("^Kunden$"));
            ASSERT_NE(customers, 0UL) << run.program.readAllStandardError().toStdString();
            Settle(run);

            FileWriterPeer peer(QStringLiteral("OtherWorkstationWritingOnDisplayPeer.Serve"));
            KeepsTheFile(peer, home, mode, seconds);
            const X11PingProbe probe(run.display.name(), customers);
            EXPECT_EQ(peer.answer(), "OK");
            EXPECT_EQ(peer.answer(), "OK") << "the other workstation did not commit";
            Settle(run);
            EXPECT_EQ(Boxes(run), 0);
            WriteFigures("the idle program", mode, seconds, probe, slow);
        });
#endif
}
