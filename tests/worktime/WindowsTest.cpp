/*
 * Drives the working-time windows through menu actions, buttons, mouse events and table edits,
 * then reads back widgets, tables and the recorded message boxes. A modal window blocks the call
 * that opens it, so a ModalScript with one step per expected window is set up before that call,
 * and answers to message boxes are queued beforehand too. Rights are changed in the global
 * CurrentUser. A form's tables are opened with openTables or openTable before a test works on
 * them.
 */
#include "WorkTimeFixture.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/Session.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/source/DataSource.h"
#include "shell/main/MainMenuTree.h"
#include "shell/main/MenuRegistry.h"
#include "shell/main/Tulomain.h"
#include "support/ControlRoads.h"
#include "support/ModalScript.h"
#include "support/WidgetFind.h"
#include "worktime/WorkTimeMenu.h"
#include "worktime/archive/ZeiterfView.h"
#include "worktime/entry/Zeiterf.h"
#include "worktime/entry/ZeiterfAppend.h"
#include "worktime/kinds/ZeitartEdit.h"
#include "worktime/overview/ZeiterfOverviewWindow.h"

#include <QAction>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

// The working-time windows on the offscreen platform.

class WindowsTest : public WorkTimeFixture
{
protected:
    // The base comes first because it creates the data module and grants the rights. The registry
    // is emptied before registering, so a handler found by a test can only come from this
    // registration.
    void SetUp() override
    {
        WorkTimeFixture::SetUp();
        ClearMenuActions();
        RegisterWorkTimeMenuActions();
    }
    // The registry is global and outlives the fixture object, so the actions are removed here, in
    // the reverse order of SetUp.
    void TearDown() override
    {
        ClearMenuActions();
        WorkTimeFixture::TearDown();
    }
};

TEST_F(WindowsTest, MenuItemsOpenTheirWindows)
{
    // Zeiterfassung2Click is only checked for being registered; the next test opens its window
    // through the menu item.
    for (const char* handler : {"Zeiterfassung1Click", "Zeitarten1Click", "Zeiterfassung2Click"})
        EXPECT_TRUE(HasMenuAction(QString::fromLatin1(handler))) << handler;
    QStringList opened;
    // One step for each window, in the order of the calls below. Closing the window is what lets
    // the menu action return.
    ModalScript script({[&](QWidget* w) {
                            opened << w->objectName();
                            w->close();
                        },
        [&](QWidget* w) {
            opened << w->objectName();
            w->close();
        }});
    MenuAction(QStringLiteral("Zeiterfassung1Click"))();
    MenuAction(QStringLiteral("Zeitarten1Click"))();
    EXPECT_EQ(opened, (QStringList{"F_Zeiterf", "F_Zeitart"}));
    // Without the view right nothing opens.
    CurrentUser.rights[29] = 0;
    // Emptied so that the count below is that of the refusal alone.
    boxes->clear();
    MenuAction(QStringLiteral("Zeiterfassung1Click"))();
    EXPECT_EQ(boxes->count(), 1);
}

TEST_F(WindowsTest, MainMenuAndSpeedButtonOpenTheWindowsAfterTheirRightCheck)
{
    ASSERT_TRUE(CreateMainWindow(false, nullptr));
    // An ASSERT leaves the test at once; the destructor frees the global main window on that way
    // out too.
    struct FreeMain {
        ~FreeMain() { FreeMainWindow(); }
    } freeMain;
    BuildMainMenu(*F_TuloMain);
    // Gives null for an unknown name, hence the ASSERT_NE on each item before it is triggered
    // further down.
    const auto item
        = [](const char* name) { return F_TuloMain->findChild<QAction*>(QString::fromLatin1(name)); };
    auto* button = F_TuloMain->findChild<QToolButton*>(QStringLiteral("sbtnZeiterfass"));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isEnabled());
    for (const char* name : {"Zeiterfassung1", "Zeitarten1", "Zeiterfassung2"}) {
        ASSERT_NE(item(name), nullptr) << name;
        EXPECT_TRUE(item(name)->isEnabled()) << name;
    }

    QStringList opened;
    const auto closeIt = [&](QWidget* w) {
        opened << w->objectName();
        w->close();
    };
    {
        // Four steps for four openings: the speed button and Zeiterfassung1 both lead to
        // F_Zeiterf, so that name is expected twice. The block ends the script before the refusals
        // below.
        ModalScript script({closeIt, closeIt, closeIt, closeIt});
        button->click();
        item("Zeiterfassung1")->trigger();
        item("Zeitarten1")->trigger();
        item("Zeiterfassung2")->trigger();
    }
    EXPECT_EQ(opened, (QStringList{"F_Zeiterf", "F_Zeiterf", "F_Zeitart", "F_Zeiterf1"}));

    // Without the view rights every one of them stops at its notice.
    CurrentUser.rights[29] = 0;
    CurrentUser.rights[37] = 0;
    boxes->clear();
    button->click();
    for (const char* name : {"Zeiterfassung1", "Zeitarten1", "Zeiterfassung2"})
        item(name)->trigger();
    // One notice for the button and one for each of the three menu items make four equal texts.
    EXPECT_EQ(
        boxes->texts(), QStringList(4, QStringLiteral("Sie haben keine Berechtigung für diese Funktion.")));
    EXPECT_EQ(opened.size(), 4);
}

