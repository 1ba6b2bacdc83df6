/*
 * Drives the appointment editor through its grid, keys, buttons, menu and pickers, and checks what
 * reaches the stored tables. editor() shows the window without a modal loop, so a test can act on
 * it and on the shared appointment table in turn. Rows are added before editor() opens that table,
 * and a test then locates the appointment its gesture should act on. Message boxes are answered
 * from a queue and modal dialogs by scripts, so both must be prepared before the action that opens
 * them.
 */
#include "ModalTitle.h"
#include "PickerStep.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "masterdata/MasterDataWindowFixture.h"
#include "planning/appointments/TermEdit.h"
#include "planning/appointments/TermineMenu.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/DbCheckBox.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/controls/DbNavigator.h"
#include "platform/ui/controls/DbRichEdit.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "shell/dialogs/Kalender.h"
#include "support/CalendarClicks.h"
#include "support/MouseRoads.h"
#include "support/TypeKeys.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

class TerminWindowTest : public MasterDataWindowFixture
{
protected:
    TerminWindowTest()
        : MasterDataWindowFixture({20}, QStringLiteral("termin"))
    {
    }

    void SetUp() override
    {
        MasterDataWindowFixture::SetUp();
        addRow("Objekte.DB", {{"O_ID", 1}, {"O_Nr", 12}, {"O_Match", "HAUS SONNE"}, {"O_Kunde", 7}});
        addRow("Objekte.DB", {{"O_ID", 2}, {"O_Nr", 13}, {"O_Match", "HAUS MOND"}, {"O_Kunde", 8}});
        addRow("Touren.DB", {{"TO_ID", 1}, {"TO_Nr", 3}, {"TO_Wochentag", inAWeek.dayOfWeek()}});
    }

    void TearDown() override
    {
        // The editor works on the appointment table, so it is deleted before that table is closed.
        delete F_TermEdit.data();
        termine()->close();
        MasterDataWindowFixture::TearDown();
    }

    // The editor shown without its modal loop.
    TF_TermEdit& editor()
    {
        // Stored in the global pointer so that TearDown() can delete it. show() replaces the modal
        // call, and FormActivate() is called by hand once the tables are open.
        F_TermEdit = new TF_TermEdit();
        termine()->open();
        dm().TabLSKopf->open();
        F_TermEdit->show();
        F_TermEdit->FormActivate();
        return *F_TermEdit;
    }

    Table* termine() { return dm().TabTermObj; }

    // Tour 3's day list a week from today holding the activity of appointment 1 at object 12.
    void addDayListActivityOfTermin1() const
    {
        // All ids are 1, and the activity already names appointment 1. A test has to add that
        // appointment with tglId 1 as well, or the link would exist in one direction only.
        addRow("TglTour.DB", {{"A_TourID", 1}, {"A_TourNr", 3}, {"A_Date", inAWeek}});
        addRow("TglObj.DB", {{"A_TOID", 1}, {"A_TourID", 1}, {"A_ObjektNr", 12}});
        addRow("TglTaet.DB",
            {{"A_TOTID", 1}, {"A_TourID", 1}, {"A_ObjNr", 12}, {"A_Source", 3}, {"A_TermID", 1}});
    }

    static void addTermin(int id, int objekt, const QDate& date, bool done, int tglId = 0)
    {
        // A tglId other than 0 also sets tour 3 and the day-list flag, so the row looks like an
        // appointment already on the list. With 0 it has neither tour nor list.
        addRow("TermObj.DB",
            {{"T_ID", id}, {"T_Objekt", objekt}, {"T_Date", date}, {"T_Erledigt", done}, {"T_TglID", tglId},
                {"T_TourNr", tglId != 0 ? 3 : 0}, {"T_Taglist", tglId != 0}});
    }

