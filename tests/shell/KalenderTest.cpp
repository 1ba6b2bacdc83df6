/*
 * Drives the calendar dialog through its free functions and its widgets, and checks the date it
 * holds, the labels it shows and the value it hands back. The fixture creates the global form
 * before a test and frees it afterwards, so F_Kalender is the state that the helpers and the
 * dialog calls share. The month and year steps are also checked as plain functions, without a
 * form. Tests of the modal calls set up a ModalScript first, because PickDate and
 * PickDateForDbEdit return only when the dialog has closed, and the script presses the closing
 * button during that wait.
 */
#include "shell/dialogs/Kalender.h"

#include "core/base/Holidays.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/Session.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/window/WindowFrame.h"
#include "support/CalendarClicks.h"
#include "support/ModalScript.h"
#include "support/TempDir.h"
#include "support/TestDates.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// The name is the object name of a QPushButton at any depth below the modal widget.
void click(QWidget* modal, const char* name)
{
    QTest::mouseClick(modal->findChild<QPushButton*>(QLatin1String(name)), Qt::LeftButton);
}

// Works on the global form instead of the modal widget a script receives, so F_Kalender must exist
// when it is called.
void clickMonthUp()
{
    QTest::mouseClick(F_Kalender->UpDownMonth->upButton, Qt::LeftButton);
}

// A fresh form per test keeps a date or position from leaking into the next one. TearDown also
// runs after a test that has freed the form itself, so FreeKalenderForm has to bear a second call.
class KalenderTest : public ::testing::Test
{
protected:
    void SetUp() override { CreateKalenderForm(); }
    void TearDown() override { FreeKalenderForm(); }
};

} // namespace

TEST(KalenderSteps, MonthAndYearStepsKeepTheDayWhereTheyCan)
{
    // A row sets either months or years; a month count other than zero wins, and years is then
    // ignored.
    struct Case {
        QDate from;
        int months;
        int years;
        QDate expected;
    };
    // A day the target month lacks is cut to its last day: 31 January plus one month is 29
    // February in 2024, but 28 February in 2023. December rolls over into the next year. A year
    // step from 29 February lands on the 28th even when the target is a leap year, as with 2020.
    const Case cases[] = {
        {QDate(2024, 1, 31), 1, 0, QDate(2024, 2, 29)},
        {QDate(2023, 1, 31), 1, 0, QDate(2023, 2, 28)},
        {QDate(2024, 3, 31), -1, 0, QDate(2024, 2, 29)},
        {QDate(2024, 12, 15), 1, 0, QDate(2025, 1, 15)},
        {QDate(2024, 2, 29), 0, 1, QDate(2025, 2, 28)},
        {QDate(2024, 2, 29), 0, -4, QDate(2020, 2, 28)},
        {QDate(2023, 3, 1), 0, 1, QDate(2024, 3, 1)},
    };
    for (const Case& c : cases) {
        const QDate got = c.months != 0 ? StepMonth(c.from, c.months) : StepYear(c.from, c.years);
        // The start date is printed because the rows carry no name of their own.
        EXPECT_EQ(got, c.expected) << c.from.toString(Qt::ISODate).toStdString();
    }
}

