// The day-list window: the date field, the activity keys and menus, moving and transferring
// activities with their special functions and appointments, moving objects, adding rows by hand
// and the deletes that cascade.
#include "PickerStep.h"
#include "TaglistFixture.h"
#include "core/base/PackedDate.h"
#include "core/data/Datamod1.h"
#include "masterdata/objects/SelectTour.h"
#include "planning/daylist/Taglist.h"
#include "planning/daylist/TaglistAdd.h"
#include "planning/daylist/TaglistMenu.h"
#include "planning/daylist/TaglistRules.h"
#include "platform/ui/controls/DbNavigator.h"
#include "platform/ui/grid/DbGrid.h"
#include "shell/dialogs/Kalender.h"
#include "shell/dialogs/SelDaterange.h"
#include "shell/main/MenuRegistry.h"
#include "support/CalendarClicks.h"
#include "support/MenuRoads.h"
#include "support/ModalScript.h"
#include "support/MouseRoads.h"
#include "support/WidgetFind.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace
{

// Gives each test its own day-list window over the base fixture's data, starting on today. The
// helpers find grids by name, open context menus and make one activity current, so the tests can
// drive the window and then check the stored rows.
class TaglistWindow : public TaglistFixture
{
protected:
    void SetUp() override
    {
        // The base set-up runs first because the window is built on what it prepares.
        // SetCurrentDate then gives every test the same starting day.
        TaglistFixture::SetUp();
        window = std::make_unique<TF_Taglist>();
        window->SetCurrentDate(today);
    }

    void TearDown() override
    {
        // The window is destroyed before the base tear-down, while the things it was built on
        // still exist. After a test that has already reset the pointer, this does nothing.
        window.reset();
        TaglistFixture::TearDown();
    }

    DbGrid* grid(const char* name) { return FindChildNamed<DbGrid>(window.get(), name); }

    // A right click on the grid's current row and the item chosen from the menu it opens.
    void chooseFromMenuOf(const char* gridName, const QStringList& path)
    {
        // Several tests never show the window, so it is shown and activated here on first need. A
        // failing ASSERT_TRUE leaves only this helper; the calling test carries on after it.
        if (!window->isVisible()) {
            window->show();
            QApplication::setActiveWindow(window.get());
            ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        }
        // The click goes to the grid's current row, so the row selected beforehand is the one the
        // menu acts on. The column is whichever lies at x = 20.
        DbGrid* g = grid(gridName);
        EXPECT_TRUE(RightClickCellAndChoose(g, g->currentIndex().row(), g->columnAt(20), path))
            << "no menu opened on " << gridName;
    }

    // Shows the date and makes the activity current.
    void selectActivity(const QDate& date, int objektNr, int toTId)
    {
        // Works down from the day to the object and then the activity. If the object is not found,
        // the function returns before the activity table is searched.
        window->SetCurrentDate(date);
        TDataModule1& dm = *DataModule1;
        ASSERT_TRUE(dm.TabTglObjekt->locate(QStringLiteral("A_ObjektNr"), objektNr));
        ASSERT_TRUE(dm.TabTglTaetig->locate(QStringLiteral("A_TOTID"), toTId));
    }

    std::unique_ptr<TF_Taglist> window;
};

// Picks the tour in the open tour picker.
ModalScript::Step PickTour(int tourNr)
{
    // The tour number is captured by value because the step runs later, once the picker is open.
    // It moves the shared lookup table to the tour and then confirms; a failed ASSERT returns
    // before the OK click.
    return [tourNr](QWidget* modal) {
        auto* picker = qobject_cast<TF_SelTour*>(modal);
        ASSERT_NE(picker, nullptr);
        ASSERT_TRUE(DataModule1->TabLUTour->locate(QStringLiteral("TO_Nr"), tourNr));
        picker->btnOKClick();
    };
}

} // namespace