    static QVariant stored(const char* table, const char* key, const QVariant& id, const char* field)
    {
        // Reads through a table of its own, so the editor's current row stays where it is and
        // unposted changes don't count. A missing row gives an invalid QVariant, which toInt()
        // turns into 0 and toBool() into false.
        Table t(MandantDataPath, QLatin1String(table));
        t.open();
        return t.locate(QLatin1String(key), id) ? t.fieldByName(QLatin1String(field))->value() : QVariant();
    }

    const QDate inAWeek = QDate::currentDate().addDays(7);
};

TEST_F(TerminWindowTest, ANewAppointmentProposesTheObjectAndDateScrolledTo)
{
    addTermin(1, 12, QDate(2025, 3, 5), false);
    addTermin(2, 13, QDate(2025, 4, 1), false);
    TF_TermEdit& w = editor();
    // The proposal comes from the current row, so the position matters: from appointment 2 it
    // would be object 13 and 1 April.
    ASSERT_TRUE(termine()->locate(QStringLiteral("T_ID"), 1));
    termine()->append();
    EXPECT_EQ(termine()->fieldByName("T_Objekt")->asInteger(), 12);
    EXPECT_EQ(termine()->fieldByName("T_Date")->asDate(), QDate(2025, 3, 5));
    EXPECT_EQ(termine()->fieldByName("T_ObjName")->asString(), QStringLiteral("HAUS SONNE"));
    // Ids 1 and 2 are taken, so the new row gets 3 before it is posted.
    EXPECT_EQ(termine()->fieldByName("T_ID")->asInteger(), 3);
    EXPECT_EQ(w.Grid->selectedFieldName(), QStringLiteral("T_Objekt"));
    // A new object takes its customer.
    termine()->fieldByName("T_Objekt")->setAsInteger(13);
    // Customer 8 belongs to object 13; the row had been proposed for object 12, whose customer is
    // 7.
    EXPECT_EQ(termine()->fieldByName("T_Kunde")->asInteger(), 8);
    termine()->cancel();
}

TEST_F(TerminWindowTest, TheOptionsPutTheAppointmentOnTheDayListAndTheDoneKeysFollowIt)
{
    addTermin(1, 12, inAWeek, false);
    TF_TermEdit& w = editor();
    ASSERT_TRUE(termine()->locate(QStringLiteral("T_ID"), 1));
    termine()->edit();
    termine()->fieldByName("T_Taglist")->setAsBoolean(true);
    termine()->fieldByName("T_TourNr")->setAsInteger(3);
    termine()->post();
    const QVariant activity = stored("TermObj.DB", "T_ID", 1, "T_TglID");
    // Stops here if no activity was created, since an id of 0 would make the later lookups
    // meaningless.
    ASSERT_NE(activity.toInt(), 0);
    EXPECT_EQ(stored("TglTaet.DB", "A_TOTID", activity, "A_Source").toInt(), 3);

    w.Grid->setFocus();
    // The keys act on the selected column, so the done column is chosen first. J sets the
    // appointment to done, and the result is already stored without a post from the test.
    w.Grid->setSelectedIndex(w.Grid->columnIndexOfField(QStringLiteral("T_Erledigt")));
    QTest::keyClick(w.Grid, Qt::Key_J);
    EXPECT_TRUE(stored("TermObj.DB", "T_ID", 1, "T_Erledigt").toBool());
    EXPECT_EQ(stored("TglTaet.DB", "A_TOTID", activity, "A_State").toInt(), 4);
    // Finds the row again so that Space surely acts on appointment 1. Space switches done off,
    // which takes the activity from state 4 back to 0.
    ASSERT_TRUE(termine()->locate(QStringLiteral("T_ID"), 1));
    QTest::keyClick(w.Grid, Qt::Key_Space);
    EXPECT_FALSE(stored("TermObj.DB", "T_ID", 1, "T_Erledigt").toBool());
    EXPECT_EQ(stored("TglTaet.DB", "A_TOTID", activity, "A_State").toInt(), 0);

    // Unchecking the option clears the tour; saving takes the appointment off the list.
    ASSERT_TRUE(termine()->locate(QStringLiteral("T_ID"), 1));
    // The click clears the tour number at once in the row being edited, but the activity is
    // removed and T_TglID reset only by the post that follows.
    w.DBCBTaglist->click();
    EXPECT_EQ(termine()->fieldByName("T_TourNr")->asInteger(), 0);
    termine()->post();
    EXPECT_EQ(CountRecordsWhere(MandantDataPath, "TglTaet.DB", "A_TOTID", activity), 0);
    EXPECT_EQ(stored("TermObj.DB", "T_ID", 1, "T_TglID").toInt(), 0);
}

