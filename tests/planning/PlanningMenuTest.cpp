// The planning windows are reached from the main window's menu and tool bar, and from the
// day-list window's buttons, each after the check of its own right.
#include "planning/PlanningMenu.h"

#include "ModalTitle.h"
#include "core/startup/Hooks.h"
#include "core/startup/Rights.h"
#include "masterdata/MasterDataWindowFixture.h"
#include "planning/daylist/Taglist.h"
#include "planning/generation/TaglistProgressPanel.h"
#include "planning/tours/Touren.h"
#include "platform/ui/grid/ColumnsByContent.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "shell/dialogs/SelDaterange.h"
#include "shell/main/MainMenuTree.h"
#include "shell/main/MenuRegistry.h"
#include "shell/main/Tulomain.h"
#include "support/LoopIdle.h"
#include "support/ModalScript.h"
#include "support/WidgetFind.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

namespace
{

// Drives the planning windows through the real main window and a day-list window, the way a user's
// clicks would. The fixture fills the menu registry before it builds the menu, and the tests then
// trigger actions and buttons and compare the title of the modal window that opens, or the message
// shown when a right is missing. The later tests start a generation run from the day-list window
// and measure where its progress panel stands. Rights and the main and tour windows are global
// state, which the tests change and the fixture sets up and clears away.
const QString kNoRight = QStringLiteral("Sie haben keine Berechtigung für diese Funktion.");

class PlanningMenuTest : public MasterDataWindowFixture
{
protected:
    // The list contains the rights the tests withdraw further down: 14, 15, 17, 19, 20 and 46.
    PlanningMenuTest()
        : MasterDataWindowFixture({14, 15, 16, 17, 19, 20, 40, 46}, QStringLiteral("planung"))
    {
    }

    void SetUp() override
    {
        MasterDataWindowFixture::SetUp();
        // Emptied first, so that the menu is built from the planning actions registered here and
        // from no leftovers of an earlier test.
        ClearMenuActions();
        RegisterPlanningMenuActions();
        // A fatal failure here leaves SetUp before the null main window is dereferenced, and gtest
        // then skips the test body but still runs TearDown.
        ASSERT_TRUE(CreateMainWindow(false, nullptr));
        BuildMainMenu(*F_TuloMain);
    }

    void TearDown() override
    {
        // Only one test creates the tour window; for the others the pointer is null and the delete
        // does nothing. It goes before the main window and the registry, in reverse order of their
        // creation.
        delete F_Tour.data();
        FreeMainWindow();
        ClearMenuActions();
        MasterDataWindowFixture::TearDown();
    }

    // Gives null when the main window has no action of that name, which is why the table test
    // asserts the result before using it.
    static QAction* item(const char* name) { return F_TuloMain->findChild<QAction*>(QLatin1String(name)); }
    static QToolButton* speedButton(const char* name)
    {
        return F_TuloMain->findChild<QToolButton*>(QLatin1String(name));
    }
};

} // namespace

TEST_F(PlanningMenuTest, MenuItemsAndSpeedButtonsOpenTheirWindowsOnlyWithTheirRights)
{
    struct Case {
        const char* item;
        const char* button; // nullptr: no speed button
        TRightFunction function;
        const char* title;
    };
    // The function number is the index into the user's rights that the loop sets to 0 for that
    // row. A row without a speed button is tested through its menu item alone.
    const Case cases[] = {
        {"Tagesliste1", "btnTaglist", 15, "Tageslisten"},
        {"Termine1", "sbtnTermine", 20, "Erfassung Terminaufträge"},
        {"Kontrollberichte1", "btnBericht", 19, "Kontrollberichte"},
        {"Kontrollberichte2", nullptr, 46, "Kontrollberichte [Ablage]"},
    };
    for (const Case& c : cases) {
        QAction* action = item(c.item);
        ASSERT_NE(action, nullptr) << c.item;
        EXPECT_TRUE(action->isEnabled()) << c.item;
        // ModalTitleOf runs the action and gives back the title of the modal window it opened; the
        // empty string further down stands for no window.
        EXPECT_EQ(ModalTitleOf([action] { action->trigger(); }), QString::fromUtf8(c.title)) << c.item;
        if (c.button) {
            QToolButton* button = speedButton(c.button);
            ASSERT_NE(button, nullptr) << c.button;
            EXPECT_TRUE(button->isEnabled()) << c.button;
            EXPECT_EQ(ModalTitleOf([button] { button->click(); }), QString::fromUtf8(c.title)) << c.button;
        }
        // The right is withdrawn after the menu was built, so the refusal must come from a check
        // made at the click. The old value is put back at the end, so that the next row starts
        // with full rights.
        const int granted = CurrentUser.rights[c.function];
        CurrentUser.rights[c.function] = 0;
        boxes->clear();
        EXPECT_EQ(ModalTitleOf([action] { action->trigger(); }), QString()) << c.item;
        EXPECT_EQ(boxes->texts(), QStringList{kNoRight}) << c.item;
        CurrentUser.rights[c.function] = granted;
    }

    // The tour window lives beside the main window and is only shown.
    AppHooks().planning.CreateTourForm();
    ASSERT_TRUE(F_Tour);
    CurrentUser.rights[14] = 0;
    // Cleared so that the list compared below holds the message of this click alone.
    boxes->clear();
    speedButton("btnTouren")->click();
    EXPECT_FALSE(F_Tour->isVisible());
    EXPECT_EQ(boxes->texts(), QStringList{kNoRight});
    CurrentUser.rights[14] = AllRightBits;
    ASSERT_TRUE(item("Touren1")->isEnabled());
    item("Touren1")->trigger();
    EXPECT_TRUE(F_Tour->isVisible());
    // Hidden again, so that the speed button has to show the window itself and cannot pass on the
    // menu item's result.
    F_Tour->hide();
    speedButton("btnTouren")->click();
    EXPECT_TRUE(F_Tour->isVisible());
    F_Tour->hide();
}

