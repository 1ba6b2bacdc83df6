// The monthly tour plan window: its grids show the month, a drag from one grid dropped on the tour
// grid moves the entry, the right button takes an entry up and a click puts it down with the
// cursor telling where it may go, and a month without day lists or held by another workstation
// opens nothing.
#include "MonTourFixture.h"
#include "PickerStep.h"
#include "core/startup/Hooks.h"
#include "planning/monplan/EditMonTour.h"
#include "planning/monplan/MonTourLock.h"
#include "planning/monplan/MonTourWiring.h"
#include "platform/report/ReportDesign.h"
#include "platform/ui/grid/MonthGrid.h"
#include "printforms/frame/ReportEntries.h"
#include "printforms/frame/ReportFormFrame.h"
#include "printforms/layout/FormLayout.h"
#include "printforms/planning/MonPlanReports.h"
#include "printforms/registry/SelForm.h"
#include "support/MenuRoads.h"
#include "support/ModalScript.h"
#include "support/MouseRoads.h"
#include "support/PdfText.h"
#include "support/WidgetFind.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace
{

class MonTourWindowTest : public MonTourFixture
{
protected:
    void SetUp() override
    {
        MonTourFixture::SetUp();
        addObject(1, 1, 10, QTime(8, 0), QTime(9, 15));
        addActivity({1, 1, 10, 100, 0, 1});
        addActivity({2, 1, 10, 200, 4});
        createModule();
        RegisterMonTourHooks();
    }
};

TEST_F(MonTourWindowTest, TheGridsShowTheMonthAndADropMovesTheActivity)
{
    TF_EditMonTour w;
    ASSERT_TRUE(w.OpenMonth(kYear, kMonth));
    EXPECT_EQ(w.windowTitle(), QString::fromUtf8("Tourenübersicht für März 2030"));
    auto* tours = FindChildNamed<MonthGrid>(&w, "GridTour");
    auto* objects = FindChildNamed<MonthGrid>(&w, "GridObjekt");
    auto* activities = FindChildNamed<MonthGrid>(&w, "GridTaetig");
    ASSERT_TRUE(tours && objects && activities);
    EXPECT_EQ(tours->cellText(0, 1), "1: Nord");
    EXPECT_EQ(tours->cellText(4, 0), " 4");
    EXPECT_EQ(tours->cellText(4, 1), "1");
    EXPECT_EQ(tours->cellText(11, 2), "1") << "a tour day without objects";
    EXPECT_EQ(objects->cellText(4, 1), "1:15");
    EXPECT_EQ(activities->cellText(4, 1), "R");
    EXPECT_EQ(activities->cellText(4, 2), "E");
    EXPECT_EQ(activities->cellText(5, 1), "");

    // The R of service 100 on the 4th dropped on tour 2 on the 11th: one execution moves.
    tours->dropCell(activities, 4, 1, 11, 2);
    EXPECT_EQ(MonTourFixture::activities(), (QStringList{"1/10/100:0", "1/10/200:0", "3/10/100:0"}));
    EXPECT_EQ(boxes->count(), 0) << boxes->texts().join('|').toStdString();
    EXPECT_EQ(w.selectedTour(), 2) << "the plan shows the target tour";
    EXPECT_EQ(activities->cellText(11, 1), "O");

    // A tour day dropped on another tour's row is refused: tour 1 keeps its day.
    tours->dropCell(tours, 4, 1, 18, 2);
    EXPECT_EQ(boxes->texts(), QStringList{"Ungültige Auswahl!"});
    EXPECT_EQ(valueOf("TglTour.DB", "A_TourID", 1, "A_Date").toDate(), day(4));
}

QPoint MtCellCentre(MonthGrid* grid, int column, int row)
{
    return grid->visualRect(grid->model()->index(row, column)).center();
}

void MtClick(MonthGrid* grid, Qt::MouseButton button, int column, int row)
{
    QTest::mouseClick(grid->viewport(), button, {}, MtCellCentre(grid, column, row));
}

// The cursor over the cell while a move is pending.
Qt::CursorShape MtCursorOver(MonthGrid* grid, int column, int row)
{
    QTest::mouseMove(grid->viewport(), MtCellCentre(grid, column, row));
    return grid->viewport()->testAttribute(Qt::WA_SetCursor) ? grid->viewport()->cursor().shape()
                                                             : Qt::ArrowCursor;
}

TEST_F(MonTourWindowTest, TheRightButtonTakesAnEntryUpAndAClickPutsItDown)
{
    TF_EditMonTour w;
    ASSERT_TRUE(w.OpenMonth(kYear, kMonth));
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    auto* tours = FindChildNamed<MonthGrid>(&w, "GridTour");
    auto* activities = FindChildNamed<MonthGrid>(&w, "GridTaetig");
    ASSERT_TRUE(tours && activities);

    // The E of service 200 on the 4th, taken up: it may go only on a day a tour runs.
    MtClick(activities, Qt::RightButton, 4, 2);
    EXPECT_EQ(w.selectedTaetig(), 200) << "the cell taken up is selected";
    ASSERT_TRUE(tours->movePending());
    EXPECT_EQ(MtCursorOver(tours, 12, 2), Qt::ForbiddenCursor) << "tour 2 has no day on the 12th";
    EXPECT_EQ(MtCursorOver(activities, 11, 2), Qt::ForbiddenCursor);
    EXPECT_EQ(MtCursorOver(tours, 11, 2), Qt::DragMoveCursor);
    MtClick(tours, Qt::LeftButton, 11, 2);
    EXPECT_EQ(MonTourFixture::activities(), (QStringList{"1/10/100:1", "3/10/200:0"}));
    EXPECT_EQ(boxes->count(), 0) << boxes->texts().join('|').toStdString();
    EXPECT_EQ(w.selectedTour(), 2);

    // A left click without a move only selects.
    MtClick(tours, Qt::LeftButton, 4, 1);
    EXPECT_EQ(w.selectedTour(), 1);
    EXPECT_EQ(MonTourFixture::activities(), (QStringList{"1/10/100:1", "3/10/200:0"}));

    // Tour 1's day on the 4th put down on tour 2's row: refused, the cursor said so before the click.
    MtClick(tours, Qt::RightButton, 4, 1);
    EXPECT_EQ(MtCursorOver(tours, 18, 2), Qt::ForbiddenCursor);
    MtClick(tours, Qt::LeftButton, 18, 2);
    EXPECT_EQ(boxes->texts(), QStringList{"Ungültige Auswahl!"});
    EXPECT_EQ(valueOf("TglTour.DB", "A_TourID", 1, "A_Date").toDate(), day(4));
    EXPECT_FALSE(tours->movePending());

    // On its own row, after "Ja", the whole tour day moves to the 18th.
    boxes->clear();
    boxes->enqueue(MessageAnswer::Yes);
    MtClick(tours, Qt::RightButton, 4, 1);
    EXPECT_EQ(MtCursorOver(tours, 18, 1), Qt::DragMoveCursor);
    MtClick(tours, Qt::LeftButton, 18, 1);
    EXPECT_EQ(boxes->texts(), QStringList{"Möchten Sie wirklich die gesamte Tour verlegen?"});
    EXPECT_EQ(valueOf("TglTour.DB", "A_TourID", 1, "A_Date").toDate(), day(18));
    EXPECT_EQ(tours->cellText(18, 1), "1");
    EXPECT_EQ(tours->cellText(4, 1), "");
}

TEST_F(MonTourWindowTest, NoWindowWithoutDayListsOrWhileAnotherWorkstationHasTheMonth)
{
    AppHooks().planning.ShowMonTourForm(QDate(kYear, kMonth + 1, 5));
    EXPECT_EQ(boxes->texts(), QStringList{"Keine Tageslisten gefunden!"});

    OtherSession other;
    MonTourMonthLock theirs(other.locks);
    theirs.acquire(kYear, kMonth);
    boxes->clear();
    AppHooks().planning.ShowMonTourForm(day(20));
    ASSERT_EQ(boxes->count(), 1);
    EXPECT_TRUE(boxes->texts().first().startsWith("Datensatz ist gesperrt von"))
        << boxes->texts().first().toStdString();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace

namespace
{

// The row whose label starts with the number.
int MtRowOf(MonthGrid* grid, int nr)
{
    for (int row = 1; row < grid->rowCount(); ++row)
        if (grid->cellText(0, row).startsWith(QStringLiteral("%1:").arg(nr)))
            return row;
    ADD_FAILURE() << "no row " << nr << " in " << grid->objectName().toStdString();
    return 0;
}

TEST_F(MonTourWindowTest, ADoubleClickOnAFilledCellOfEachGridOpensItsMenu)
{
    // Tour 1 on a day of last month with object 10 and two open services.
    const QDate past = QDate::currentDate().addMonths(-1);
    const QDate pastDay(past.year(), past.month(), 10);
    addTourDay(5, 1, pastDay, QStringLiteral("Nord"));
    addObject(5, 5, 10, QTime(8, 0), QTime(9, 0));
    addActivity({10, 5, 10, 100});
    addActivity({11, 5, 10, 200});
    ModalScript pickObject{PickBySearch(QStringLiteral("20"))};

    // One user's way: each row picks the tour by a click on its name, double-clicks the cell of the
    // row with the number on the day and chooses the item.
    const struct {
        QDate month;
        int tour;
        const char* grid;
        int nr;
        int day;
        const char* item; // nullptr: no menu opens
        QStringList states;
    } cases[] = {
        // A future E offers nothing, a future R its deletion.
        {day(1), 1, "GridTaetig", 200, 4, nullptr, {}},
        {day(1), 1, "GridTaetig", 100, 4, "Termin löschen", {"1/10/200:4", "5/10/100:0", "5/10/200:0"}},
        {day(1), 2, "GridTour", 2, 11, "Objekt einfügen",
            {"1/10/200:4", "3/20/100:0", "3/20/200:0", "5/10/100:0", "5/10/200:0"}},
        {pastDay, 1, "GridTaetig", 100, 10, "Termin erledigt setzen",
            {"1/10/200:4", "3/20/100:0", "3/20/200:0", "5/10/100:4", "5/10/200:0"}},
        {pastDay, 1, "GridObjekt", 10, 10, "Alle offenen Termine erledigt setzen",
            {"1/10/200:4", "3/20/100:0", "3/20/200:0", "5/10/100:4", "5/10/200:4"}},
        {pastDay, 1, "GridTour", 1, 9, nullptr, {}}, // a blank cell
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.grid) + " " + std::to_string(c.nr) + " day " + std::to_string(c.day));
        TF_EditMonTour w;
        ASSERT_TRUE(w.OpenMonth(c.month.year(), c.month.month()));
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        auto* grid = FindChildNamed<MonthGrid>(&w, c.grid);
        ASSERT_TRUE(grid);
        ClickCell(w.GridTour, MtRowOf(w.GridTour, c.tour), 0);
        DoubleClickCell(grid, MtRowOf(grid, c.nr), c.day);
        QMenu* menu = OpenPopupMenu();
        if (!c.item) {
            EXPECT_EQ(menu, nullptr);
            continue;
        }
        ASSERT_EQ(menu, w.PopupMenu);
        EXPECT_EQ(w.currentDate(), QDate(c.month.year(), c.month.month(), c.day));
        ChooseMenuItem(menu, QString::fromUtf8(c.item));
        EXPECT_FALSE(menu->isVisible());
        EXPECT_EQ(MonTourFixture::activities("A_State"), c.states);
        EXPECT_EQ(boxes->count(), 0) << boxes->texts().join('|').toStdString();
    }
    EXPECT_EQ(pickObject.remaining(), 0);
}

} // namespace

