/*
 * Tests the billing calendar on two levels: RgIntervalPlan by itself, then the editor and list
 * dialogs driven with real mouse events and button clicks. The plan tests use no tables, while the
 * dialog tests seed some, build the data module and read the result back with LoadBillingCalendar.
 * A ModalScript has to exist before the call that opens a dialog, because that call blocks until a
 * script step closes the window. The dialogs, the tests and the list share the cursor of
 * dm().TabDefYearH, and CurrentUser and the menu actions are global, so both are reset around a
 * test.
 */
#include "accounts/billing/Rechint.h"

#include "accounts/AccountsMenu.h"
#include "accounts/billing/BillingDueTest.h"
#include "accounts/billing/DefRg.h"
#include "accounts/billing/DefRgPlan.h"
#include "core/data/Datamod1.h"
#include "core/startup/Globals.h"
#include "core/startup/Rights.h"
#include "datamodule/DataModuleFixture.h"
#include "platform/db/table/Table.h"
#include "platform/ui/grid/DbGrid.h"
#include "printforms/frame/ReportEntries.h"
#include "shell/main/MenuRegistry.h"
#include "support/ModalScript.h"
#include "support/MouseRoads.h"
#include "support/WidgetFind.h"

#include <QApplication>
#include <QPushButton>
#include <QTableWidget>

namespace
{

QDate D02(int month, int day)
{
    return QDate(2002, month, day);
}

// The middle of a day's cell in the day grid.
QPoint DayCentre(QTableWidget* grid, int column, int row)
{
    // The helpers take column before row, as the plan's cellDate does, while the Qt model takes
    // row before column; the swap happens here.
    return CellCentre(grid, grid->model()->index(row, column));
}

// A drag with the left button from one day to another.
void DragDays(QTableWidget* grid, int fromColumn, int fromRow, int toColumn, int toRow)
{
    // The events go to the viewport because that child widget, not the table widget itself,
    // receives the mouse input of a Qt item view.
    DragWith(grid->viewport(), Qt::LeftButton, DayCentre(grid, fromColumn, fromRow),
        DayCentre(grid, toColumn, toRow));
}

// Beside the default calendars 1 to 5: calendar 13 "Quartal" without rows and calendar 15 "Alt" with one
// stored row lacking its bill date; the user holds every right of the settings.
class RechintTest : public DataModuleFixture
{
protected:
    void SetUp() override
    {
        DataModuleFixture::SetUp();
        addRow(QStringLiteral("IvDefH.DB"), {{"I_ID", 11}, {"I_DefNo", 13}, {"I_Comment", "Quartal"}});
        addRow(QStringLiteral("IvDefH.DB"), {{"I_ID", 12}, {"I_DefNo", 15}, {"I_Comment", "Alt"}});
        // The bill date is the one date left out, so the completeness check has exactly one gap to
        // name for this calendar.
        addRow(QStringLiteral("IvDef.DB"),
            {{"ID", 901}, {"Def", 15}, {"Nr", 1}, {"RangeStart", D02(1, 1)}, {"RangeEnd", D02(1, 31)},
                {"CreateDate", D02(1, 5)}});
        createModule();
        // Clears what an earlier test may have registered, so a menu action found later comes from
        // the registration below.
        ClearMenuActions();
        RegisterAccountsMenuActions();
        // 63 is binary 111111, the six lowest bits set. Entry 33 is the one the refusal test sets
        // back to 0.
        CurrentUser.rights[33] = 63;
    }
    void TearDown() override
    {
        // The user record outlives the fixture; without the reset the next test would start with
        // these rights.
        CurrentUser = TUserRecord();
        ClearMenuActions();
        DataModuleFixture::TearDown();
    }
    // The data module's head table on the calendar, as the list leaves it for the editor.
    void positionOn(int calendarNr)
    {
        Table* heads = dm().TabDefYearH;
        if (!heads->isActive())
            heads->open();
        ASSERT_TRUE(heads->locate(QStringLiteral("I_DefNo"), calendarNr));
    }
};

} // namespace

// Rows count months through both years: row 12 is December 2002, row 14 is month 14 - 12 = 2 of
// 2003 and row 18 is June 2003. Column 0, row 0, 29 February 2002 and 31 April have to give an
// invalid date.
TEST(DefRgPlanTest, GridMapsDatesOfBothReferenceYears)
{
    RgIntervalPlan plan;
    const struct {
        int column;
        int row;
        QDate date;
    } cases[] = {{1, 1, D02(1, 1)}, {31, 12, D02(12, 31)}, {28, 14, QDate(2003, 2, 28)}, {29, 2, QDate()},
        {31, 4, QDate()}, {0, 3, QDate()}, {5, 0, QDate()}, {15, 18, QDate(2003, 6, 15)}};
    for (const auto& c : cases) {
        EXPECT_EQ(plan.cellDate(c.column, c.row), c.date) << c.column << "/" << c.row;
        int column = 0;
        int row = 0;
        if (c.date.isValid()) {
            // The way back is checked for real dates only, and must return the same column and row
            // the date came from.
            ASSERT_TRUE(plan.dateCell(c.date, &column, &row));
            EXPECT_EQ(column, c.column);
            EXPECT_EQ(row, c.row);
        }
    }
}