TEST_F(TaglistWindow, DateFieldShowsTheTourDaysOfAValidDateAndKeepsThePreviousOnAnInvalidOne)
{
    auto* edit = FindChildNamed<QLineEdit>(window.get(), "EditDatum");
    // The rows build on each other. 31 February does not exist, so the second row expects the date
    // and the tour-day count of the first row again; the third moves to a day without any tour
    // day.
    const struct {
        QString typed;
        QDate shown;
        int tourDays;
    } cases[] = {
        {today.addDays(7).toString("dd.MM.yyyy"), today.addDays(7), 1},
        {QStringLiteral("31.02.2024"), today.addDays(7), 1},
        {today.addDays(1).toString("dd.MM.yyyy"), today.addDays(1), 0},
        {today.toString("dd.MM.yyyy"), today, 1},
    };
    // Typed over the field's digits and left with Tab, as a user does.
    window->show();
    // Keyboard focus needs an active window. Without the wait, setFocus and the later hasFocus
    // check could fail for reasons that have nothing to do with the date field.
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    for (const auto& c : cases) {
        edit->setFocus();
        // Home puts the cursor before the first digit, so typing starts at the day. The dots are
        // dropped, and 31.02.2024 goes in as the eight keys 31022024.
        QTest::keyClick(edit, Qt::Key_Home);
        QTest::keyClicks(edit, QString(c.typed).remove(QLatin1Char('.')));
        QTest::keyClick(edit, Qt::Key_Tab);
        EXPECT_FALSE(edit->hasFocus()) << "the field was left";
        EXPECT_EQ(window->currentDate(), c.shown) << c.typed.toStdString();
        EXPECT_EQ(edit->text(), c.shown.toString("dd.MM.yyyy")) << c.typed.toStdString();
        EXPECT_EQ(DataModule1->TabTglTour->recordCount(), c.tourDays) << c.typed.toStdString();
        // The activity grid is usable only while the date has a tour day: enabled with a count of
        // 1, disabled with 0.
        EXPECT_EQ(grid("GridTaetig")->isEnabled(), c.tourDays > 0) << c.typed.toStdString();
    }
    // The arrow keys in the field step by days.
    edit->setFocus();
    // Down goes back in time. The last table row left the window on today, so one key press gives
    // yesterday, which is not a planning day.
    QTest::keyClick(edit, Qt::Key_Down);
    EXPECT_EQ(window->currentDate(), today.addDays(-1));
    EXPECT_FALSE(window->isPlanningDay());

    // A double click in the field opens the calendar on its date; the day chosen there is shown.
    CreateKalenderForm();
    // Keeps the chosen day inside today's month: the 25th goes back to the 18th, the 20th goes on
    // to the 27th, a day that even February has.
    const QDate chosen = today.day() > 20 ? today.addDays(-7) : today.addDays(7);
    const QDate shown = window->currentDate();
    // The step is set up before the double click, because a modal dialog holds up the test until
    // something closes it. A remaining count of 0 afterwards shows that the calendar opened and
    // the step ran.
    ModalScript calendar{[chosen, shown](QWidget* modal) {
        ASSERT_EQ(modal, F_Kalender);
        EXPECT_EQ(F_Kalender->Calendar->selectedDate(), shown);
        DoubleClickCalendarDay(F_Kalender->Calendar, chosen);
    }};
    DoubleClickAt(edit, edit->rect().center());
    EXPECT_EQ(calendar.remaining(), 0);
    EXPECT_EQ(window->currentDate(), chosen);
    EXPECT_EQ(edit->text(), chosen.toString("dd.MM.yyyy"));
    // Pairs with CreateKalenderForm above. The checks in between are EXPECTs, or an ASSERT that
    // leaves only the lambda, so a failed check does not skip this call.
    FreeKalenderForm();
}

TEST_F(TaglistWindow, ADoubleClickInTheObjectOrActivityGridAddsTheRowPicked)
{
    // The activity grid's picker searches for ZAUN, so a matching activity has to be in the master
    // table before the double click.
    addRow("Taetig.DB", {{"T_ID", 3}, {"T_Nr", 32}, {"T_Match", "ZAUN"}});
    window->show();
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->SetCurrentDate(today);
    ASSERT_TRUE(DataModule1->TabTglObjekt->locate(QStringLiteral("A_ObjektNr"), 12));
    // The activity row comes first, while object 12 is still current: activity 32 must land under
    // that object on tour day 100. The second row then adds object 13 to the same tour day.
    const struct {
        const char* grid;
        const char* typed; // in the picker's search field
        const char* table;
        QStringList fields;
        QVariantList values;
    } cases[] = {
        {"GridTaetig", "ZAUN", "TglTaet.DB", {"A_TourID", "A_ObjNr", "A_TaetigNr"}, {100, 12, 32}},
        {"GridObjekt", "13", "TglObj.DB", {"A_TourID", "A_ObjektNr"}, {100, 13}},
    };
    for (const auto& c : cases) {
        ModalScript pick{PickBySearch(QString::fromLatin1(c.typed))};
        DbGrid* g = grid(c.grid);
        // Only the cell matters for opening the picker; the row picked there is added as a new one
        // and the row under the mouse is not replaced.
        DoubleClickCell(g, g->currentIndex().row(), g->columnAt(20));
        EXPECT_EQ(pick.remaining(), 0) << c.grid;
        EXPECT_EQ(countWhere(QString::fromLatin1(c.table), c.fields, c.values), 1) << c.grid;
    }
    // Adding through the grids must raise no message; if one came up, its text is printed with the
    // failure.
    EXPECT_EQ(boxes->count(), 0) << boxes->texts().join('|').toStdString();
}

