// The program under a real window manager, held to a fifth of a core where the machine lets a test
// do that: in a new invoice a date is chosen in the calendar opened from "Rg-Datum" with Alt+W,
// Right and Return typed with no pause. The keyboard is back in "Rg-Datum" (Alt+W there opens the
// calendar again), no line is started and the chosen day is stored.
#include "NewInvoiceOnDisplay.h"

#include <QDate>
#include <QProcess>
#include <QVariant>

#include <gtest/gtest.h>

#include <optional>

TEST(CalendarReturnOnDisplay, ADateChosenInTheCalendarGivesTheKeyboardBackToItsField)
{
#ifndef VERIMO_TEST_X11
    GTEST_SKIP() << "Die X11-Bibliothek fehlt.";
#else
    ProgramOnScreen run;
    std::optional<SlowCore> slow;
    const NewInvoiceWindows windows = StoredInvoiceHeader(run, slow, QStringLiteral("alt+d"));
    if (windows.editor == 0)
        return;
    const QString home = run.folders.home.path();

    const int rounds = DisplayRounds("VERIMO_DISPLAY_ROUNDS", 3);
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        const QStringList shown = ShownWindows(run.display);
        run.display.xdotool({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("0"),
            QStringLiteral("alt+w"), QStringLiteral("Right"), QStringLiteral("Return")});
        Settle(run);
        ASSERT_TRUE(PollFor(run, [&] { return ShownWindows(run.display) == shown; }))
            << "the calendar stayed";
        const QList<QVariantList> header = StoredRows(home, QStringLiteral("Rechkopf.DB"), {"R_DatumDruck"});
        ASSERT_EQ(header.size(), 1);
        EXPECT_EQ(header.first().at(0).toDate(), QDate::currentDate().addDays(round + 1));
        EXPECT_TRUE(StoredRows(home, QStringLiteral("Rechsatz.db"), {"S_ID"}).isEmpty())
            << "a line was started";
        // Where the keyboard is: Alt+W there opens the calendar again.
        PressKeys(run, {QStringLiteral("alt+w")});
        const unsigned long calendar = run.display.waitForWindow(QStringLiteral("^Kalender$"), run.program);
        ASSERT_NE(calendar, 0UL) << "the keyboard left the date field";
        PressKeys(run, {QStringLiteral("Escape")});
        ASSERT_TRUE(PollFor(run, [&] { return ShownWindows(run.display) == shown; }));
    }
    CloseInvoiceAndEnd(run, windows);
#endif
}