// Period numbers start at 1 and follow the start dates, so inserting an earlier period shifts the
// later ones. The selection follows the new period to its sorted place and not to the end of the
// list.
TEST(DefRgPlanTest, NewPeriodsSortRenumberAndStaySelected)
{
    RgIntervalPlan plan;
    ASSERT_TRUE(plan.newPeriodAt(1, 4)); // 01.04.2002
    EXPECT_TRUE(plan.checkComplete().isEmpty()); // all four dates are the clicked day
    ASSERT_TRUE(plan.newPeriodAt(10, 1)); // 10.01.2002, sorts before
    ASSERT_EQ(plan.count(), 2);
    // The January period was added second but sorts first, so the selected number is 1 and the
    // April period has become 2.
    EXPECT_EQ(plan.selected(), 1);
    EXPECT_EQ(plan.period(1)->rangeStart, D02(1, 10));
    EXPECT_EQ(plan.period(2)->rangeStart, D02(4, 1));
    EXPECT_EQ(plan.numberAt(1, 4), 2);
    // A day taken in the second year refuses the same day in the first year.
    ASSERT_TRUE(plan.newPeriodAt(5, 19)); // 05.07.2003
    // Row 19 is July 2003 and row 7 is July 2002: the same day and month clash although the full
    // dates differ.
    EXPECT_FALSE(plan.newPeriodAt(5, 7));
    // A cell without a date is refused as well, and neither refusal may leave a period behind, so
    // the count stays 3.
    EXPECT_FALSE(plan.newPeriodAt(30, 2)); // 30 February
    EXPECT_EQ(plan.count(), 3);
}

// A drag target is compared with the start of the selected period: a later day moves the end, an
// earlier one moves the start. A refused target leaves both dates as they were.
TEST(DefRgPlanTest, DraggingMovesStartOrEndOnlyOverFreeDays)
{
    RgIntervalPlan plan;
    ASSERT_TRUE(plan.newPeriodAt(10, 3)); // 10.03.2002: period 1
    ASSERT_TRUE(plan.newPeriodAt(15, 1)); // 15.01.2002: period 1, the March one becomes 2
    ASSERT_TRUE(plan.select(2));
    // The steps build on each other, so their order matters. The start goes from 10 March to 1
    // March and then to 20 January, and the expected dates of a refused step are those of the step
    // before it.
    const struct {
        int column;
        int row;
        bool allowed;
        QDate start;
        QDate end;
    } steps[] = {
        {20, 3, true, D02(3, 10), D02(3, 20)}, // right of the start: the end
        {15, 3, true, D02(3, 10), D02(3, 15)}, // back towards the start
        {1, 3, true, D02(3, 1), D02(3, 15)}, // left of the start: the start
        {10, 1, false, D02(3, 1), D02(3, 15)}, // over period 1's day 15.01.
        {20, 1, true, D02(1, 20), D02(3, 15)}, // up to the day after it
        {14, 15, false, D02(1, 20), D02(3, 15)}, // 14.03.2003 passes 15.01. of the first year
        {31, 4, false, D02(1, 20), D02(3, 15)}, // no date
    };
    for (const auto& s : steps) {
        EXPECT_EQ(plan.dragTo(s.column, s.row), s.allowed) << s.column << "/" << s.row;
        EXPECT_EQ(plan.period(2)->rangeStart, s.start) << s.column << "/" << s.row;
        EXPECT_EQ(plan.period(2)->rangeEnd, s.end) << s.column << "/" << s.row;
    }
    // Even with its start pulled back to 20 January the period still lies behind 15 January, so
    // the two numbers do not change.
    EXPECT_EQ(plan.numberAt(20, 1), 2);
    EXPECT_EQ(plan.numberAt(15, 1), 1);
}

