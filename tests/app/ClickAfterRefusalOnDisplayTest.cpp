// The program under a real window manager, held to a fifth of a core where the machine lets a test
// do that: a line's price 25, then "Rasen" typed over it and refused by Tab with its box, OK, Esc.
// A click on the price and 37 typed at once, Tab and F10: the line stores 37, every round.
#include "NewInvoiceOnDisplay.h"
#include "ShownSelection.h"

#include <QProcess>
#include <QRect>
#include <QVariant>

#include <gtest/gtest.h>

#include <optional>

TEST(ClickAfterRefusalOnDisplay, AClickOnThePriceAfterARefusedValueReplacesIt)
{
#ifndef VERIMO_TEST_X11
    GTEST_SKIP() << "Die X11-Bibliothek fehlt.";
#else
    ProgramOnScreen run;
    std::optional<SlowCore> slow;
    const NewInvoiceWindows windows = StoredInvoiceHeader(run, slow, QStringLiteral("ctrl+Next"));
    if (windows.editor == 0)
        return;
    const QString home = run.folders.home.path();
    // The new line's quantity, then where its price stands: selected once Tab brings it the keyboard.
    TypeOnDisplay(run, QStringLiteral("1"));
    PressKeys(run, {QStringLiteral("Tab")});
    const QRect price = SelectedByKey(run, QStringLiteral("Tab"));
    ASSERT_GT(price.width(), 3) << "the price cell was not found";

    const int rounds = DisplayRounds("VERIMO_DISPLAY_ROUNDS", 3);
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        if (round > 0)
            PressKeys(run, {QStringLiteral("shift+Tab")});
        TypeOnDisplay(run, QStringLiteral("25"));
        PressKeys(run, {QStringLiteral("Tab"), QStringLiteral("shift+Tab")});
        TypeOnDisplay(run, QStringLiteral("Rasen"));
        PressKeys(run, {QStringLiteral("Tab")});
        ASSERT_TRUE(CloseBox(run)) << "the text was not refused";
        PressKeys(run, {QStringLiteral("Escape")});
        run.display.xdotool({QStringLiteral("mousemove"), QString::number(price.center().x()),
            QString::number(price.center().y()), QStringLiteral("click"), QStringLiteral("1"),
            QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("0"), QStringLiteral("3"),
            QStringLiteral("7"), QStringLiteral("Tab"), QStringLiteral("F10")});
        Settle(run);
        const QList<QVariantList> lines = StoredRows(home, QStringLiteral("Rechsatz.db"), {"S_EPreis"});
        ASSERT_EQ(lines.size(), 1);
        EXPECT_NEAR(lines.first().at(0).toDouble(), 37.0, 0.001) << "the click did not replace the price";
    }
    CloseInvoiceAndEnd(run, windows);
#endif
}
