// The program under a real window manager, held to a fifth of a core where the machine lets a
// test do that: invoice lines written as a worker does, typing with no pause. The short text is
// typed into the text bar, a click on "E-Preis" ends the bar and the price typed at once after the
// click is what the line stores, in every line.
#include "NewInvoiceOnDisplay.h"
#include "ShownSelection.h"
#include "SlowCore.h"

#include <QProcess>
#include <QVariant>
#include <QVariantMap>

#include <gtest/gtest.h>

TEST(PriceAfterTextBarOnDisplay, APriceTypedAtOnceAfterTheClickThatEndsTheTextBarIsStored)
{
#ifndef VERIMO_TEST_X11
    GTEST_SKIP() << "Die X11-Bibliothek fehlt.";
#else
    ProgramOnScreen run;
    StartAndLogIn(run);
    if (run.main == 0)
        return;
    const QString home = run.folders.home.path();
    const SlowCore slow(run.program.processId());
    const NewInvoiceWindows windows = OpenNewInvoice(run);
    ASSERT_NE(windows.list, 0UL) << run.program.readAllStandardError().toStdString();
    ASSERT_NE(windows.editor, 0UL);
    TypeOnDisplay(run, QStringLiteral("7"));
    PressKeys(run, {QStringLiteral("Tab"), QStringLiteral("F10"), QStringLiteral("ctrl+Next")});

    const int rounds = qEnvironmentVariableIntValue("VERIMO_TEXTBAR_ROUNDS") > 0
        ? qEnvironmentVariableIntValue("VERIMO_TEXTBAR_ROUNDS")
        : 6;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        if (round > 0)
            PressKeys(run, {QStringLiteral("Down")});
        // Where this line's price stands: its value selected once Tab brings it the keyboard.
        TypeOnDisplay(run, QStringLiteral("1"));
        PressKeys(run, {QStringLiteral("Tab")});
        const QImage before = SettledScreen(run);
        ASSERT_FALSE(before.isNull());
        const QImage selected = AfterKey(run, QStringLiteral("Tab"),
            [&](const QImage& now) { return NewSelection(before, now).width() > 3; });
        const QRect price = NewSelection(before, selected);
        ASSERT_GT(price.width(), 3) << "the price cell was not found";
        // Back to the short text: the text bar opens over it.
        const QStringList shown = ShownWindows(run.display);
        PressKeys(
            run, {QStringLiteral("shift+Tab"), QStringLiteral("shift+Tab"), QStringLiteral("shift+Tab")});
        ASSERT_TRUE(PollFor(run, [&] { return ShownWindows(run.display).size() > shown.size(); }))
            << "no text bar opened";
        // Typed, clicked and typed again in one go, with no pause.
        QStringList stroke{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("0")};
        for (const QChar c : QStringLiteral("Fensterreinigung"))
            stroke << QString(c);
        stroke << QStringLiteral("mousemove") << QString::number(price.center().x())
               << QString::number(price.center().y()) << QStringLiteral("click") << QStringLiteral("1")
               << QStringLiteral("key") << QStringLiteral("--delay") << QStringLiteral("0")
               << QStringLiteral("2") << QStringLiteral("5") << QStringLiteral("Tab");
        run.display.xdotool(stroke);
        Settle(run);
        ASSERT_TRUE(PollFor(run, [&] { return ShownWindows(run.display).size() == shown.size(); }))
            << "the text bar stayed";
    }
    PressKeys(run, {QStringLiteral("F10")});
    const QList<QVariantList> lines
        = StoredRows(home, QStringLiteral("Rechsatz.db"), {"S_Text", "S_Menge", "S_EPreis"});
    ASSERT_EQ(lines.size(), rounds);
    for (int i = 0; i < lines.size(); ++i) {
        const QVariantList& line = lines.at(i);
        SCOPED_TRACE(i);
        EXPECT_TRUE(line.at(0).toString().contains(QStringLiteral("Fensterreinigung")))
            << line.at(0).toString().toStdString();
        EXPECT_NEAR(line.at(1).toDouble(), 1.0, 0.001);
        EXPECT_NEAR(line.at(2).toDouble(), 25.0, 0.001) << "a price typed after the click was lost";
    }
    CloseInvoiceAndEnd(run, windows);
#endif
}