TEST_F(WindowsTest, NewRecordTakesTheDayAndTheKindsRate)
{
    TF_Zeiterf form;
    form.openTables();
    // Puts the personnel table shared with the form on employee 7, whose number and cost price the
    // new record is expected to carry.
    ASSERT_TRUE(DataModule1->TabPersonal->locate(QStringLiteral("P_Nr"), 7));
    form.setDay(QDate(2008, 3, 3));
    Table& t = *form.TabZeiterf;
    // Entering the empty day's grid starts a row; left untouched it is dropped with its id.
    t.append();
    t.cancel();
    t.append();
    // Still 1, as the cancelled append has used up no id.
    EXPECT_EQ(RowValue::Int(t, "Z_ID"), 1);
    EXPECT_EQ(RowValue::Date(t, "Z_Datum"), QDate(2008, 3, 3));
    EXPECT_EQ(RowValue::Int(t, "Z_PersNr"), 7);
    EXPECT_EQ(cents(RowValue::Float(t, "Z_EkPreis")), 4000);
    RowValue::SetInt(t, "Z_Art", 2);
    // Kind 2 raises the rate by 25 percent, 40.00 to 50.00, and takes cost type 20 from the
    // employee's P_Kostart2.
    EXPECT_EQ(cents(RowValue::Float(t, "Z_EkPreis")), 5000);
    EXPECT_EQ(RowValue::Int(t, "Z_Kostart"), 20);
    // The fixture has objects 1 to 3 only. The refused number must not stay in the field, which
    // keeps its 0.
    EXPECT_THROW(RowValue::SetInt(t, "Z_ObjNr", 9), EDatabaseError);
    EXPECT_EQ(RowValue::Int(t, "Z_ObjNr"), 0);
    RowValue::SetFloat(t, "Z_Stunden", 10);
    t.post();
    // The number is padded to six characters, one blank before 10,00 and two before 0,00, so the
    // blanks in the expected texts count.
    EXPECT_EQ(form.EditTag->text(), QStringLiteral(" 10,00 Std"));
    // 10 hours on a day of 8: the day sum turns red, the week of 40 stays black.
    EXPECT_EQ(form.EditTag->palette().color(QPalette::Text), QColor(Qt::red));
    EXPECT_EQ(form.EditWoche->palette().color(QPalette::Text), QColor(Qt::black));
    // The panel per kind shows its hours without the padding of the day sum.
    EXPECT_EQ(form.PanelSummen->findChild<QLabel*>(QStringLiteral("lbStdUeb1"))->text(),
        QStringLiteral("10,00 Std"));
    EXPECT_EQ(form.PanelSummen->captions[1]->text(), QStringLiteral("Ü 25"));
    // Another day shows none of it.
    form.setDay(QDate(2008, 3, 4));
    EXPECT_TRUE(t.isEmpty());
    EXPECT_EQ(form.EditTag->text(), QStringLiteral("  0,00 Std"));
}