TEST_F(TerminWindowTest, DeletingDoneAppointmentsAsksAndKeepsThePastDayList)
{
    // Appointment 1 is done and on the day list, 2 is open on the same day, and 3 is done but a
    // day later. Only the first may be deleted.
    addDayListActivityOfTermin1();
    addTermin(1, 12, inAWeek, true, 1);
    addTermin(2, 12, inAWeek, false);
    addTermin(3, 13, inAWeek.addDays(1), true);
    TF_TermEdit& w = editor();
    ASSERT_TRUE(termine()->locate(QStringLiteral("T_ID"), 2));
    boxes->enqueue({MessageAnswer::No});
    w.sbtnErlLoeschen->click();
    // The text is 43 characters long up to the date, so comparing the first 40 keeps the date out
    // of the check.
    EXPECT_EQ(
        boxes->last().text.left(40), QStringLiteral("Alle erledigten Termine bis einschließlich ").left(40));
    EXPECT_EQ(CountRecordsWhere(MandantDataPath, "TermObj.DB", "T_ID", 1), 1) << "no: nothing deleted";

    // Two answers are queued for this round. The deletion is expected even though the second
    // answer is No.
    boxes->enqueue({MessageAnswer::Yes, MessageAnswer::No});
    w.sbtnErlLoeschen->click();
    EXPECT_EQ(CountRecordsWhere(MandantDataPath, "TermObj.DB", "T_ID", 1), 0);
    EXPECT_EQ(CountRecordsWhere(MandantDataPath, "TermObj.DB", "T_ID", 2), 1) << "open ones stay";
    EXPECT_EQ(CountRecordsWhere(MandantDataPath, "TermObj.DB", "T_ID", 3), 1) << "later ones stay";
    // The whole chain of day, object and activity survives, each with A_TourID 1; only the
    // activity's link to the appointment is cleared.
    for (const char* table : {"TglTaet.DB", "TglObj.DB", "TglTour.DB"})
        EXPECT_EQ(CountRecordsWhere(MandantDataPath, QLatin1String(table), "A_TourID", 1), 1) << table;
    EXPECT_EQ(CountRecordsWhere(MandantDataPath, "TglTaet.DB", "A_TermID", 1), 0)
        << "no link to the gone one";
}

TEST_F(TerminWindowTest, TheNavigatorsDeleteAsksAndTakesTheDayListActivityAlong)
{
    addDayListActivityOfTermin1();
    addTermin(1, 12, inAWeek, false, 1);
    TF_TermEdit& w = editor();
    auto* navigator = w.findChild<DbNavigator*>(QStringLiteral("DBNavigator"));
    ASSERT_NE(navigator, nullptr);
    ASSERT_TRUE(termine()->locate(QStringLiteral("T_ID"), 1));
    boxes->enqueue(MessageAnswer::No);
    navigator->btnClick(DbNavigator::Delete);
    // Comparing the complete list of texts also proves that a single question was asked.
    EXPECT_EQ(boxes->texts(), QStringList{QStringLiteral("Möchten Sie den Datensatz löschen?")});
    EXPECT_EQ(CountRecordsWhere(MandantDataPath, "TermObj.DB", "T_ID", 1), 1);
    EXPECT_EQ(CountRecordsWhere(MandantDataPath, "TglTaet.DB", "A_TOTID", 1), 1);

    boxes->enqueue(MessageAnswer::Yes);
    navigator->btnClick(DbNavigator::Delete);
    EXPECT_EQ(CountRecordsWhere(MandantDataPath, "TermObj.DB", "T_ID", 1), 0);
    // Unlike the bulk deletion of done appointments, this one takes the activity along. It was the
    // only one on that day, so its object and day rows go as well.
    for (const char* table : {"TglTaet.DB", "TglObj.DB", "TglTour.DB"})
        EXPECT_EQ(CountRecordsWhere(MandantDataPath, QLatin1String(table), "A_TourID", 1), 0) << table;
}