TEST_F(TaglistWindow, StateKeysWriteTheStateAndTheAppointmentFollows)
{
    // All rows act on activity 300 in turn, so each starts from the state the one before it left.
    // X follows A and therefore expects skipped to stay. The linked appointment 500 counts as done
    // for both done and skipped, and E followed by O shows that it is also reset.
    const struct {
        Qt::Key key;
        int state;
        bool appointmentDone;
    } cases[] = {
        {Qt::Key_E, kTglDone, true}, {Qt::Key_O, kTglOpen, false}, {Qt::Key_A, kTglSkipped, true},
        {Qt::Key_X, kTglSkipped, true}, // any other key does nothing
    };
    for (const auto& c : cases) {
        selectActivity(today, 12, 300);
        QTest::keyClick(grid("GridTaetig"), c.key);
        EXPECT_EQ(stored("TglTaet.DB", "A_TOTID", 300, "A_State").toInt(), c.state) << c.key;
        EXPECT_EQ(stored("TermObj.DB", "T_ID", 500, "T_Erledigt").toBool(), c.appointmentDone) << c.key;
    }
    // Today is no past day: nothing to remind of.
    EXPECT_FALSE(window->closeReminder());
    // The same key on an activity a week old does switch the reminder on, unlike the changes made
    // to today's list above.
    selectActivity(today.addDays(-7), 13, 303);
    QTest::keyClick(grid("GridTaetig"), Qt::Key_E);
    EXPECT_EQ(stored("TglTaet.DB", "A_TOTID", 303, "A_State").toInt(), kTglDone);
    EXPECT_TRUE(window->closeReminder());
    // Earlier messages are dropped so that the count of one below belongs to reject() alone.
    boxes->clear();
    window->reject();
    ASSERT_EQ(boxes->count(), 1);
    EXPECT_TRUE(boxes->last().text.startsWith("Denken Sie bitte daran, erledigte Tageslisten in die\r"));
}

TEST_F(TaglistWindow, TransferToTheNextRunTakesSpecialFunctionAndAppointmentAlong)
{
    // The Ü key transfers the current activity to the tour's next run, here tour day 101 a week
    // later.
    selectActivity(today, 12, 300);
    QTest::keyClick(grid("GridTaetig"), Qt::Key_Udiaeresis);

    // Reading the key field back serves as the existence test: an invalid value means that the row
    // is gone.
    EXPECT_FALSE(stored("TglTaet.DB", "A_TOTID", 300, "A_TOTID").isValid());
    const QDate next = today.addDays(7);
    ASSERT_EQ(countWhere("TglTaet.DB", {"A_TourID", "A_ObjNr", "A_TaetigNr"}, {101, 12, 30}), 1);
    // The moved activity gets a new row whose id is not known in advance, so it is found by tour
    // day and activity number. Its id is then compared with the one the appointment refers to.
    Table moved(MandantDataPath, "TglTaet.DB");
    moved.open();
    ASSERT_TRUE(moved.locate("A_TourID;A_TaetigNr", {101, 30}));
    const int id = moved.fieldByName("A_TOTID")->asInteger();
    EXPECT_EQ(moved.fieldByName("A_Source")->asInteger(), kTglSourceMoved);
    EXPECT_EQ(moved.fieldByName("A_State")->asInteger(), kTglOpen);
    EXPECT_EQ(moved.fieldByName("A_Rueckstand")->asInteger(), 1);
    EXPECT_EQ(moved.fieldByName("A_TermID")->asInteger(), 500);
    // The appointment points at the moved activity and day.
    EXPECT_EQ(stored("TermObj.DB", "T_ID", 500, "T_TglID").toInt(), id);
    // The appointment has to follow in both id and date; with only one of them changed, it would
    // name an activity on a different day.
    EXPECT_EQ(stored("TermObj.DB", "T_ID", 500, "T_Date").toDate(), next);
    EXPECT_TRUE(stored("TermObj.DB", "T_ID", 500, "T_Taglist").toBool());
    // The form function moved with it, once.
    EXPECT_EQ(
        countWhere("TglFunc.DB", {"FL_Date", "FL_TourNr", "FL_ObjNr", "FL_TaetigNr"}, {next, 3, 12, 30}), 1);
    // No function row may stay behind on today, which proves a move and not a copy.
    EXPECT_EQ(countWhere("TglFunc.DB", {"FL_Date"}, {today}), 0);
    // The object keeps its other activity here.
    EXPECT_EQ(countWhere("TglObj.DB", {"A_TourID", "A_ObjektNr"}, {100, 12}), 1);
    // Still one tour day per tour and date.
    EXPECT_EQ(countWhere("TglTour.DB", {"A_TourNr"}, {3}), 2);
}