// The time grid by the mouse: a click into an empty day's grid starts its first record; a double
// click opens the picker of its column, and the choice goes into the record.
TEST_F(WindowsTest, TimeGridStartsARecordOnAClickAndPicksOnADoubleClick)
{
    TF_Zeiterf form;
    form.openTables();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_TRUE(DataModule1->TabPersonal->locate(QStringLiteral("P_Nr"), 7));
    form.setDay(QDate(2008, 3, 3));
    Table& t = *form.TabZeiterf;
    ASSERT_TRUE(t.isEmpty());
    // Qt gives the keyboard focus only to widgets of an active window, so the form is activated
    // before the click that has to enter the grid.
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QTest::mouseClick(form.GridZeiterf->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(t.state(), dsInsert);
    RowValue::SetFloat(t, "Z_Stunden", 2);
    t.post();

    // Each case double-clicks column, picks the row whose keyField is key and expects stored in
    // field. ObjektMatch shows that the clicked column and the written field can differ: picking
    // object 3 there changes Z_ObjNr from the 2 of the first case to 3.
    const struct {
        const char* column;
        const char* keyField; // of the picker's table
        int key;
        const char* field; // of the record
        int stored;
    } cases[] = {{"Z_ObjNr", "O_Nr", 2, "Z_ObjNr", 2}, {"ObjektMatch", "O_Nr", 3, "Z_ObjNr", 3},
        {"Z_Kostart", "A_Nr", 10, "Z_Kostart", 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        // ASSERT_TRUE leaves only this step, not the test; the checks after the double click still
        // run.
        ModalScript pick({[&c](QWidget* dlg) {
            Table* list = FindChildNamed<DataSource>(dlg, "DsSelect")->dataSet();
            ASSERT_TRUE(list->locate(QString::fromLatin1(c.keyField), c.key));
            FindChildNamed<QPushButton>(dlg, "btnOK")->click();
        }});
        DoubleClickField(form.GridZeiterf, QString::fromLatin1(c.column));
        EXPECT_EQ(pick.remaining(), 0);
        EXPECT_EQ(RowValue::Int(t, c.field), c.stored);
        // Ends the edit the pick began, so the next case starts from a stored record. After the
        // last case it also makes dsBrowse below mean that Z_Stunden started no edit.
        t.post();
    }
    // Columns without a picker open nothing.
    DoubleClickField(form.GridZeiterf, QStringLiteral("Z_Stunden"));
    EXPECT_EQ(t.state(), dsBrowse);
}

TEST_F(WindowsTest, DeletingAsksAndTakesTheCostBookingBack)
{
    TF_Zeiterf form;
    form.openTables();
    ASSERT_TRUE(DataModule1->TabPersonal->locate(QStringLiteral("P_Nr"), 7));
    form.setDay(QDate(2008, 3, 3));
    Table& t = *form.TabZeiterf;
    t.append();
    RowValue::SetFloat(t, "Z_Stunden", 2);
    t.post();
    // The fixture turns on KostenAusZeiterf, so posting the record has booked one cost row.
    ASSERT_EQ(rowCount(QStringLiteral("Kosten.db")), 1);
    boxes->enqueue(MessageAnswer::No);
    form.deleteCurrent(false);
    EXPECT_EQ(boxes->last().text, QStringLiteral("Möchten Sie den Datensatz löschen?"));
    EXPECT_EQ(t.recordCount(), 1);
    boxes->enqueue(MessageAnswer::Yes);
    form.deleteCurrent(false);
    EXPECT_TRUE(t.isEmpty());
    EXPECT_EQ(rowCount(QStringLiteral("Kosten.db")), 0);
    // The month's row stays with its hours taken back to 0. A missing row would give NaN, which
    // equals nothing, and fail here.
    EXPECT_EQ(monthValue(7, 2008, 3, "ZS_StdGesamt"), 0.0);
}

TEST_F(WindowsTest, WithoutTheChangeRightTheTableIsReadOnly)
{
    CurrentUser.rights[29] = 1; // view only
    CurrentUser.rights[30] = 0;
    TF_Zeiterf form;
    form.openTables();
    // isHidden tells whether the button itself was hidden; isVisible would be false for every
    // button of a form that is not shown.
    EXPECT_TRUE(form.BitBtn1->isHidden());
    EXPECT_TRUE(form.btnObjekte->isHidden());
    EXPECT_TRUE(form.TabZeiterf->isReadOnly());
}

TEST_F(WindowsTest, FileImportsNeedTheCreateAndTheChangeRight)
{
    // The first line holds year and month, the second starts with the day. 200 is the amount for
    // all 8 hours, so the stored rate is 200 / 8 = 25.00.
    writeFile(MandantImexPath + QStringLiteral("Zeiterf.dat"), "2008/3\r\n14;7;1;1;8;200;Fenster\r\n");
    TF_Zeiterf form;
    form.openTables();
    // Each case lacks one of the two rights needed. They are changed after openTables, so the
    // notices show that the click itself checks them.
    const struct {
        quint8 rights;
        const char* notice;
    } cases[] = {
        {RightView | RightChange, "Sie haben keine Berechtigung zum Neuanlegen von Datensätzen."},
        {RightView | RightCreate, "Sie haben keine Berechtigung für diese Funktion."},
    };
    for (const auto& c : cases) {
        CurrentUser.rights[29] = c.rights;
        for (QPushButton* button : {form.sbtnImport, form.SpeedButton3}) {
            boxes->clear();
            button->click();
            EXPECT_EQ(boxes->texts(), QStringList{QString::fromUtf8(c.notice)})
                << button->objectName().toStdString();
        }
    }
    // None of the four refused clicks, two buttons in two cases, may have stored a record.
    EXPECT_TRUE(records().isEmpty());

    CurrentUser.rights[29] = RightView | RightChange | RightCreate;
    boxes->enqueue(MessageAnswer::No); // keep existing records
    form.sbtnImport->click();
    EXPECT_EQ(records(), QStringList{"14.03.2008 7 1 1 8.00 25.00 0"});
}

TEST_F(WindowsTest, MovingToTheArchiveNeedsTheDeleteRight)
{
    CurrentUser.rights[29] = RightView | RightChange | RightCreate;
    TF_Zeiterf form;
    form.openTables();
    EXPECT_FALSE(form.sbtnAuslag->isEnabled());
    boxes->clear();
    // A click on a disabled button does nothing, so the handler is called directly to reach its
    // own check of the right.
    form.sbtnAuslagClick();
    ASSERT_EQ(boxes->count(), 1);
    EXPECT_NE(boxes->last().text.indexOf(QStringLiteral("Berechtigung")), -1);
    CurrentUser.rights[29] = RightView | RightDelete;
    // The button's state is set from the rights in openTables, so a changed right shows only after
    // calling it again.
    form.openTables();
    EXPECT_TRUE(form.sbtnAuslag->isEnabled());
}

TEST_F(WindowsTest, TimeKindsCanNeitherBeAddedNorDeleted)
{
    TF_Zeitart form;
    form.openTable();
    Table& t = *form.TabZeitart;
    t.first();
    // Called on the table itself, so the refusal does not depend on a button or the grid. EAbort
    // stops the operation once the message is shown.
    EXPECT_THROW(t.append(), EAbort);
    EXPECT_EQ(
        boxes->last().text, QStringLiteral("Sie können der Tabelle keine neuen Datensätze hinzufügen!"));
    EXPECT_THROW(t.deleteRecord(), EAbort);
    EXPECT_EQ(boxes->last().text, QStringLiteral("Sie können keine Datensäte aus der Tabelle löschen!"));
    EXPECT_EQ(t.recordCount(), 8);
}

// A double click on a kind's cost type opens the cost-type picker; the choice is the kind's.
TEST_F(WindowsTest, TimeKindsCostTypeIsPickedByADoubleClick)
{
    TF_Zeitart form;
    form.openTable();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    Table& t = *form.TabZeitart;
    t.first();
    ModalScript pick({[](QWidget* dlg) {
        Table* list = FindChildNamed<DataSource>(dlg, "DsSelect")->dataSet();
        ASSERT_TRUE(list->locate(QStringLiteral("A_Nr"), 20));
        FindChildNamed<QPushButton>(dlg, "btnOK")->click();
    }});
    DoubleClickField(form.DBGrid1, QStringLiteral("ZA_Kostart"));
    EXPECT_EQ(pick.remaining(), 0);
    // The pick can leave the row in edit state; it is then posted so that the check below reads a
    // stored value.
    if (t.state() != dsBrowse)
        t.post();
    t.first();
    EXPECT_EQ(RowValue::Int(t, "ZA_Kostart"), 20);
}

TEST_F(WindowsTest, OverviewStepsMonthsAndShowsTheSelectedTotals)
{
    auto c = cursor();
    ZeitRecord r;
    r.date = QDate(2006, 1, 10);
    r.personalNr = 7;
    r.objektNr = 2;
    r.hours = 3;
    r.rate = 40;
    AppendZeitRecord(c->table, r);
    TF_ZeiterfOverview form(ZeitOverviewEntity::Objekte, false);
    form.openTables();
    // One step on from December 2005 has to carry into the year and give January 2006, the month
    // of the record above.
    form.setYearMonth(2005, 12);
    form.stepMonth(1);
    EXPECT_EQ(form.year(), 2006);
    EXPECT_EQ(form.month(), 1);
    // The totals belong to the current row of TabMaster, so the object is located before
    // showTotals.
    ASSERT_TRUE(form.TabMaster->locate(QStringLiteral("O_Nr"), 2));
    form.showTotals();
    EXPECT_EQ(form.TabZeiterf->recordCount(), 1);
    // The record sets no kind; its 3 hours count in the panel's first field.
    EXPECT_EQ(form.PanelSummen->hours[0]->text(), QStringLiteral("3,00 Std"));
}

TEST_F(WindowsTest, ArchiveViewNeedsArchivedWorkingTime)
{
    // The table is removed, not just emptied. The view then answers with a notice instead of a
    // window, so no ModalScript is needed.
    Session::instance().database(QStringLiteral("AblageDB"))->dropTable(QStringLiteral("Zeiterf.DB"));
    ShowZeiterfView();
    EXPECT_EQ(
        boxes->last().text, QStringLiteral("Es sind keine Arbeitszeitdaten in der Datenablage vorhanden!"));
}