TEST_F(TerminWindowTest, TheGridMenuOpensTheMultipleAppointments)
{
    addTermin(1, 12, inAWeek, false);
    TF_TermEdit& w = editor();
    ASSERT_TRUE(termine()->locate(QStringLiteral("T_ID"), 1));
    // The action is passed as a callable because triggering it opens a modal dialog; the helper
    // runs it and returns that dialog's title.
    EXPECT_EQ(
        ModalTitleOf([&w] { w.Mehrfachtermin1->trigger(); }), QStringLiteral("Mehrfachtermine erzeugen"));
}

TEST_F(TerminWindowTest, AnObjectNumberTypedIntoTheGridBringsItsDesignationAndAnUnknownOneIsRefused)
{
    addTermin(1, 12, inAWeek, false);
    TF_TermEdit& w = editor();
    ASSERT_TRUE(termine()->locate(QStringLiteral("T_ID"), 1));
    // Typed keys go to whichever widget has the focus, so the editor must be the active window
    // before the grid takes it.
    QApplication::setActiveWindow(&w);
    w.Grid->setFocus();
    w.Grid->setSelectedIndex(w.Grid->columnIndexOfField(QStringLiteral("T_Objekt")));
    // Return ends the cell edit, and the designation and customer of object 13 are filled in
    // before anything is posted.
    TypeFocused(QStringLiteral("13"));
    PressFocused(Qt::Key_Return);
    EXPECT_EQ(termine()->fieldByName("T_ObjName")->asString(), QStringLiteral("HAUS MOND"));
    EXPECT_EQ(termine()->fieldByName("T_Kunde")->asInteger(), 8);
    termine()->post();
    EXPECT_EQ(stored("TermObj.DB", "T_ID", 1, "T_ObjName").toString(), QStringLiteral("HAUS MOND"));

    // Counts from here, so only the box raised by the unknown number is checked.
    const int before = boxes->count();
    TypeFocused(QStringLiteral("99"));
    PressFocused(Qt::Key_Return);
    ASSERT_EQ(boxes->count(), before + 1);
    EXPECT_EQ(boxes->last().text, QStringLiteral("Sie müssen eine gültige Objektnummer eingeben!"));
    EXPECT_TRUE(w.Grid->isAncestorOf(Focused())) << "the typed number stays in the cell for correction";
    // The refused 99 never reaches the field, which still holds the 13 stored before. The cancel
    // below drops the edit.
    EXPECT_EQ(termine()->fieldByName("T_Objekt")->asInteger(), 13);
    termine()->cancel();
}