TEST_F(TaglistWindow, TransferIntoTheSameServiceRaisesItsBacklogAndDropsTheEmptyObject)
{
    // 300 goes first, so 301 is the object's last activity.
    selectActivity(today, 12, 300);
    QTest::keyClick(grid("GridTaetig"), Qt::Key_Udiaeresis);
    // The first transfer changed the current row, so the second activity is selected afresh.
    selectActivity(today, 12, 301);
    QTest::keyClick(grid("GridTaetig"), Qt::Key_Udiaeresis);

    // Tour day 101 already holds activity 31 as row 302. Its backlog of 2, the 0 that row 301
    // brings and 1 for the transfer itself give 3, and no second row for activity 31 appears.
    EXPECT_EQ(stored("TglTaet.DB", "A_TOTID", 302, "A_Rueckstand").toInt(), 2 + 0 + 1);
    EXPECT_EQ(countWhere("TglTaet.DB", {"A_TourID", "A_TaetigNr"}, {101, 31}), 1);
    EXPECT_EQ(countWhere("TglObj.DB", {"A_TourID"}, {100}), 0);
    EXPECT_EQ(countWhere("TglObj.DB", {"A_TourID", "A_ObjektNr"}, {101, 12}), 1);
    // The object name of the day moved from goes to the target row.
    EXPECT_EQ(stored("TglObj.DB", "A_TOID", 201, "A_ObjektBez").toString(), "Sonne Eingang");
}

TEST_F(TaglistWindow, MoveToAnotherTourKeepsSpecialFunctionAndAppointment)
{
    selectActivity(today, 12, 300);
    // The V key opens the tour picker and does not return until it is closed, so the step that
    // picks tour 4 must be waiting beforehand.
    ModalScript script{PickTour(4)};
    QTest::keyClick(grid("GridTaetig"), Qt::Key_V);
    EXPECT_EQ(script.remaining(), 0);

    const QDate next = today.addDays(7);
    // The id of the target day is looked up only after the move. A result of 0 means that tour 4
    // has no day list on that date, and the ASSERT stops before the searches that depend on it.
    const int target = tourDayOf(4, next);
    ASSERT_NE(target, 0);
    Table moved(MandantDataPath, "TglTaet.DB");
    moved.open();
    ASSERT_TRUE(moved.locate("A_TourID;A_TaetigNr", {target, 30}));
    EXPECT_EQ(moved.fieldByName("A_TermID")->asInteger(), 500);
    EXPECT_EQ(
        stored("TermObj.DB", "T_ID", 500, "T_TglID").toInt(), moved.fieldByName("A_TOTID")->asInteger());
    EXPECT_EQ(stored("TermObj.DB", "T_ID", 500, "T_TourNr").toInt(), 4);
    EXPECT_EQ(countWhere("TglFunc.DB", {"FL_Date", "FL_TourNr", "FL_TaetigNr"}, {next, 4, 30}), 1);
    // Together with the count above, this shows that the function row changed tours and left
    // nothing under tour 3.
    EXPECT_EQ(countWhere("TglFunc.DB", {"FL_TourNr"}, {3}), 0);
}

TEST_F(TaglistWindow, ActivityMenuOffersWhatTheDayAndStateAllow)
{
    // The cases fill these flags by position, so their order must match the braces below.
    struct Expect {
        bool add, done, skip, open, transfer, move;
    };
    // Adding is offered for today but not for a past day. On a past day, the entry for the state
    // already set is disabled, and transfer and move need an open activity. For today's open
    // activity the menu withholds done and skip, although the keys E and A do work on today.
    const struct {
        QDate date;
        int objektNr;
        int toTId;
        int state;
        Expect on;
    } cases[] = {
        {today, 12, 301, kTglOpen, {true, false, false, false, true, true}},
        {today.addDays(-7), 13, 303, kTglOpen, {false, true, true, false, true, true}},
        {today.addDays(-7), 13, 303, kTglDone, {false, false, true, true, false, false}},
        {today.addDays(-7), 13, 303, kTglSkipped, {false, true, false, true, false, false}},
    };
    for (const auto& c : cases) {
        // The state is written before the activity is selected, and UpdateMenus is called directly
        // because no menu is opened here to trigger it.
        SetTaetigkeitState(c.toTId, c.state);
        selectActivity(c.date, c.objektNr, c.toTId);
        window->UpdateMenus();
        const QString what = QStringLiteral("%1 state %2").arg(c.date.toString()).arg(c.state);
        EXPECT_EQ(window->TaetigkeitHinzufuegen->isEnabled(), c.on.add) << what.toStdString();
        EXPECT_EQ(window->ErledigtSetzen->isEnabled(), c.on.done) << what.toStdString();
        EXPECT_EQ(window->Auslassen->isEnabled(), c.on.skip) << what.toStdString();
        EXPECT_EQ(window->OffenSetzen->isEnabled(), c.on.open) << what.toStdString();
        EXPECT_EQ(window->UebertragenFolgetour->isEnabled(), c.on.transfer) << what.toStdString();
        EXPECT_EQ(window->VerlegenAndereTour->isEnabled(), c.on.move) << what.toStdString();
    }
    // The form entry needs the activity's special-function row.
    selectActivity(today, 12, 300);
    // Activity 300 has a special-function row and 301 has none, so two activities of one object
    // give opposite results.
    window->UpdateMenus();
    EXPECT_TRUE(window->FormularZuweisen->isEnabled());
    selectActivity(today, 12, 301);
    window->UpdateMenus();
    EXPECT_FALSE(window->FormularZuweisen->isEnabled());
}