TEST(DefRgPlanTest, DeletingKeepsASelectionAndChecksReportTheFirstGap)
{
    RgIntervalPlan plan;
    ASSERT_TRUE(plan.newPeriodAt(1, 1));
    ASSERT_TRUE(plan.newPeriodAt(1, 2));
    ASSERT_TRUE(plan.newPeriodAt(1, 3));
    // The period created last is the selected one, so the deletion below removes the March period.
    ASSERT_EQ(plan.selected(), 3);
    plan.deleteSelected();
    EXPECT_EQ(plan.count(), 2);
    // With number 3 gone the selection falls back to the last remaining period instead of becoming
    // empty; 0 is left for a plan without periods.
    EXPECT_EQ(plan.selected(), 2);
    EXPECT_EQ(plan.numberAt(1, 3), 0);
    plan.clear();
    EXPECT_EQ(plan.selected(), 0);

    // The dates stand in the order creation, bill, range start, range end. Each case leaves out
    // one of them, and the message has to name that one.
    const struct {
        BillingCalendarRow row;
        const char* message;
    } gaps[] = {
        {{D02(1, 5), D02(1, 6), QDate(), D02(1, 31)}, "Fehler in Zeile 1: Bereichsanfang nicht definiert"},
        {{D02(1, 5), D02(1, 6), D02(1, 1), QDate()}, "Fehler in Zeile 1: Bereichsende nicht definiert"},
        {{D02(1, 5), QDate(), D02(1, 1), D02(1, 31)}, "Fehler in Zeile 1: Rechnungsdatum nicht definiert"},
        {{QDate(), D02(1, 6), D02(1, 1), D02(1, 31)}, "Fehler in Zeile 1: Erstelldatum nicht definiert"},
    };
    const BillingCalendarRow full{D02(6, 5), D02(6, 6), D02(6, 1), D02(6, 30)};
    for (const auto& g : gaps) {
        // The incomplete row starts before the complete one (an empty start sorts first).
        ASSERT_TRUE(plan.load({full, g.row}));
        EXPECT_EQ(plan.checkComplete(), QString::fromUtf8(g.message));
    }
    // A list of 121 rows is refused through the return value.
    EXPECT_FALSE(plan.load(std::vector<BillingCalendarRow>(121)));
}

TEST_F(RechintTest, DayGridPeriodsAreStoredAndReadBack)
{
    positionOn(13);
    ModalScript script({[](QWidget* modal) {
        ASSERT_EQ(modal->objectName(), QStringLiteral("F_DefRg"));
        EXPECT_TRUE(modal->windowTitle().endsWith(QStringLiteral("  [Quartal]")));
        auto* grid = FindChildNamed<QTableWidget>(modal, "GridDays");
        ASSERT_NE(grid, nullptr);
        DragDays(grid, 1, 4, 30, 6); // 01.04.-30.06.2002
        // A new period's bill and creation dates are its first day: "R" wins.
        EXPECT_EQ(grid->item(4, 1)->text(), QStringLiteral("R"));
        // The number is padded to two characters, hence the leading blank.
        EXPECT_EQ(grid->item(4, 2)->text(), QStringLiteral(" 1"));
        // This period becomes number 1 and stays selected, so the two right clicks below change
        // its dates and not those of the April period.
        DragDays(grid, 1, 1, 31, 3); // 01.01.-31.03.2002, sorted before
        // A plain right click sets the creation date. Row 15 is March 2003, so this date may lie
        // in the second year while the period lies in the first.
        QTest::mouseClick(
            grid->viewport(), Qt::RightButton, {}, DayCentre(grid, 15, 15)); // creation 15.03.2003
        // With Shift held, the right click sets the bill date instead.
        QTest::mouseClick(grid->viewport(), Qt::RightButton, Qt::ShiftModifier, DayCentre(grid, 15, 3));
        EXPECT_EQ(grid->item(3, 15)->text(), QStringLiteral("R"));
        EXPECT_EQ(grid->item(15, 15)->text(), QStringLiteral("E"));
        auto* list = FindChildNamed<QTableWidget>(modal, "GridList");
        // Row 2 of the list shows period 2, which is the April period after the sorting.
        EXPECT_EQ(list->item(2, 1)->text(), QStringLiteral("01.04.2002"));
        FindChildNamed<QPushButton>(modal, "btnOk")->click();
    }});
    ASSERT_TRUE(EditRechnungstermine(13, QStringLiteral("Quartal")));
    const std::vector<BillingCalendarRow> rows = LoadBillingCalendar(13);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].rangeStart, D02(1, 1));
    EXPECT_EQ(rows[0].rangeEnd, D02(3, 31));
    EXPECT_EQ(rows[0].createDate, QDate(2003, 3, 15));
    EXPECT_EQ(rows[0].billDate, D02(3, 15));
    EXPECT_EQ(rows[1].rangeStart, D02(4, 1));
    EXPECT_EQ(rows[1].rangeEnd, D02(6, 30));
    // No click touched this period's creation date, so it still has the first day it got when the
    // period was drawn.
    EXPECT_EQ(rows[1].createDate, D02(4, 1));
    EXPECT_EQ(LoadBillingCalendar(15).size(), 1u); // other calendars keep their rows
}