TEST_F(TerminWindowTest, MouseGesturesOpenTheirPickersAndTheDoneCellToggles)
{
    addTermin(1, 12, inAWeek, false);
    // The date gestures use the shared calendar window, so it is created before the first of them
    // and freed at the end of the test.
    CreateKalenderForm();
    TF_TermEdit& w = editor();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_TRUE(termine()->locate(QStringLiteral("T_ID"), 1));
    termine()->edit();
    termine()->fieldByName("T_Taglist")->setAsBoolean(true);
    termine()->post();
    // The page and then the options panel have to be visible first, since mouse events need the
    // tour and announcement fields on screen.
    w.PageControl1->setCurrentWidget(w.TsTermin);
    QTest::mouseClick(w.sbtnOptionen, Qt::LeftButton);
    ASSERT_TRUE(w.PanelOptionen->isVisible());
    // Returns the gesture instead of performing it, so that it runs only once something is ready
    // to handle the dialog. Row 0 is the single appointment, and the column is looked up when the
    // gesture runs.
    auto onGridCell = [&w](const char* field) {
        return [&w, field] { DoubleClickCell(w.Grid, 0, w.Grid->columnIndexOfField(QLatin1String(field))); };
    };
    auto onWidget
        = [](QWidget* target) { return [target] { DoubleClickAt(target, target->rect().center()); }; };
    auto clickOn = [](QWidget* target) {
        return [target] { QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center()); };
    };
    const struct {
        const char* gesture;
        std::function<void()> act;
        QString opens;
    } cases[] = {
        {"date cell", onGridCell("T_Date"), QStringLiteral("TF_Kalender")},
        {"object cell", onGridCell("T_Objekt"), QStringLiteral("TF_DbSelect")},
        {"staff field", onWidget(w.DBEdPersNo), QStringLiteral("TF_DbSelect")},
        {"tour number", onWidget(w.DBEdTourNr), QStringLiteral("TF_SelTour")},
        {"announcement date", onWidget(w.DBEdAlarmDate), QStringLiteral("TF_Kalender")},
        {"work instruction label", clickOn(w.LbArbeitsanweisung), QStringLiteral("TF_DbRtf")},
        {"work instruction panel", clickOn(w.DBRichText->viewport()), QStringLiteral("TF_DbRtf")},
    };
    // Each gesture starts from the located row and ends with a cancel, so an edit begun by one
    // can't affect the next.
    for (const auto& c : cases) {
        ASSERT_TRUE(termine()->locate(QStringLiteral("T_ID"), 1));
        EXPECT_EQ(ModalClassOf(c.act), c.opens) << c.gesture;
        termine()->cancel();
    }

    // What is chosen in the date's calendar and the object picker goes into the row.
    ASSERT_TRUE(termine()->locate(QStringLiteral("T_ID"), 1));
    QDate chosen;
    {
        // The inner block ends this script before the picker's script is set up, so each handles
        // only its own dialog.
        ModalScript calendar{[&chosen](QWidget* modal) {
            ASSERT_EQ(modal, F_Kalender);
            const QDate shown = F_Kalender->Calendar->selectedDate();
            // Takes the previous day, or the next one on the first of a month, so the day is
            // always on the month page shown: the 15th gives the 14th, the 1st gives the 2nd. Any
            // weekday will do, because the appointment has no tour.
            chosen = shown.addDays(shown.day() > 1 ? -1 : 1);
            DoubleClickCalendarDay(F_Kalender->Calendar, chosen);
        }};
        onGridCell("T_Date")();
        EXPECT_EQ(calendar.remaining(), 0);
    }
    {
        ModalScript picker{PickBySearch(QStringLiteral("13"))};
        onGridCell("T_Objekt")();
        EXPECT_EQ(picker.remaining(), 0);
    }
    // Both pickers only changed the row being edited, so the stored values can be checked only
    // after this post.
    termine()->post();
    EXPECT_EQ(stored("TermObj.DB", "T_ID", 1, "T_Date").toDate(), chosen);
    EXPECT_EQ(stored("TermObj.DB", "T_ID", 1, "T_Objekt").toInt(), 13);
    EXPECT_EQ(stored("TermObj.DB", "T_ID", 1, "T_ObjName").toString(), QStringLiteral("HAUS MOND"));

    // The done cell toggles without a dialog and the change is stored at once.
    ASSERT_TRUE(termine()->locate(QStringLiteral("T_ID"), 1));
    // An empty class name means that no modal window opened. The check below reads the stored
    // value without a post in between.
    EXPECT_EQ(ModalClassOf(onGridCell("T_Erledigt")), QString());
    EXPECT_TRUE(stored("TermObj.DB", "T_ID", 1, "T_Erledigt").toBool());
    FreeKalenderForm();
}