TEST_F(TaglistWindow, MovingAnObjectOnTheSameDateMovesItsRowsOrMergesThem)
{
    // Tour 5 has no day list today: the object row and its activities move as they are.
    window->SetCurrentDate(today);
    ASSERT_TRUE(DataModule1->TabTglObjekt->locate(QStringLiteral("A_ObjektNr"), 12));
    {
        // The inner block limits the script to this one picker; the rest of the test calls
        // MoveObjekt directly and opens no dialog.
        ModalScript script{PickTour(5)};
        chooseFromMenuOf("GridObjekt", {"Objekt verlegen", "Gleiches Datum"});
    }
    const int tour5 = tourDayOf(5, today);
    ASSERT_NE(tour5, 0);
    // Row 200 keeps its id and only its tour day changes, so the object was moved and not entered
    // again.
    EXPECT_EQ(stored("TglObj.DB", "A_TOID", 200, "A_TourID").toInt(), tour5);
    EXPECT_EQ(countWhere("TglTaet.DB", {"A_TourID"}, {tour5}), 2);
    // On the same date the activity keeps its generated source, unlike a transfer to the next run,
    // which marks it as moved.
    EXPECT_EQ(stored("TglTaet.DB", "A_TOTID", 300, "A_Source").toInt(), kTglSourceGenerated);
    EXPECT_EQ(stored("TermObj.DB", "T_ID", 500, "T_TourNr").toInt(), 5);
    EXPECT_EQ(countWhere("TglFunc.DB", {"FL_TourNr", "FL_Date"}, {5, today}), 1);

    // Back onto a tour day that holds the object: another date, merged one by one.
    const QDate next = today.addDays(7);
    // The target, tour day 101, already holds object 12 with activity 31, so that activity is
    // merged into row 302 and its backlog rises from 2 to 3. The source day must end without
    // object rows.
    EXPECT_EQ(MoveObjekt(tour5, 12, 3, next), MoveObjektResult::Merged);
    EXPECT_EQ(countWhere("TglObj.DB", {"A_TourID"}, {tour5}), 0);
    EXPECT_EQ(countWhere("TglObj.DB", {"A_TourID", "A_ObjektNr"}, {101, 12}), 1);
    EXPECT_EQ(stored("TglTaet.DB", "A_TOTID", 302, "A_Rueckstand").toInt(), 3);
    EXPECT_EQ(countWhere("TglTour.DB", {"A_TourNr", "A_Date"}, {3, next}), 1);
    EXPECT_EQ(countWhere("TglFunc.DB", {"FL_TourNr", "FL_Date"}, {3, next}), 1);
    // The same tour day is refused.
    EXPECT_EQ(MoveObjekt(101, 12, 3, next), MoveObjektResult::SameTour);
}

TEST_F(TaglistWindow, CancellingTheTourPickerChangesNothing)
{
    window->SetCurrentDate(today);
    ASSERT_TRUE(DataModule1->TabTglObjekt->locate(QStringLiteral("A_ObjektNr"), 12));
    // Cleared so that the final count of 0 covers just the menu choice and the cancelled picker.
    boxes->clear();
    ModalScript script{[](QWidget* modal) { qobject_cast<TF_SelTour*>(modal)->btnCancelClick(); }};
    chooseFromMenuOf("GridObjekt", {"Objekt verlegen", "Gleiches Datum"});
    EXPECT_EQ(stored("TglObj.DB", "A_TOID", 200, "A_TourID").toInt(), 100);
    EXPECT_EQ(boxes->count(), 0);
}

