// The program under a real window manager, held to its share of a core, while another workstation
// keeps the client's database file in a write transaction for longer than the program waits: an
// invoice line stored by F10 is refused with the busy box, once, and stored by F10 once the other
// workstation has committed. How long the editor took no input at the longest is written out (the
// window manager's ping, answered from the program's event loop).
#include "NewInvoiceOnDisplay.h"
#include "support/FileWriterPeer.h"

#ifdef VERIMO_TEST_X11
#include "X11PingProbe.h"
#endif

#include <QDir>
#include <QStringList>

#include <gtest/gtest.h>

#include <iostream>
#include <optional>

TEST(OtherWorkstationWritingOnDisplayPeer, Serve)
{
    if (!FileWriterPeer::isPeer())
        GTEST_SKIP() << "runs only as the second workstation of OtherWorkstationWritingOnDisplay";
    ServeFileWriter();
}

// Each round: how the other workstation keeps the file ("hold": it writes, "lock": it commits, so
// that reads wait too) and for how many seconds; VERIMO_TEST_WRITER_HOLDS names others
// ("hold:20,lock:30").
TEST(OtherWorkstationWritingOnDisplay, ALineStoredWhileAnotherWorkstationWritesIsRefusedOnceThenStored)
{
#ifndef VERIMO_TEST_X11
    GTEST_SKIP() << "Die X11-Bibliothek fehlt.";
#else
    if (FileWriterPeer::isPeer())
        GTEST_SKIP();
    QStringList rounds = qEnvironmentVariable("VERIMO_TEST_WRITER_HOLDS").split(u',', Qt::SkipEmptyParts);
    if (rounds.isEmpty())
        rounds = {QStringLiteral("hold:20")};
    for (const QString& round : std::as_const(rounds)) {
        const QString mode = round.section(u':', 0, 0);
        const int seconds = round.section(u':', 1, 1).toInt();
        SCOPED_TRACE(round.toStdString());
        ProgramOnScreen run;
        std::optional<SlowCore> slow;
        const NewInvoiceWindows windows = StoredInvoiceHeader(run, slow, QStringLiteral("ctrl+Next"));
        if (windows.editor == 0)
            return;
        const QString home = run.folders.home.path();
        ASSERT_EQ(StoredRows(home, QStringLiteral("Rechkopf.DB"), {"R_ID"}).size(), 1);
        TypeOnDisplay(run, QStringLiteral("4"));
        PressKeys(run, {QStringLiteral("Tab"), QStringLiteral("Tab")});
        TypeOnDisplay(run, QStringLiteral("30"));
        PressKeys(run, {QStringLiteral("Tab")});
        TypeOnDisplay(run, QStringLiteral("2"));
        PressKeys(run, {QStringLiteral("Tab")});

        const QString file = QDir(DataFolder(home)).filePath(QStringLiteral("Tables.sqlite"));
        FileWriterPeer peer(QStringLiteral("OtherWorkstationWritingOnDisplayPeer.Serve"));
        ASSERT_EQ(peer.answer(), "READY");
        ASSERT_EQ(peer.ask(mode + u' ' + file), "OK");
        peer.send(QStringLiteral("wait %1").arg(seconds * 1000));
        peer.send(QStringLiteral("commit ") + file);
        std::optional<X11PingProbe> probe(std::in_place, run.display.name(), windows.editor);
        run.display.xdotool({QStringLiteral("key"), QStringLiteral("F10")});
        ASSERT_TRUE(CloseBox(run)) << "no busy box";
        EXPECT_EQ(peer.answer(), "OK");
        EXPECT_EQ(peer.answer(), "OK") << "the other workstation did not commit";
        Settle(run);
        // Once the other workstation has let go, the program shows no further box.
        EXPECT_EQ(run.display.xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                      QStringLiteral("--name"), QStringLiteral("^(Fehler|Verimo)$")}),
            QString());
        const long long longest = probe->longestMs();
        const int answered = probe->answered();
        probe.reset();
        std::cout << "[ FIGURES  ] " << mode.toStdString() << ' ' << seconds
                  << " s: the editor took no input for " << longest << " ms at the longest (" << answered
                  << " pings answered)" << (slow && slow->held() ? ", at a fifth of a core" : "")
                  << std::endl;

        PressKeys(run, {QStringLiteral("F10")});
        EXPECT_EQ(StoredRows(home, QStringLiteral("Rechsatz.db"), {"S_Menge"}).size(), 1);
        CloseInvoiceAndEnd(run, windows);
    }
#endif
}