namespace
{

TEST_F(MonTourWindowTest, TheMonthButtonsMoveTheLockAlong)
{
    addTourDay(10, 1, QDate(kYear, kMonth + 1, 7), QStringLiteral("Nord"));
    OtherSession other;
    MonTourMonthLock theirs(other.locks);
    TF_EditMonTour w;
    ASSERT_TRUE(w.OpenMonth(kYear, kMonth));
    auto* back = FindChildNamed<QToolButton>(&w, "tbZurueck");
    auto* forward = FindChildNamed<QToolButton>(&w, "tbVor");
    ASSERT_TRUE(back && forward);
    EXPECT_FALSE(back->isEnabled()) << "February has no day lists";
    ASSERT_TRUE(forward->isEnabled());
    EXPECT_NE(Refusal([&] { theirs.acquire(kYear, kMonth); }), "");

    forward->click();
    EXPECT_EQ(w.windowTitle(), QString::fromUtf8("Tourenübersicht für April 2030"));
    EXPECT_EQ(FindChildNamed<QLineEdit>(&w, "edMonat")->text(), "April 2030");
    EXPECT_TRUE(back->isEnabled());
    EXPECT_FALSE(forward->isEnabled());
    EXPECT_EQ(Refusal([&] { theirs.acquire(kYear, kMonth); }), "") << "March was let go";
    EXPECT_TRUE(FindChildNamed<QWidget>(&w, "pnKeineObjekte")->isVisibleTo(&w));

    // Back to March, which the other workstation holds now: the plan stays on April.
    back->click();
    ASSERT_EQ(boxes->count(), 1);
    EXPECT_TRUE(boxes->texts().first().startsWith("Datensatz ist gesperrt von"));
    EXPECT_EQ(w.month().month(), kMonth + 1);
}

TEST_F(MonTourWindowTest, TheObjectListOfAllToursPrints)
{
    addObject(2, 3, 20, QTime(9, 0), QTime(9, 30));
    addRow(QStringLiteral("QrFrmDef.DB"),
        {{"QF_ID", 72001}, {"Q_FormType", 72000}, {"Q_SelectGroup", 72000}, {"Q_Protect", false},
            {"Q_Filename", "ORM72001.QFD"}, {"Q_Comment", "Monatsplan Objekte"}});
    ASSERT_TRUE(SaveFormLayoutFile(
        MandantQrfdPath + QStringLiteral("ORM72001.QFD"), LayoutDocumentOf(*CreateTQRMonObj())));
    ReportEntries().PrintMonObjReport = RunMonObjReport;
    QString text;
    bool previewed = false;
    const ReportOutputHandler previous = SetReportOutputHandler([&](Report& report, bool preview) {
        previewed = preview;
        const QString pdf = home.file(QStringLiteral("objekte.pdf"));
        report.exportToPdf(pdf);
        text = PdfPages(pdf).join(QString());
    });
    TF_EditMonTour w;
    ASSERT_TRUE(w.OpenMonth(kYear, kMonth));
    ModalScript script{[](QWidget* modal) {
        auto* choice = qobject_cast<TF_SelForm*>(modal);
        ASSERT_NE(choice, nullptr);
        choice->OKBtn->click();
    }};
    FindChildNamed<QPushButton>(&w, "btnVorschauObjListe")->click();
    SetReportOutputHandler(previous);
    EXPECT_EQ(script.remaining(), 0);
    EXPECT_TRUE(previewed);
    for (const char* part : {"(alle)", "3/2030", "Haus A", "Haus B", "75", "30"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
    EXPECT_EQ(w.month().objects().size(), 1) << "the plan keeps the selected tour's objects";
}

} // namespace