TEST_F(KalenderTest, LabelsUpDownsKeysAndHolidays)
{
    TF_Kalender& k = *F_Kalender;
    // The 31st forces the first month step to shorten the day.
    k.SetDate(DateOf(2024, 1, 31));
    EXPECT_EQ(k.lbMonth->text(), QStringLiteral("Januar"));
    EXPECT_EQ(k.lbYear->text(), QStringLiteral("2024"));
    EXPECT_EQ(k.UpDownMonth->position(), 5000);

    // Steps build on the shortened date and do not return to the 31st: 29 February 2024, one year
    // up 28 February 2025, two years down 28 February 2023.
    k.UpDownMonth->upButton->click();
    EXPECT_EQ(k.GetDate(), DateOf(2024, 2, 29));
    EXPECT_EQ(k.lbMonth->text(), QStringLiteral("Februar"));
    k.UpDownYear->upButton->click();
    EXPECT_EQ(k.GetDate(), DateOf(2025, 2, 28));
    k.UpDownYear->downButton->click();
    k.UpDownYear->downButton->click();
    EXPECT_EQ(k.GetDate(), DateOf(2023, 2, 28));
    EXPECT_EQ(k.lbYear->text(), QStringLiteral("2023"));

    // Alt+keys step month and year before the grid sees them; plain keys reach the grid.
    QWidget* view = k.Calendar->findChild<QAbstractItemView*>();
    ASSERT_NE(view, nullptr);
    // sendEvent delivers the key press synchronously and straight to the grid's view, so the new
    // date can be read on the next line and no keyboard focus is needed.
    auto key = [&](int code, Qt::KeyboardModifiers mods) {
        QKeyEvent press(QEvent::KeyPress, code, mods);
        QApplication::sendEvent(view, &press);
    };
    // With Alt, Page Down and Page Up move a year forward and back, while Up moves a month forward
    // and Down a month back. The date runs from 28 February 2023 to 28 February 2024, 28 March, 28
    // January after two steps down, and finally 28 January 2023.
    key(Qt::Key_PageDown, Qt::AltModifier);
    EXPECT_EQ(k.GetDate(), DateOf(2024, 2, 28));
    key(Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(k.GetDate(), DateOf(2024, 3, 28));
    key(Qt::Key_Down, Qt::AltModifier);
    key(Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(k.GetDate(), DateOf(2024, 1, 28));
    key(Qt::Key_PageUp, Qt::AltModifier);
    EXPECT_EQ(k.GetDate(), DateOf(2023, 1, 28));
    EXPECT_EQ(k.lbYear->text(), QStringLiteral("2023"));
    key(Qt::Key_Right, Qt::NoModifier);
    EXPECT_EQ(k.GetDate(), DateOf(2023, 1, 29));

    k.SetDate(DateOf(2024, 12, 25));
    // Needed beside the next comparison, which two empty strings would also pass.
    EXPECT_FALSE(k.lbFeiertag->text().isEmpty());
    EXPECT_EQ(k.lbFeiertag->text(), HolidayName(2024, 12, 25));
    // Changes the selection in the widget itself instead of calling SetDate, so the label and
    // GetDate have to follow the widget.
    k.Calendar->setSelectedDate(QDate(2024, 12, 27));
    EXPECT_TRUE(k.lbFeiertag->text().isEmpty());
    EXPECT_EQ(k.GetDate(), DateOf(2024, 12, 27));

    // The empty date value shows 30 December 1899; the year is padded to four places.
    k.SetDate(NoDate);
    EXPECT_EQ(k.Calendar->selectedDate(), QDate(1899, 12, 30));
    k.SetDate(DateOf(999, 5, 1));
    EXPECT_EQ(k.lbYear->text(), QStringLiteral(" 999"));
}

// It is the window frame that gets placed, so the check reads the frame's corner and not that of
// the client area.
TEST_F(KalenderTest, SetPosTakesNegativeValuesAsZero)
{
    F_Kalender->SetPos(-40, -5);
    EXPECT_EQ(WindowFrame::frameTopLeft(*F_Kalender), QPoint(0, 0));
    F_Kalender->SetPos(120, 80);
    EXPECT_EQ(WindowFrame::frameTopLeft(*F_Kalender), QPoint(120, 80));
}

// BitBtn3 takes the current moment, BitBtn1 accepts and BitBtn2 cancels. A TDateTime holds the day
// in its whole part and the time in its fraction, so a value equal to its own floor carries no
// time of day.
TEST_F(KalenderTest, PickDateTodayKeepsTheTimeOfDayUntilTheDayChanges)
{
    TDateTime date = DateOf(2020, 6, 1);
    ModalScript script{[](QWidget* modal) {
        EXPECT_EQ(modal, F_Kalender);
        click(modal, "BitBtn3");
        click(modal, "BitBtn1");
    }};
    // The clock is read before and after the dialog, and the picked value must lie between the two
    // readings. One second of slack on either side leaves room for rounding in the conversion.
    const QDateTime before = QDateTime::currentDateTime();
    ASSERT_TRUE(PickDate(date, 10, 20));
    const TDateTime low = DateValueFromDateTime(before.addSecs(-1));
    const TDateTime high = DateValueFromDateTime(QDateTime::currentDateTime().addSecs(1));
    EXPECT_GE(date, low);
    EXPECT_LE(date, high);

    // Moving on to another month makes the date whole again.
    ModalScript again{[](QWidget* modal) {
        click(modal, "BitBtn3");
        EXPECT_NE(F_Kalender->GetDate(), std::floor(F_Kalender->GetDate()));
        clickMonthUp();
        EXPECT_EQ(F_Kalender->GetDate(), std::floor(F_Kalender->GetDate()));
        click(modal, "BitBtn2");
    }};
    // Cancelling returns false although the date in the dialog had been changed.
    EXPECT_FALSE(PickDate(date, 10, 20));
}

TEST_F(KalenderTest, PickDateCancelAndDoubleClick)
{
    TDateTime date = DateOf(2024, 5, 10);
    {
        ModalScript script{[](QWidget* modal) {
            clickMonthUp();
            click(modal, "BitBtn2");
        }};
        // The month was moved to June inside the dialog, yet the caller's variable must still hold
        // 10 May.
        EXPECT_FALSE(PickDate(date, 0, 0));
        EXPECT_EQ(date, DateOf(2024, 5, 10));
    }
    {
        // A double click selects the day, then takes it as OK does.
        ModalScript script{
            [](QWidget*) { DoubleClickCalendarDay(F_Kalender->Calendar, QDate(2024, 5, 17)); }};
        EXPECT_TRUE(PickDate(date, 0, 0));
        EXPECT_EQ(date, DateOf(2024, 5, 17));
    }
    // Without a form there is no dialog to run: PickDate returns false and leaves the date from
    // the double click untouched.
    FreeKalenderForm();
    EXPECT_EQ(F_Kalender, nullptr);
    EXPECT_FALSE(PickDate(date, 0, 0));
    EXPECT_EQ(date, DateOf(2024, 5, 17));
}

TEST_F(KalenderTest, PickDateForDbEditWritesTheFieldOnlyOnOk)
{
    ScopedMessageScript boxes;
    TempDir dir;
    {
        // The inner block ends the life of the window, data source, table and database pointer
        // before closeAll runs and before the temporary folder goes.
        std::shared_ptr<Database> db = Session::instance().database(dir.path());
        TTableDef def;
        def.name = "Termin.DB";
        def.fields = {{"T_ID", ftInteger, 0}, {"T_Datum", ftDate, 0}};
        def.indexes = {{"", "T_ID", ixPrimary | ixUnique}};
        db->createTable(def);
        Table table(dir.path(), "Termin.DB");
        table.open();
        // The invalid QVariant leaves the date field null, which is the state the first dialog
        // call has to cope with.
        table.appendRecord({1, QVariant()});
        DataSource source(&table);
        QWidget window;
        auto* edit = new DbEdit(&window);
        edit->setDataSource(&source);
        edit->setDataField("T_Datum");
        // Keeps the edit far enough from the left edge that the zero limit in the position check
        // does not take effect: an edit at x 300 puts the dialog at x 180.
        window.move(300, 200);
        window.show();

        // An empty field opens on the empty date value; cancel leaves the record alone.
        QDate shown;
        {
            ModalScript script{[&](QWidget* modal) {
                shown = F_Kalender->Calendar->selectedDate();
                click(modal, "BitBtn2");
            }};
            EXPECT_FALSE(PickDateForDbEdit(edit));
        }
        EXPECT_EQ(shown, QDate(1899, 12, 30));
        // Still browsing means that cancel has not even started an edit.
        EXPECT_EQ(table.state(), dsBrowse);
        const QPoint corner = edit->mapToGlobal(QPoint(0, 0));
        EXPECT_EQ(F_Kalender->pos(), QPoint(std::max(0, corner.x() - 120), corner.y() + 22));

        {
            ModalScript script{[&](QWidget* modal) {
                F_Kalender->SetDate(DateOf(2024, 3, 15));
                click(modal, "BitBtn1");
            }};
            EXPECT_TRUE(PickDateForDbEdit(edit));
        }
        // OK sets the field and leaves the table in edit state; posting is up to the caller, as
        // done below.
        EXPECT_EQ(table.state(), dsEdit);
        EXPECT_EQ(table.fieldByName("T_Datum")->asDate(), QDate(2024, 3, 15));
        table.post();
    }
    Session::instance().closeAll();
}
