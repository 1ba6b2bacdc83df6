// The fixed-date editor window: opened from the tour window and through the hook, loading with
// month ends, clicks, info labels, drawing, saving and cancelling.
#include "core/base/Holidays.h"
#include "core/base/PackedDate.h"
#include "core/rules/FixDateMarks.h"
#include "core/startup/Hooks.h"
#include "masterdata/MasterDataWindowFixture.h"
#include "planning/dates/DatesHooks.h"
#include "planning/dates/EditFixterm.h"
#include "planning/tours/Touren.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/grid/MonthGrid.h"
#include "support/MenuRoads.h"
#include "support/ModalScript.h"
#include "support/MouseRoads.h"
#include "support/WidgetFind.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

namespace
{

// The editor's row of a calendar month: rows run from the current month on.
int FixTermRowOf(int month)
{
    // Adding 12 before the remainder keeps months earlier than the current one positive: in
    // November, April gives (4 - 11 + 12) % 12 + 1 = 6. The current month gives 1, because row 0
    // holds the column headers.
    return (month - QDate::currentDate().month() + 12) % 12 + 1;
}

// The day of the month in the editor's twelve months.
QDate FixTermDayOf(int month, int day)
{
    // A month before the current one has already passed this year, so it means next year's: in
    // November, month 4 is April of the following year, while 11 and 12 stay in this one.
    const QDate today = QDate::currentDate();
    return QDate(month >= today.month() ? today.year() : today.year() + 1, month, day);
}

QPoint FixTermCellCentre(MonthGrid* grid, int col, int row)
{
    // A day of the month is its own column number, since column 0 carries the month names.
    const QModelIndex index = grid->model()->index(row, col);
    // Scrolling comes first because visualRect answers in viewport coordinates; for a cell
    // scrolled out of view the centre would lie outside the viewport and the click would miss the
    // grid.
    grid->scrollTo(index);
    return grid->visualRect(index).center();
}

void ClickFixTermCell(MonthGrid* grid, int col, int row)
{
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, FixTermCellCentre(grid, col, row));
}

void HoverFixTermCell(MonthGrid* grid, int col, int row)
{
    const QPoint at = FixTermCellCentre(grid, col, row);
    // The move is built by hand with no button held and sent straight to the viewport, so it is
    // handled before the call returns and does not depend on where the real pointer is.
    QMouseEvent move(
        QEvent::MouseMove, at, grid->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &move);
}

TF_EditFixterm* AsFixTermEditor(QWidget* modal)
{
    // The cast yields null for any other window. A helper with a return value cannot use ASSERT,
    // so it only records the failure, and each caller has to stop on null itself.
    auto* w = qobject_cast<TF_EditFixterm*>(modal);
    EXPECT_NE(w, nullptr);
    if (w) {
        EXPECT_EQ(w->objectName(), QStringLiteral("TF_EditFixterm"));
    }
    return w;
}

} // namespace

// Tour 2 on Mondays holds object 7, whose service 30 runs on fixed dates; April's string marks
// the 31st, a day April does not have.
class FixTermWindowTest : public MasterDataWindowFixture
{
protected:
    FixTermWindowTest()
        : MasterDataWindowFixture({14}, QStringLiteral("fixterm"))
    {
    }

    void SetUp() override
    {
        MasterDataWindowFixture::SetUp();
        addRow("Objekte.DB", {{"O_ID", 1}, {"O_Nr", 7}, {"O_Match", "HAUS"}});
        addRow("Taetig.DB", {{"T_ID", 1}, {"T_Nr", 30}, {"T_Match", "FENSTER"}});
        addRow("Touren.db", {{"TO_ID", 1}, {"TO_Nr", 2}, {"TO_Wochentag", 1}});
        // Tour, object and service are tied by their numbers 2, 7 and 30; the fixed-date row below
        // has to carry the same three, or the editor opened for them would find no row.
        addRow("TourObj.db", {{"T_TourID", 1}, {"TO_TourNr", 2}, {"TO_Objekt", 7}});
        addRow("ObjTaet.db",
            {{"TS_ID", 1}, {"TS_Objekt", 7}, {"TS_Taetigkeit", 30}, {"TS_Modus", 17}, {"TS_Func", 0}});
        // Position n of a month's string stands for day n: 30 dashes and a plus make 31 characters
        // with the mark on the 31st.
        addRow("TglFterm.DB",
            {{"TF_ID", 5}, {"TF_TourNr", 2}, {"TF_ObjNr", 7}, {"TF_TaetigNr", 30},
                {"TF_Termine04", QString(30, QLatin1Char('-')) + QLatin1Char('+')}});
        // Rolled up to last month: the strings describe the editor's twelve months.
        setCompany({{"F_FixtermUpdateMonth", FixDateMonthIndex(QDate::currentDate()) - 1}});
        RegisterDatesHooks();
    }

