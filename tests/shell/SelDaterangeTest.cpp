/*
 * Checks a dialog that picks a period on a twelve-month chart with one row per month and one
 * column per day. SetRange fills the chart, the date fields and the length. A double click then
 * moves one end of the period, and the tests read the result from VonDatum, BisDatum, the edit
 * fields and the starred cells. The last test goes through the modal SelectDateRange, so its
 * script has to be set up before the call blocks.
 */
#include "shell/dialogs/SelDaterange.h"

#include "DayChartClicks.h"
#include "support/ModalScript.h"
#include "support/TestDates.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace
{

// Every cell with its mark, row by row.
int markedCells(const QTableWidget* grid)
{
    int n = 0;
    for (int r = 0; r < grid->rowCount(); ++r)
        for (int c = 0; c < grid->columnCount(); ++c)
            n += grid->item(r, c)->text() == QLatin1String("*");
    return n;
}

} // namespace

TEST(SelectDateRange, ChartStartsTheMonthBeforeAndMarksThePeriod)
{
    TF_SelDateRange dlg;
    // The column is the day minus one and row 0 is the month before the start, so 15 March 2024 is
    // cell (1, 14). Both ends count: 15 to 20 March gives six stars and six days.
    dlg.SetRange(DateOf(2024, 3, 15), DateOf(2024, 3, 20));
    QTableWidget* grid = dlg.Grid;
    ASSERT_EQ(grid->rowCount(), 12);
    ASSERT_EQ(grid->columnCount(), 31);
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), QStringLiteral("01"));
    EXPECT_EQ(grid->horizontalHeaderItem(30)->text(), QStringLiteral("31"));
    EXPECT_EQ(grid->verticalHeaderItem(0)->text(), QStringLiteral("Februar"));
    EXPECT_EQ(grid->verticalHeaderItem(11)->text(), QStringLiteral("Januar"));
    EXPECT_EQ(dlg.CellDate(11, 0), DateOf(2025, 1, 1));
    EXPECT_EQ(dlg.CellDate(0, 28), DateOf(2024, 2, 29));
    // February 2024 ends at column 28, so column 29 has no date and takes the button colour.
    EXPECT_FALSE(dlg.CellDate(0, 29).has_value());
    EXPECT_EQ(grid->item(0, 29)->background().color(), dlg.palette().color(QPalette::Button));

    EXPECT_EQ(markedCells(grid), 6);
    EXPECT_EQ(grid->item(1, 14)->text(), QStringLiteral("*"));
    EXPECT_EQ(grid->item(1, 14)->background().color(), QColor(Qt::yellow));
    EXPECT_EQ(grid->item(1, 20)->text(), QString());
    EXPECT_EQ(dlg.edStart->text(), QStringLiteral("15.03.2024"));
    EXPECT_EQ(dlg.edEnd->text(), QStringLiteral("20.03.2024"));
    EXPECT_EQ(dlg.edDays->text(), QStringLiteral("  6 Tage"));
    EXPECT_NE(dlg.edDays->palette().color(QPalette::Base), QColor(Qt::red));

    // After the middle (17.5 March) the end moves, before it the start.
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    DoubleClickDay(grid, 1, 17);
    EXPECT_EQ(dlg.BisDatum, DateOf(2024, 3, 18));
    // The period is now 15 to 18 March with its middle at 16.5, so 16 March counts as before it.
    DoubleClickDay(grid, 1, 15);
    EXPECT_EQ(dlg.VonDatum, DateOf(2024, 3, 16));
    EXPECT_EQ(markedCells(grid), 3);
    // The ends themselves collapse the period to one day.
    DoubleClickDay(grid, 1, 15);
    EXPECT_EQ(dlg.BisDatum, DateOf(2024, 3, 16));
    EXPECT_EQ(dlg.edDays->text(), QStringLiteral("  1 Tage"));
    // A cell that is no date changes nothing.
    DoubleClickDay(grid, 0, 30);
    EXPECT_EQ(dlg.VonDatum, DateOf(2024, 3, 16));
    EXPECT_EQ(markedCells(grid), 1);

    // Longer than 31 days: the length turns red, OK still works.
    DoubleClickDay(grid, 3, 0);
    // 16 March to 1 May, both included: 16 + 30 + 1 = 47 days.
    EXPECT_EQ(dlg.edDays->text(), QStringLiteral(" 47 Tage"));
    EXPECT_EQ(dlg.edDays->palette().color(QPalette::Base), QColor(Qt::red));
}

TEST(SelectDateRange, EmptyBoundMarksEveryDay)
{
    TF_SelDateRange dlg;
    dlg.SetRange(NoDate, DateOf(2024, 3, 20));
    // November 1899 to October 1900, a common year.
    EXPECT_EQ(dlg.Grid->verticalHeaderItem(0)->text(), QStringLiteral("November"));
    EXPECT_EQ(markedCells(dlg.Grid), 365);
}

TEST(SelectDateRange, OnlyOkHandsThePeriodBack)
{
    // The cancel pass makes the same click, so an unchanged end shows that the edit stayed inside
    // the dialog.
    for (const bool ok : {false, true}) {
        TDateTime from = DateOf(2024, 3, 15);
        TDateTime to = DateOf(2024, 3, 20);
        ModalScript script{[ok](QWidget* modal) {
            EXPECT_EQ(modal->windowTitle(), QStringLiteral("Datumsbereich wählen"));
            auto* grid = modal->findChild<QTableWidget*>(QStringLiteral("Grid"));
            // 25 March lies after the middle of 15 to 20 March, so the click moves the end and the
            // start stays.
            DoubleClickDay(grid, 1, 24);
            modal->findChild<QPushButton*>(ok ? QStringLiteral("btnOK") : QStringLiteral("btnCancel"))
                ->click();
        }};
        EXPECT_EQ(SelectDateRange(from, to), ok);
        EXPECT_EQ(from, DateOf(2024, 3, 15));
        EXPECT_EQ(to, ok ? DateOf(2024, 3, 25) : DateOf(2024, 3, 20));
    }
}