TEST_F(TaglistWindow, AddingByHandEntersEveryServiceOnceAsManual)
{
    // Object 13 is added with both its services, activities 30 and 31, in one call. The queries
    // below check that each row took over its own service id and, for activity 30, its parameter.
    EXPECT_EQ(AddTglObjekt(3, 100, 13), TglAddResult::Added);
    EXPECT_EQ(countWhere("TglTaet.DB", {"A_TourID", "A_ObjNr", "A_Source", "A_State"}, {100, 13, 1, 0}), 2);
    EXPECT_EQ(countWhere("TglTaet.DB", {"A_TourID", "A_ObjNr", "A_TaetigNr", "A_ServiceID", "A_Param"},
                  {100, 13, 30, "A", "Glas.rtf"}),
        1);
    EXPECT_EQ(
        countWhere("TglTaet.DB", {"A_TourID", "A_ObjNr", "A_TaetigNr", "A_ServiceID"}, {100, 13, 31, "*"}),
        1);
    // Repeating the call reports the existing row and adds nothing; the last count confirms a
    // single object row. A single activity is refused in the same way, while the unknown number 99
    // gives NotFound.
    EXPECT_EQ(AddTglObjekt(3, 100, 13), TglAddResult::AlreadyThere);
    EXPECT_EQ(AddTglTaetigkeit(100, 13, 31), TglAddResult::AlreadyThere);
    EXPECT_EQ(AddTglTaetigkeit(100, 12, 99), TglAddResult::NotFound);
    EXPECT_EQ(countWhere("TglObj.DB", {"A_TourID", "A_ObjektNr"}, {100, 13}), 1);
}