    void TearDown() override
    {
        // The tour window outlives the test body that created it, so it is deleted here, before
        // the base fixture takes down what the window was built on. In tests without it the
        // pointer is null and delete does nothing.
        delete F_Tour.data();
        MasterDataWindowFixture::TearDown();
    }

    static QString stored(int month)
    {
        // A table object of its own reads what was really stored, independent of the editor's
        // state. A missing row answers with a text no month string can equal, so it cannot be
        // mistaken for an empty month.
        Table t(MandantDataPath, QStringLiteral("TglFterm.DB"));
        t.open();
        if (!t.locate(QStringLiteral("TF_ID"), 5))
            return QStringLiteral("<keine Zeile>");
        // The month is padded to two digits to match the field names: 4 becomes TF_Termine04.
        return t.fieldByName(QStringLiteral("TF_Termine%1").arg(month, 2, 10, QLatin1Char('0')))->asString();
    }

    static int storedRows()
    {
        Table t(MandantDataPath, QStringLiteral("TglFterm.DB"));
        t.open();
        return t.recordCount();
    }

    // The first Monday of the month in the editor's twelve months.
    static int firstMonday(int month)
    {
        // The search ends after six steps at the latest, so the result lies between 1 and 7 and
        // serves directly as a grid column.
        QDate d = FixTermDayOf(month, 1);
        while (d.dayOfWeek() != 1)
            d = d.addDays(1);
        return d.day();
    }
};

// Covers the whole way from the service grid through its popup menu to the stored row, then the
// shorter way by double click. The row exists beforehand, so saving must change it and not add a
// second one.
TEST_F(FixTermWindowTest, TheTourWindowOpensTheEditorOnTheCurrentServiceAndSavingStoresTheStrings)
{
    CreateTourForm();
    F_Tour->show();
    F_Tour->FormActivate();
    // Moving to tour 2 is what fills the list of services; the check after it makes sure there is
    // a current service for the menu to act on.
    ASSERT_TRUE(dm().TabTour->locate(QStringLiteral("TO_Nr"), 2));
    ASSERT_FALSE(dm().TabTourTaetig->isEmpty());
    DbGrid* services = F_Tour->GridTourTaetig;
    const int serviceRow = services->currentIndex().row();
    RightClickCell(services, serviceRow, services->currentIndex().column());
    ASSERT_EQ(OpenPopupMenu(), F_Tour->PopupTaetig);
    ASSERT_TRUE(F_Tour->Fixtermine1->isEnabled());

    const int april = FixTermRowOf(4);
    const int mayMonday = firstMonday(5);
    // The script must stand before the menu item is chosen: the editor runs modally, so the choice
    // returns only once a step has closed the window. That remaining() is 0 afterwards proves the
    // step was run.
    ModalScript script({[&](QWidget* modal) {
        TF_EditFixterm* w = AsFixTermEditor(modal);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(),
            QStringLiteral("Feste Ausführungstermine festlegen für   Tour: 2  Objekt: 7  Tätigkeit: 30  (%1)")
                .arg(WeekdayName(1)));
        MonthGrid* grid = FindChildNamed<MonthGrid>(w, "GridFixterm");
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->cellText(0, 1), MonthName(QDate::currentDate().month()));
        EXPECT_EQ(grid->cellText(30, april), QStringLiteral("*")) << "the 31st is shown on the 30th";
        EXPECT_EQ(grid->cellText(31, april), QStringLiteral(" "));
        ClickFixTermCell(grid, mayMonday, FixTermRowOf(5));
        EXPECT_EQ(grid->cellText(mayMonday, FixTermRowOf(5)), QStringLiteral("*"));
        ClickFixTermCell(grid, 31, april); // April has no 31st: it stays blank
        EXPECT_EQ(grid->cellText(31, april), QStringLiteral(" "));
        w->btnSpeichern->click();
    }});
    ChooseMenuItem(F_Tour->PopupTaetig, F_Tour->Fixtermine1->text());
    EXPECT_EQ(script.remaining(), 0);
    EXPECT_EQ(boxes->count(), 0) << boxes->texts().join(u'|').toStdString();

    // The mark moved from position 31 to 30 when the row was loaded, and saving keeps it there: 29
    // dashes, the plus, and a dash for the day April lacks.
    EXPECT_EQ(stored(4), QString(29, QLatin1Char('-')) + QStringLiteral("+-"));
    QString may(31, QLatin1Char('-'));
    // Strings count from 0 and days from 1, so a first Monday on the 3rd is the character at index
    // 2.
    may[mayMonday - 1] = QLatin1Char('+');
    EXPECT_EQ(stored(5), may);
    // January had no string at all before; saving writes a full one of 31 dashes even for a month
    // without marks.
    EXPECT_EQ(stored(1), QString(31, QLatin1Char('-')));
    EXPECT_EQ(storedRows(), 1);

    // A double click on the service opens the same editor.
    ModalScript again({[](QWidget* modal) {
        TF_EditFixterm* w = AsFixTermEditor(modal);
        ASSERT_NE(w, nullptr);
        w->btnAbbrechen->click();
    }});
    DoubleClickCell(services, serviceRow, services->currentIndex().column());
    EXPECT_EQ(again.remaining(), 0);
}

