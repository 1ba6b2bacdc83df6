/*
 * Checks interval patterns of the form "15.01;" on two levels: the parse and rebuild functions
 * alone, and the dialog whose grid has a row for each month and a column for each day. The dialog
 * is driven by double clicks, and the result is read back through Pattern() or through the string
 * handed to EditIntervalPatternLong. Grid indexes count from 0, so a date dd.mm sits in row mm-1,
 * column dd-1.
 */
#include "shell/dialogs/Defjahr.h"

#include "DayChartClicks.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "shell/dialogs/DayChart.h"
#include "support/ModalScript.h"

#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

TEST(IntervalPatternLong, EntriesAreReadAndWrittenByMonthThenDay)
{
    struct Case {
        const char* pattern;
        const char* rebuilt;
    };
    // Entries come back sorted by month, then day, each closed with a semicolon. Day and month are
    // checked only against 1 to 31 and 1 to 12, so "30.02" survives. The long case drops
    // one-digit, zero, too large and non-numeric parts, but keeps "12-06" as 12 June because the
    // separator itself is not compared.
    const Case cases[] = {
        {"15.01;15.04;15.07;15.10;", "15.01;15.04;15.07;15.10;"},
        {"31.12;01.01", "01.01;31.12;"},
        {"30.02;", "30.02;"},
        {"5.1;00.03;32.01;01.00;01.13;xx.05;12-06;", "12.06;"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildLongIntervalPattern(ParseLongIntervalPattern(QString::fromLatin1(c.pattern))),
            QString::fromLatin1(c.rebuilt))
            << c.pattern;
}

TEST(IntervalPatternLong, MarksUpToTwelveRealDays)
{
    ScopedMessageScript boxes;
    TF_DefYear dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Definition Berichtsintervalle >= 1 Monat"));
    ASSERT_EQ(dlg.Grid->rowCount(), 12);
    ASSERT_EQ(dlg.Grid->columnCount(), 31);
    EXPECT_EQ(dlg.Grid->verticalHeaderItem(0)->text(), QStringLiteral("Januar"));
    EXPECT_EQ(dlg.Grid->horizontalHeaderItem(30)->text(), QStringLiteral("31"));

    // A loaded 30 February stays marked and is kept; cleared, it cannot be marked again.
    dlg.SetPattern(QStringLiteral("30.02;15.01;"));
    EXPECT_TRUE(IsDayMarked(dlg.Grid, 1, 29));
    EXPECT_EQ(dlg.Grid->item(0, 14)->background().color(), QColor(Qt::yellow));
    EXPECT_EQ(dlg.Pattern(), QStringLiteral("15.01;30.02;"));
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    // This click clears the loaded mark; the one after it tries to set the mark again and meets
    // the calendar check.
    DoubleClickDay(dlg.Grid, 1, 29);
    EXPECT_FALSE(IsDayMarked(dlg.Grid, 1, 29));
    DoubleClickDay(dlg.Grid, 1, 29);
    EXPECT_FALSE(IsDayMarked(dlg.Grid, 1, 29));
    // 29 February and 31 April are refused.
    DoubleClickDay(dlg.Grid, 1, 28);
    DoubleClickDay(dlg.Grid, 3, 30);
    EXPECT_EQ(dlg.Pattern(), QStringLiteral("15.01;"));
    // A marked day is cleared by a double click.
    DoubleClickDay(dlg.Grid, 0, 14);
    EXPECT_EQ(dlg.Pattern(), QString());

    // The first of each month uses up the twelve places without a box. The thirteenth click, on 11
    // June, brings the box and leaves the day unmarked.
    for (int m = 0; m < 12; ++m)
        DoubleClickDay(dlg.Grid, m, 0);
    EXPECT_EQ(boxes->count(), 0);
    DoubleClickDay(dlg.Grid, 5, 10);
    EXPECT_EQ(boxes->texts(), QStringList{QStringLiteral("Sie können maximal 12 Termine festlegen!")});
    EXPECT_FALSE(IsDayMarked(dlg.Grid, 5, 10));
    EXPECT_EQ(dlg.Pattern(),
        QStringLiteral("01.01;01.02;01.03;01.04;01.05;01.06;01.07;01.08;01.09;01.10;01.11;01.12;"));
}

TEST(IntervalPatternLong, OnlyOkRewritesThePattern)
{
    for (const bool ok : {true, false}) {
        // "bad;" shows which path ran: OK rebuilds the string from the marked days and so loses
        // it, while Cancel leaves the string untouched.
        QString pattern = QStringLiteral("15.03;bad;");
        ModalScript script{[&](QWidget* modal) {
            auto* grid = modal->findChild<QTableWidget*>(QStringLiteral("Grid"));
            ASSERT_NE(grid, nullptr);
            EXPECT_TRUE(IsDayMarked(grid, 2, 14));
            DoubleClickDay(grid, 6, 0);
            modal->findChild<QPushButton*>(ok ? QStringLiteral("btnOK") : QStringLiteral("btnCancel"))
                ->click();
        }};
        EXPECT_EQ(EditIntervalPatternLong(pattern), ok);
        EXPECT_EQ(pattern, ok ? QStringLiteral("15.03;01.07;") : QStringLiteral("15.03;bad;"));
    }
}