TEST_F(PlanningMenuTest, TheDayListWindowsButtonsOpenTheGenerationTheMonthAndTheOpenList)
{
    const QDate today = QDate::currentDate();
    // The single tour day of today; the record count of 1 after the dialogs relies on it.
    addRow(QStringLiteral("TglTour.DB"), {{"A_TourID", 1}, {"A_Date", today}, {"A_TourNr", 1}});
    TF_Taglist window;
    window.SetCurrentDate(today);
    auto* erzeugen = FindChildNamed<QPushButton>(&window, "btnErzeugen");
    auto* uebersicht = FindChildNamed<QPushButton>(&window, "btnUebersicht");
    // The window is not shown in this test, so isVisible would be false for its buttons in any
    // case; isHidden tells whether a button itself was hidden.
    EXPECT_FALSE(erzeugen->isHidden());
    EXPECT_FALSE(uebersicht->isHidden());
    EXPECT_EQ(ModalTitleOf([erzeugen] { erzeugen->click(); }), QStringLiteral("Datumsbereich wählen"));
    EXPECT_TRUE(ModalTitleOf([uebersicht] {
        uebersicht->click();
    }).startsWith(QStringLiteral("Tourenübersicht für ")));
    auto* openList = FindChildNamed<QAction>(&window, "OffenlisteAlleTouren");
    EXPECT_EQ(ModalTitleOf([openList] { openList->trigger(); }),
        QStringLiteral("Soforterledigung offener Tätigkeiten"));
    // The day list shows its date again afterwards.
    EXPECT_EQ(DataModule1->TabTglTour->recordCount(), 1);

    // Without their rights the buttons are not offered.
    CurrentUser.rights[15] = RightView | RightChange;
    CurrentUser.rights[17] = 0;
    // Changing the rights does not touch the window. Setting the date again makes it look at them
    // and hide the buttons.
    window.SetCurrentDate(today);
    EXPECT_TRUE(erzeugen->isHidden());
    EXPECT_TRUE(uebersicht->isHidden());
}

TEST_F(PlanningMenuTest, TheObjectWindowsPlanCheckOpensItsWindow)
{
    // Calls the hook directly instead of going through the object window; the assertion makes sure
    // that something is installed behind it.
    ASSERT_TRUE(AppHooks().planning.ShowPlanCheckForm.isSet());
    EXPECT_EQ(ModalTitleOf([] { AppHooks().planning.ShowPlanCheckForm(); }),
        QStringLiteral("Nicht planbare Objekttätigkeiten"));
}

namespace
{

// Clicks "Erzeugen" of the window and takes the proposed period; the run's progress panel.
TF_TaglistProgress* RunFromTheWindow(TF_Taglist& window)
{
    // The script must exist before the click, because the period dialog runs its own event loop
    // inside the click and returns only when the step has pressed OK.
    ModalScript period{[](QWidget* modal) {
        auto* range = qobject_cast<TF_SelDateRange*>(modal);
        ASSERT_NE(range, nullptr);
        QTest::mouseClick(range->btnOK, Qt::LeftButton);
    }};
    QTest::mouseClick(FindChildNamed<QPushButton>(&window, "btnErzeugen"), Qt::LeftButton);
    // Zero steps left proves that the dialog came up. This is an EXPECT because gtest's ASSERT
    // macros cannot be used in a function that returns a value.
    EXPECT_EQ(period.remaining(), 0);
    // The panel belongs to the window and goes with it, so callers must not delete it. The result
    // is null when the run left no panel, and the tests assert that first.
    return window.findChild<TF_TaglistProgress*>();
}

} // namespace