// The return value of the hook tells the two endings apart: false after cancelling, true after
// saving. Stored strings and row count are checked as well, since the value alone would not show
// an unwanted write.
TEST_F(FixTermWindowTest, CancellingStoresNothingAndSavingWithoutRowAppendsOne)
{
    // Cancel after a click: the row keeps its strings.
    {
        ModalScript script({[](QWidget* modal) {
            TF_EditFixterm* w = AsFixTermEditor(modal);
            ASSERT_NE(w, nullptr);
            // The 30th carries the mark taken over from the 31st, so this click removes it and the
            // cell falls back to its weekday's short name.
            ClickFixTermCell(w->Grid, 30, FixTermRowOf(4));
            EXPECT_EQ(
                w->Grid->cellText(30, FixTermRowOf(4)), WeekdayShortName(FixTermDayOf(4, 30).dayOfWeek()))
                << "unmarked";
            w->btnAbbrechen->click();
        }});
        EXPECT_FALSE(AppHooks().planning.EditFixTermine(2, 7, 30, 1));
        EXPECT_EQ(script.remaining(), 0);
    }
    // The plus is still at position 31, so neither the click nor the shift made while loading
    // reached the table. May is still empty and not filled with dashes.
    EXPECT_EQ(stored(4), QString(30, QLatin1Char('-')) + QLatin1Char('+'));
    EXPECT_TRUE(stored(5).isEmpty());

    // Another service without row: an empty editor, saving appends its row.
    {
        ModalScript script({[](QWidget* modal) {
            TF_EditFixterm* w = AsFixTermEditor(modal);
            ASSERT_NE(w, nullptr);
            for (int row = 1; row <= 12; ++row)
                for (int col = 1; col <= 31; ++col)
                    ASSERT_NE(w->Grid->cellText(col, row), QStringLiteral("*"));
            w->btnSpeichern->click();
        }});
        // No row exists for service 31, which differs from the stored one in the last number only;
        // the editor must not show the marks of service 30.
        EXPECT_TRUE(AppHooks().planning.EditFixTermine(2, 7, 31, 1));
        EXPECT_EQ(script.remaining(), 0);
    }
    EXPECT_EQ(storedRows(), 2);
}

