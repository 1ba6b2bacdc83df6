// The program under a real window manager, held to a fifth of a core where the machine lets a test
// do that, while another workstation has customer 12 open in edit: "Neumann" typed into "Name 1"
// at a typist's pace is refused at its first key with the lock box, once; nothing of the word lands
// in the field, and once the other workstation has let the row go, what the worker types is stored
// after the name as it was. The boxes of each round are written out.
#include "LoggedInOnDisplay.h"
#include "OtherWorkstationOnDisplay.h"
#include "SlowCore.h"
#include "support/RowHolderPeer.h"

#include <QDir>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <iostream>

#ifdef VERIMO_TEST_X11

// Named apart from the other display tests compiled in one batch with it.
namespace locked_row
{

QString StoredName(const QString& home)
{
    return StoredRows(home, QStringLiteral("Kunden.DB"), {"K_Name1"}).value(0).value(0).toString();
}

// Answers the boxes one after the other, each once the program has settled after the one before
// and it is read; how many there were.
int AnswerBoxes(const ProgramOnScreen& run)
{
    int answered = 0;
    for (; answered < 10; ++answered) {
        Settle(run);
        const QStringList boxes = ShownBoxes(run);
        if (boxes.isEmpty())
            break;
        run.display.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), boxes.last()});
        AnswerBox(run, QStringLiteral("Return"));
    }
    return answered;
}

} // namespace locked_row

#endif

TEST(LockedRowOnDisplayPeer, Serve)
{
    if (!RowHolderPeer::isPeer())
        GTEST_SKIP() << "runs only as the other workstation of LockedRowOnDisplay";
    ServeRowHolder();
}

TEST(LockedRowOnDisplay, AWordTypedIntoARowAnotherWorkstationEditsIsRefusedOnceAndNothingOfItLands)
{
#ifndef VERIMO_TEST_X11
    GTEST_SKIP() << "Die X11-Bibliothek fehlt.";
#else
    if (RowHolderPeer::isPeer())
        GTEST_SKIP();
    using namespace locked_row;
    ProgramOnScreen run;
    StartAndLogIn(run);
    if (run.main == 0)
        return;
    const SlowCore slow(run.program.processId());
    const QString home = run.folders.home.path();
    AddRow(home, QStringLiteral("Kunden.DB"),
        {{"K_ID", 1}, {"K_Nr", 12}, {"K_Match", "MUSTER"}, {"K_Name1", "Muster GmbH"}});
    const unsigned long window = OpenFromMenu(run, 9, QStringLiteral("^Kunden$"));
    ASSERT_NE(window, 0UL) << run.program.readAllStandardError().toStdString();
    // The customer stored after the start is read in by the navigator's "⟳".
    run.display.xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(window),
        QStringLiteral("185"), QStringLiteral("16"), QStringLiteral("click"), QStringLiteral("1")});
    Settle(run);
    RowHolderPeer peer(QDir(home).filePath(QStringLiteral("Netdir")), DataFolder(home),
        QStringLiteral("LockedRowOnDisplayPeer.Serve"));
    ASSERT_EQ(peer.answer(), "READY");

    const int rounds = DisplayRounds("VERIMO_DISPLAY_ROUNDS", 2);
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(peer.ask(QStringLiteral("edit Kunden.DB K_ID 1")), "OK");
        run.display.xdotool(
            {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(window)});
        PressKeys(run, {QStringLiteral("alt+1")});
        // Typed on without waiting for the program, as a worker does.
        run.display.xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"),
            QStringLiteral("Neumann")});
        const int boxes = AnswerBoxes(run);
        std::cout << "[ FIGURES  ] round " << round + 1 << ": " << boxes << " box(es)"
                  << (slow.held() ? ", at a fifth of a core" : "") << std::endl;
        EXPECT_EQ(boxes, 1);
        EXPECT_EQ(StoredName(home).toStdString(), "Muster GmbH");

        // The field holds the name as it was, and the record is not in edit: once the row is free,
        // a letter typed at its end and F10 store the name with that letter.
        ASSERT_EQ(peer.ask(QStringLiteral("cancel")), "OK");
        PressKeys(run, {QStringLiteral("alt+1"), QStringLiteral("End")});
        TypeOnDisplay(run, QStringLiteral("!"));
        PressKeys(run, {QStringLiteral("F10")});
        EXPECT_EQ(StoredName(home).toStdString(), "Muster GmbH!");
        EXPECT_EQ(AnswerBoxes(run), 0);
        // As it was for the next round.
        PressKeys(run,
            {QStringLiteral("alt+1"), QStringLiteral("End"), QStringLiteral("BackSpace"),
                QStringLiteral("F10")});
        ASSERT_EQ(StoredName(home).toStdString(), "Muster GmbH");
    }
    ASSERT_EQ(run.program.state(), QProcess::Running);
#endif
}