// The run's progress panel stands over the day-list window whose "Erzeugen" was clicked, also
// while the window system still names another window the active one (a busy machine).
TEST_F(PlanningMenuTest, TheProgressPanelBelongsToTheDayListWindowWhateverWindowIsActive)
{
    F_TuloMain->show();
    // Names the main window as the active one, so a panel that took the active window as its
    // parent would be found under it in the last check.
    QApplication::setActiveWindow(F_TuloMain);
    TF_Taglist window;
    window.show();
    auto* panel = RunFromTheWindow(window);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(F_TuloMain->findChild<TF_TaglistProgress*>(), nullptr);
}

// The panel keeps its counts after the run beside the tour days, over none of them, and within
// its window, at a small and a large window.
TEST_F(PlanningMenuTest, TheProgressPanelStandsBesideTheTourDaysInsideItsWindow)
{
    for (const QSize size : {QSize(1000, 700), QSize(1260, 960)}) {
        SCOPED_TRACE(size.width());
        // A new window for each size, so that the panel found is the one of this run.
        TF_Taglist window;
        window.setGeometry(QRect(QPoint(0, 30), size));
        window.show();
        auto* panel = RunFromTheWindow(window);
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->isVisible());
        const auto* tours = FindChildNamed<QWidget>(&window, "GridTour");
        // The grid's rectangle is moved to screen coordinates, in which the frames of panel and
        // window are given too.
        const QRect toursOnScreen(tours->mapToGlobal(QPoint(0, 0)), tours->size());
        EXPECT_FALSE(panel->frameGeometry().intersects(toursOnScreen));
        EXPECT_LE(panel->frameGeometry().right(), window.frameGeometry().right());
        // Keeps the panel from getting its room by squeezing the tour days.
        EXPECT_GE(tours->width(), 500);
    }
}

// Long tour descriptions and staff names stand whole in the tour days of a small window, and the
// run's panel takes the room left beside them, over none of them; a large window has room for
// both, and the panel stands 60 pixels beside the tour days.
TEST_F(PlanningMenuTest, TheTourDaysShowLongNamesWholeAndThePanelTakesTheRoomLeftBesideThem)
{
    const QDate day = QDate::currentDate().addDays(-1);
    addRow(QStringLiteral("TglTour.DB"),
        {{"A_TourID", 1}, {"A_Date", day}, {"A_TourNr", 101}, {"A_Pattern", "MO-FR"}, {"A_PersNr", 4711},
            {"A_PersName", "Schmidt-Müller, Hannelore"},
            {"A_Bezeichnung", "Unterhaltsreinigung Wohnanlage Am Stadtp"}});
    addRow(QStringLiteral("TglTour.DB"),
        {{"A_TourID", 2}, {"A_Date", day}, {"A_TourNr", 102}, {"A_Pattern", "WOCHE"}, {"A_PersNr", 4712},
            {"A_PersName", "Wagner-Kowalczyk, Maximilian"},
            {"A_Bezeichnung", "Glasreinigung Bürohaus Königstraße 12-14"}});
    const struct {
        QSize size;
        bool roomForBoth;
    } windows[] = {{QSize(1000, 700), false}, {QSize(1260, 960), true}};
    for (const auto& w : windows) {
        SCOPED_TRACE(w.size.width());
        TF_Taglist window;
        window.SetCurrentDate(day);
        window.setGeometry(QRect(QPoint(0, 30), w.size));
        window.show();
        // Column widths and layout settle through events, so measuring waits for the exposed
        // window and an idle loop.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_TRUE(RunUntilIdle());
        DbGrid* tours = window.GridTour;
        ASSERT_EQ(tours->model()->rowCount(), 2);
        for (int l = 0; l < tours->model()->columnCount(); ++l) {
            if (!tours->isColumnHidden(l)) {
                EXPECT_GE(tours->columnWidth(l), CellsWidth(*tours, l, 2))
                    << tours->model()->headerData(l, Qt::Horizontal).toString().toStdString();
            }
        }
        // Wide columns alone could also be had by scrolling; without a scroll bar they fit into
        // the grid together.
        EXPECT_FALSE(tours->horizontalScrollBar()->isVisible());

        auto* panel = RunFromTheWindow(window);
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(RunUntilIdle());
        // The grid's right edge inside the window plus the window's own x position gives the edge
        // on the screen.
        const int toursRight = window.pos().x() + tours->mapTo(&window, QPoint(tours->width(), 0)).x();
        EXPECT_GE(panel->frameGeometry().left(), toursRight) << "over none of the tour days";
        EXPECT_LE(panel->frameGeometry().right(), window.frameGeometry().right());
        if (w.roomForBoth) {
            // With the tour days ending at 800 and a distance of 60, the panel may start anywhere
            // from 858 to 862.
            EXPECT_NEAR(panel->frameGeometry().left(), toursRight + TF_TaglistProgress::kBesideTourGrid, 2);
        }
    }
}