TEST_F(RechintTest, IncompleteRowsKeepTheEditorOpenAndCancelWritesNothing)
{
    positionOn(15);
    ModalScript script({[this](QWidget* modal) {
        auto* grid = FindChildNamed<QTableWidget>(modal, "GridDays");
        ASSERT_NE(grid, nullptr);
        // The June period gets its bill and creation dates by being drawn, so the gap reported
        // below is that of the stored January row, which sorts first.
        DragDays(grid, 1, 6, 10, 6);
        FindChildNamed<QPushButton>(modal, "btnOk")->click();
        ASSERT_EQ(boxes->count(), 1);
        EXPECT_EQ(boxes->last().text, QStringLiteral("Fehler in Zeile 1: Rechnungsdatum nicht definiert"));
        EXPECT_TRUE(modal->isVisible());
        FindChildNamed<QPushButton>(modal, "btnCancel")->click();
    }});
    // A cancelled editor returns false, and the stored calendar keeps its single row: January's
    // end date, no bill date and no June period.
    EXPECT_FALSE(EditRechnungstermine(15, QStringLiteral("Alt")));
    const std::vector<BillingCalendarRow> rows = LoadBillingCalendar(15);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].rangeEnd, D02(1, 31));
    EXPECT_FALSE(rows[0].billDate.isValid());
}

TEST_F(RechintTest, MenuListShowsCalendarsAndEditsTheCurrentOne)
{
    ASSERT_TRUE(HasMenuAction(QStringLiteral("Rechnungstermine1Click")));
    // The check of the print buttons below rests on this entry being unset.
    ASSERT_FALSE(ReportEntries().PrintRgintervReport.isSet());
    ModalScript script(
        {[this](QWidget* modal) {
             ASSERT_EQ(modal->objectName(), QStringLiteral("F_Rechint"));
             auto* grid = FindChildNamed<DbGrid>(modal, "GridRechint");
             ASSERT_NE(grid, nullptr);
             QAbstractItemModel* m = grid->model();
             QStringList shown;
             for (int r = 0; r < m->rowCount(); ++r)
                 shown << m->index(r, 0).data().toString() + u':' + m->index(r, 1).data().toString();
             EXPECT_TRUE(shown.contains(QStringLiteral("13:Quartal"))) << shown.join(u'|').toStdString();
             EXPECT_TRUE(shown.contains(QStringLiteral("15:Alt"))) << shown.join(u'|').toStdString();
             // Without the report entry there is no list print.
             EXPECT_FALSE(FindChildNamed<QPushButton>(modal, "btnPrint")->isEnabled());
             EXPECT_FALSE(FindChildNamed<QPushButton>(modal, "btnPreview")->isEnabled());
             // The Edit button works on the current record of the head table, so moving the cursor
             // stands for choosing calendar 13 in the list.
             ASSERT_TRUE(dm().TabDefYearH->locate(QStringLiteral("I_DefNo"), 13));
             // Queued: the editor's own modal loop must not run inside this step.
             QMetaObject::invokeMethod(
                 FindChildNamed<QPushButton>(modal, "btnEdit"), &QPushButton::click, Qt::QueuedConnection);
         },
            [](QWidget* modal) {
                ASSERT_EQ(modal->objectName(), QStringLiteral("F_DefRg"));
                // One drag from 1 January to 31 December 2002 gives a single period over the whole
                // year.
                DragDays(FindChildNamed<QTableWidget>(modal, "GridDays"), 1, 1, 31, 12);
                FindChildNamed<QPushButton>(modal, "btnOk")->click();
            },
            [](QWidget* modal) {
                ASSERT_EQ(modal->objectName(), QStringLiteral("F_Rechint"));
                FindChildNamed<QPushButton>(modal, "btnClose")->click();
            }});
    MenuAction(QStringLiteral("Rechnungstermine1Click"))();
    EXPECT_EQ(script.remaining(), 0);
    // Closing the list also closes the head table it had opened.
    EXPECT_FALSE(dm().TabDefYearH->isActive());
    const std::vector<BillingCalendarRow> rows = LoadBillingCalendar(13);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].rangeEnd, D02(12, 31));
}

// No ModalScript is set up because no dialog may open: the handler shows one message and returns
// before it touches the head table.
TEST_F(RechintTest, MenuHandlerRefusesWithoutTheRight)
{
    CurrentUser.rights[33] = 0;
    MenuAction(QStringLiteral("Rechnungstermine1Click"))();
    EXPECT_EQ(boxes->count(), 1);
    EXPECT_FALSE(dm().TabDefYearH->isActive());
    // Qt also lists hidden top-level windows here, so a list window that was created but not shown
    // would be found too.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_NE(w->objectName(), QStringLiteral("F_Rechint"));
}