TEST_F(TaglistWindow, DeletingAnActivityAsksFirstAndTakesEmptyRowsAlong)
{
    // No: nothing goes.
    selectActivity(today.addDays(-7), 13, 303);
    // The answer is queued before the key press because the question is asked while the key is
    // being handled.
    boxes->enqueue(MessageAnswer::No);
    QTest::keyClick(grid("GridTaetig"), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(boxes->count(), 1);
    EXPECT_TRUE(stored("TglTaet.DB", "A_TOTID", 303, "A_TOTID").isValid());

    // Yes on the last activity of the last object: object row and tour day go too.
    boxes->enqueue(MessageAnswer::Yes);
    // No new selection is needed: after the No, row 303 is still there and still current.
    QTest::keyClick(grid("GridTaetig"), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_FALSE(stored("TglTaet.DB", "A_TOTID", 303, "A_TOTID").isValid());
    EXPECT_FALSE(stored("TglObj.DB", "A_TOID", 202, "A_TOID").isValid());
    EXPECT_FALSE(stored("TglTour.DB", "A_TourID", 102, "A_TourID").isValid());

    // An activity with an appointment and a form: the function row goes, the appointment leaves.
    selectActivity(today, 12, 300);
    boxes->enqueue(MessageAnswer::Yes);
    QTest::keyClick(grid("GridTaetig"), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_FALSE(stored("TglTaet.DB", "A_TOTID", 300, "A_TOTID").isValid());
    EXPECT_EQ(countWhere("TglFunc.DB", {"FL_TourNr"}, {3}), 0);
    // The appointment itself survives the delete. Only its link is undone, with the activity id
    // set to 0 and the day-list flag cleared.
    EXPECT_EQ(stored("TermObj.DB", "T_ID", 500, "T_TglID").toInt(), 0);
    EXPECT_FALSE(stored("TermObj.DB", "T_ID", 500, "T_Taglist").toBool());
    // Activity 301 still belongs to object 12, so the cascade stops at the activity and the object
    // row stays.
    EXPECT_EQ(countWhere("TglObj.DB", {"A_TourID"}, {100}), 1);
}

TEST_F(TaglistWindow, DeletingATourDayAsksFirst)
{
    window->SetCurrentDate(today);
    boxes->enqueue(MessageAnswer::No);
    QTest::keyClick(grid("GridTour"), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(boxes->count(), 1);
    EXPECT_TRUE(stored("TglTour.DB", "A_TourID", 100, "A_TourID").isValid());
    // Yes: generated activities go; the tour day goes with its last object.
    boxes->enqueue(MessageAnswer::Yes);
    // One confirmation covers the whole tour day; its activities are removed as well, so no row is
    // left pointing at day 100.
    QTest::keyClick(grid("GridTour"), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_FALSE(stored("TglTour.DB", "A_TourID", 100, "A_TourID").isValid());
    EXPECT_EQ(countWhere("TglTaet.DB", {"A_TourID"}, {100}), 0);
}

TEST_F(TaglistWindow, TheNavigatorsDeleteAsksAsTheKeyDoes)
{
    window->SetCurrentDate(today.addDays(-7));
    // The window is not shown here, so the focus event is sent by hand. It makes the object grid
    // the navigator's target, and the message text below proves that an object was about to be
    // deleted.
    QFocusEvent focus(QEvent::FocusIn);
    QApplication::sendEvent(grid("GridObjekt"), &focus);
    auto* navigator = FindChildNamed<DbNavigator>(window.get(), "DBNavigator");
    boxes->enqueue(MessageAnswer::No);
    navigator->btnClick(DbNavigator::Delete);
    ASSERT_EQ(boxes->count(), 1);
    EXPECT_EQ(boxes->last().text, QStringLiteral("Objekt mit seinen erzeugten Tätigkeiten löschen?"));
    EXPECT_TRUE(stored("TglObj.DB", "A_TOID", 202, "A_TOID").isValid());

    boxes->enqueue(MessageAnswer::Yes);
    navigator->btnClick(DbNavigator::Delete);
    EXPECT_FALSE(stored("TglObj.DB", "A_TOID", 202, "A_TOID").isValid());
    // The object's activity on day 102 goes with it.
    EXPECT_EQ(countWhere("TglTaet.DB", {"A_TourID"}, {102}), 0);
}

TEST_F(TaglistWindow, SettingOpenActivitiesDoneCoversTheObjectTheTourDayOrTheDate)
{
    // A second, skipped activity is placed beside the open 303 under the same object, so one menu
    // command meets both states.
    addActivity(304, 102, 13, 31, 0);
    SetTaetigkeitState(304, kTglSkipped);
    window->SetCurrentDate(today.addDays(-7));
    chooseFromMenuOf("GridObjekt", {"Alle offenen Positionen erledigt setzen"});
    EXPECT_EQ(stored("TglTaet.DB", "A_TOTID", 303, "A_State").toInt(), kTglDone);
    // Skipped ones stay skipped.
    EXPECT_EQ(stored("TglTaet.DB", "A_TOTID", 304, "A_State").toInt(), kTglSkipped);
    EXPECT_TRUE(window->closeReminder());
    // Only for open activities of the date.
    EXPECT_EQ(SetAllToursDone(today), 2);
    EXPECT_EQ(stored("TglTaet.DB", "A_TOTID", 302, "A_State").toInt(), kTglOpen);
}

TEST(TaglistRules, PrintPeriodProposesAtMostTheLast183Days)
{
    const QDate d(2024, 5, 6);
    // Both end days count: d to d + 182 is exactly 183 days and is left alone. With an end of d +
    // 199 the start moves to d + 17, which again makes 183 days.
    EXPECT_EQ(ProposedPrintFrom(d, d.addDays(182)), d);
    EXPECT_EQ(ProposedPrintFrom(d, d.addDays(199)), d.addDays(199 - 182));
}

TEST_F(TaglistWindow, NextTourDateStepsByWeeks)
{
    // The result is later than the given date, even when that date is itself a run: today + 7
    // gives today + 14. Today + 20 goes up to the next full week, 21. A date 30 days back gives
    // today + 7, not a run in the past, and the unknown tour 99 returns the date unchanged.
    const struct {
        int tourNr;
        QDate after;
        QDate next;
    } cases[] = {
        {3, today, today.addDays(7)},
        {3, today.addDays(7), today.addDays(14)},
        {3, today.addDays(20), today.addDays(21)},
        {3, today.addDays(-30), today.addDays(7)},
        {99, today, today},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NextTourDateAfter(c.tourNr, c.after), c.next)
            << c.tourNr << " " << c.after.toString().toStdString();
}

TEST_F(TaglistWindow, AllToursUntilADateStopAtTheDayBeforeYesterday)
{
    // Two open activities sit on either side of the limit: 305 the day before yesterday, 306
    // yesterday.
    addTourDay(103, 5, today.addDays(-2));
    addRow("TglObj.DB", {{"A_TOID", 203}, {"A_TourID", 103}, {"A_ObjektNr", 13}});
    addActivity(305, 103, 13, 31, 0);
    addTourDay(104, 5, today.addDays(-1));
    addRow("TglObj.DB", {{"A_TOID", 204}, {"A_TourID", 104}, {"A_ObjektNr", 13}});
    addActivity(306, 104, 13, 31, 0);
    QList<QDate> days;
    // The requested end is yesterday, but the run stops one day earlier and returns the last day
    // it handled.
    EXPECT_EQ(SetAllToursDoneUntil(
                  today.addDays(-7), today.addDays(-1), today, [&days](const QDate& d) { days << d; }),
        today.addDays(-2));
    // The callback comes once per day: today - 7 to today - 2, both included, makes 6.
    EXPECT_EQ(days.size(), 6);
    EXPECT_EQ(stored("TglTaet.DB", "A_TOTID", 303, "A_State").toInt(), kTglDone);
    EXPECT_EQ(stored("TglTaet.DB", "A_TOTID", 305, "A_State").toInt(), kTglDone);
    EXPECT_EQ(stored("TglTaet.DB", "A_TOTID", 306, "A_State").toInt(), kTglOpen);
    EXPECT_EQ(stored("TglTaet.DB", "A_TOTID", 300, "A_State").toInt(), kTglOpen);
}

TEST_F(TaglistWindow, PrintingAPeriodProposesAtMostHalfAYearAndAsksFromThirtyTwoDays)
{
    // With this early tour day the lists span today - 200 to today + 7, which is 208 days and more
    // than the proposal allows.
    addTourDay(105, 5, today.addDays(-200));
    QPair<QDate, QDate> proposed;
    ModalScript script{[&proposed](QWidget* modal) {
        auto* range = qobject_cast<TF_SelDateRange*>(modal);
        ASSERT_NE(range, nullptr);
        // The proposed dates are read before OK is clicked, while the dialog still holds them.
        proposed = {DateFromDateValue(range->VonDatum), DateFromDateValue(range->BisDatum)};
        range->btnOK->click();
    }};
    // Answering No ends the command at the question, so the test prints nothing.
    boxes->enqueue(MessageAnswer::No);
    FindChildNamed<QPushButton>(window.get(), "btnDruck")->click();
    EXPECT_EQ(script.remaining(), 0);
    // 7 - 182 gives today - 175; up to today + 7 that is 183 days, the number named in the
    // question.
    EXPECT_EQ(proposed.first, today.addDays(7 - 182));
    EXPECT_EQ(proposed.second, today.addDays(7));
    ASSERT_EQ(boxes->count(), 1);
    EXPECT_EQ(boxes->last().text, "Möchten Sie wirklich für 183 Tage Tageslisten drucken?");
}

TEST_F(TaglistWindow, DayWithoutListsRefusesThePreviewAndListsTheDaysAppointments)
{
    // Tomorrow has neither day lists nor appointments, so each of the two buttons answers with its
    // own message.
    window->SetCurrentDate(today.addDays(1));
    FindChildNamed<QPushButton>(window.get(), "btnVorschau")->click();
    ASSERT_EQ(boxes->count(), 1);
    EXPECT_EQ(boxes->last().text, "Es wurden keine Tageslisten gefunden!");
    FindChildNamed<QPushButton>(window.get(), "btnTermAnsehen")->click();
    EXPECT_EQ(boxes->last().text, "Es wurden keine passenden Datensätze gefunden!");

    window->SetCurrentDate(today);
    QStringList shown;
    // The step collects the heading first and then each list line, and closes the dialog with its
    // OK button so that the click below can return.
    ModalScript script{[&shown](QWidget* modal) {
        auto* list = FindChildNamed<QListWidget>(modal, "ListTermine");
        shown << FindChildNamed<QLabel>(modal, "LbTerminList")->text();
        for (int i = 0; i < list->count(); ++i)
            shown << list->item(i)->text();
        FindChildNamed<QPushButton>(modal, "btnTerminListOK")->click();
    }};
    FindChildNamed<QPushButton>(window.get(), "btnTermAnsehen")->click();
    // The heading and one appointment make 2. This is an ASSERT because the next lines index into
    // the list.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0], QStringLiteral("Terminliste für den ") + today.toString("dd.MM.yyyy"));
    EXPECT_TRUE(shown[1].startsWith(QStringLiteral("    12 Haus Sonne")));
}

TEST_F(TaglistWindow, MainMenuItemOpensTheWindowOnlyWithTheViewRight)
{
    // The menu action creates a window of its own, so the fixture's window is removed first.
    window.reset();
    RegisterTaglistMenuActions();
    ASSERT_TRUE(HasMenuAction(QStringLiteral("Tagesliste1Click")));
    QStringList opened;
    // The step notes the name of the opened window and closes it, which lets the menu action
    // return.
    ModalScript script({[&](QWidget* w) {
        opened << w->objectName();
        w->close();
    }});
    MenuAction(QStringLiteral("Tagesliste1Click"))();
    EXPECT_EQ(opened, QStringList{QStringLiteral("F_Taglist")});
    // Without this right the same action must show one message and open nothing, so the list of
    // opened windows stays at one entry.
    CurrentUser.rights[15] = 0;
    boxes->clear();
    MenuAction(QStringLiteral("Tagesliste1Click"))();
    EXPECT_EQ(boxes->count(), 1);
    EXPECT_EQ(opened.size(), 1);
}