// Here the window is built directly and not run modally, so the test calls FormActivate itself and
// can look at the labels between two mouse moves.
TEST_F(FixTermWindowTest, HoveringNamesTheDayAndItsHoliday)
{
    const int year = QDate::currentDate().year();
    // December is never before the current month, so its row belongs to the current year on
    // whatever day the test runs, and the expected dates can use that year.
    const int december = FixTermRowOf(12);
    TF_EditFixterm w(2, 7, 30, 1, QDate::currentDate());
    w.FormActivate();
    w.show();
    // The labels start on the first of January of the start year.
    EXPECT_EQ(w.lbDatum->text(), QStringLiteral("01.01.%1").arg(year));
    EXPECT_EQ(w.lbFeiertag->text(), HolidayName(year, 1, 1));

    HoverFixTermCell(w.Grid, 25, december);
    EXPECT_EQ(w.lbDatum->text(), QStringLiteral("25.12.%1").arg(year));
    EXPECT_EQ(w.lbWochentag->text(), WeekdayName(QDate(year, 12, 25).dayOfWeek()));
    EXPECT_EQ(w.lbFeiertag->text(), HolidayName(year, 12, 25));
    // The comparison before it would also pass if both names were empty; this one makes sure that
    // a holiday is really named.
    EXPECT_FALSE(w.lbFeiertag->text().isEmpty());
    HoverFixTermCell(w.Grid, 27, december);
    EXPECT_EQ(w.lbDatum->text(), QStringLiteral("27.12.%1").arg(year));
    // The 27th has no holiday name, so the one shown for the 25th must be cleared and not left
    // standing.
    EXPECT_EQ(w.lbFeiertag->text(), QString());
    // A header or a day the month does not have leaves the labels as they are.
    HoverFixTermCell(w.Grid, 0, december);
    HoverFixTermCell(w.Grid, 31, FixTermRowOf(4));
    EXPECT_EQ(w.lbDatum->text(), QStringLiteral("27.12.%1").arg(year));
}

TEST_F(FixTermWindowTest, DaysAreColouredByMarkWeekendAndTourWeekday)
{
    // A Wednesday tour in a fixed month: November 2027 begins on a Monday.
    addRow("TglFterm.DB",
        {{"TF_ID", 6}, {"TF_TourNr", 3}, {"TF_ObjNr", 7}, {"TF_TaetigNr", 30},
            {"TF_Termine11", QStringLiteral("+-+")}});
    // The last argument sets the first month shown, so November 2027 is row 1 and the expected
    // weekdays do not depend on the day of the run. The string "+-+" marks the 1st and the 3rd;
    // days beyond its end count as unmarked.
    TF_EditFixterm w(3, 7, 30, 3, QDate(2027, 11, 10));
    w.FormActivate();
    struct Case {
        int col;
        int row;
        QColor background;
        QColor foreground;
        int pointSize;
    };
    // The colour of a day that does not exist comes from the application's palette, so it is read
    // there and not written down as a fixed value.
    const QColor face = QApplication::palette().color(QPalette::Button);
    // A mark decides background and size, the weekday the text colour: the tour's own day is blue
    // with or without a mark, while a marked Monday is red and an unmarked Tuesday dark green.
    const Case cases[] = {
        {1, 1, Qt::yellow, Qt::red, 14}, // marked Monday
        {3, 1, Qt::yellow, Qt::blue, 14}, // marked Wednesday, the tour's day
        {2, 1, Qt::white, Qt::darkGreen, 8}, // Tuesday
        {10, 1, Qt::white, Qt::blue, 8}, // Wednesday
        {6, 1, Qt::white, Qt::red, 8}, // Saturday
        {31, 1, face, Qt::black, 8}, // November has no 31st
    };
    for (const Case& c : cases) {
        MonthGridCellStyle style;
        // The grid is asked for the style it would draw with, so nothing has to be painted or
        // shown.
        w.Grid->cellStyle(c.col, c.row, style);
        EXPECT_EQ(style.background, c.background) << c.col;
        EXPECT_EQ(style.foreground, c.foreground) << c.col;
        EXPECT_EQ(style.pointSize, c.pointSize) << c.col;
    }
}

TEST_F(FixTermWindowTest, WithoutTheChangeRightOfToursNothingCanBeSaved)
{
    // The right is lowered before the window is built, as the button's state is checked right
    // after activation. Index 14 is the one handed to the base fixture in the constructor.
    CurrentUser.rights[14] = RightView;
    TF_EditFixterm w(2, 7, 30, 1, QDate::currentDate());
    w.FormActivate();
    EXPECT_FALSE(w.btnSpeichern->isEnabled());
    // The handler is called past the disabled button, so it has to refuse by itself: saved() stays
    // false and the row keeps its old string.
    w.SpeichernClick();
    EXPECT_FALSE(w.saved());
    EXPECT_EQ(stored(4), QString(30, QLatin1Char('-')) + QLatin1Char('+'));
}
