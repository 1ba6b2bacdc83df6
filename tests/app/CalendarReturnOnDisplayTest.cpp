// The program under a real window manager, held to a fifth of a core where the machine lets a test
// do that: in a new invoice a date is chosen in the calendar opened from "Rg-Datum" with Alt+W,
// Right and Return typed with no pause, also right after the Escape that closed the calendar. The
// keyboard is back in "Rg-Datum" (Alt+W there opens the calendar again), no line is started and the
// chosen day is stored.
#include "NewInvoiceOnDisplay.h"

#include <QDate>
#include <QProcess>
#include <QVariant>

#include <gtest/gtest.h>

#include <optional>

#ifdef VERIMO_TEST_X11

namespace
{

// The invoice's stored date.
QDate StoredDate(const QString& home)
{
    const QList<QVariantList> header = StoredRows(home, QStringLiteral("Rechkopf.DB"), {"R_DatumDruck"});
    EXPECT_EQ(header.size(), 1);
    return header.isEmpty() ? QDate() : header.first().at(0).toDate();
}

} // namespace

#endif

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

    const QStringList shown = ShownWindows(run.display);
    const int rounds = DisplayRounds("VERIMO_DISPLAY_ROUNDS", 4);
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        // Every other round the calendar left open by the round before is closed by Escape in the
        // same go: the keys after it reach the date field as the keys typed once it has gone.
        const bool afterEscape = round % 2 == 1;
        const QDate before = StoredDate(home);
        QStringList keys{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("0")};
        if (afterEscape)
            keys << QStringLiteral("Escape");
        run.display.xdotool(
            keys << QStringLiteral("alt+w") << QStringLiteral("Right") << QStringLiteral("Return"));
        Settle(run);
        ASSERT_TRUE(PollFor(run, [&] { return ShownWindows(run.display) == shown; }))
            << "the calendar stayed";
        PollFor(run, [&] { return StoredDate(home) != before; });
        EXPECT_EQ(StoredDate(home), before.addDays(1)) << "the day after the one stored was not chosen";
        EXPECT_TRUE(StoredRows(home, QStringLiteral("Rechsatz.db"), {"S_ID"}).isEmpty())
            << "a line was started";
        // Where the keyboard is: Alt+W there opens the calendar again.
        PressKeys(run, {QStringLiteral("alt+w")});
        const unsigned long calendar = run.display.waitForWindow(QStringLiteral("^Kalender$"), run.program);
        ASSERT_NE(calendar, 0UL) << "the keyboard left the date field";
        if (!afterEscape && round + 1 < rounds)
            continue;
        PressKeys(run, {QStringLiteral("Escape")});
        ASSERT_TRUE(PollFor(run, [&] { return ShownWindows(run.display) == shown; }));
    }
    CloseInvoiceAndEnd(run, windows);
#endif
}
