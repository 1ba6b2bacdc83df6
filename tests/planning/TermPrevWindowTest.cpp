// The execution-date preview window: opened from the tour window (its tour) and from the object
// window's services page (every tour), its range edge, cell colours, and a failed fill.
#include "core/startup/Hooks.h"
#include "masterdata/MasterDataWindowFixture.h"
#include "masterdata/objects/ObjTaetigPage.h"
#include "masterdata/objects/Objekt.h"
#include "planning/dates/DatesHooks.h"
#include "planning/dates/TermPrev.h"
#include "planning/tours/Touren.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/Session.h"
#include "platform/db/table/Table.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/grid/MonthGrid.h"
#include "support/MenuRoads.h"
#include "support/ModalScript.h"
#include "support/WidgetFind.h"

#include <QAction>
#include <QGuiApplication>
#include <QMap>
#include <QMenu>
#include <QTest>

namespace
{

using TermPrevMarks = QMap<QDate, QString>;

// Every mark of the preview's grid by the day of its cell.
TermPrevMarks GridMarks(const TF_TermPrev& w)
{
    // Row 0 and column 0 hold the month and day labels, so both loops start at 1. Blank cells are
    // skipped before cellDate() is asked, which keeps cells such as 30 February out of the map.
    TermPrevMarks marks;
    for (int row = 1; row < TermPrevModel::Rows; ++row)
        for (int col = 1; col < TermPrevModel::Columns; ++col)
            if (const QString text = w.Grid->cellText(col, row); !text.isEmpty())
                marks.insert(w.days().cellDate(col, row), text);
    return marks;
}

// A step that takes the preview's marks and closes it.
ModalScript::Step ReadPreview(TermPrevMarks& marks)
{
    // The step keeps a reference to the caller's map, so that map must outlive the script. The
    // marks are copied before reject(), because the opening code frees the window once it has been
    // shown. A failed assertion leaves only this lambda, not the test.
    return [&marks](QWidget* modal) {
        auto* w = qobject_cast<TF_TermPrev*>(modal);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->objectName(), QStringLiteral("TF_TermPrev"));
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Termin-Vorschau"));
        EXPECT_NE(FindChildNamed<MonthGrid>(w, "GridTermPrev"), nullptr);
        marks = GridMarks(*w);
        w->reject();
    };
}

} // namespace

// Object 7 with the weekly service 30 on tours 1 and 2, both without weekday (next dates in 10 and
// 20 days); day lists of tour 1 in 3 days, on the range's last day and one year after the range
// start, of tour 2 in 5 days, and of tour 1 with another service in 4 days.
class TermPrevWindowTest : public MasterDataWindowFixture
{
protected:
    TermPrevWindowTest()
        : MasterDataWindowFixture({10, 14}, QStringLiteral("termprev"))
    {
    }

    void SetUp() override
    {
        MasterDataWindowFixture::SetUp();
        addRow("Objekte.DB", {{"O_ID", 1}, {"O_Nr", 7}, {"O_Match", "HAUS"}, {"O_Aktiv", true}});
        // Object 8 gets no ObjTaet row: it is the object without services whose preview entry must
        // be disabled.
        addRow("Objekte.DB", {{"O_ID", 2}, {"O_Nr", 8}, {"O_Match", "LEER"}, {"O_Aktiv", true}});
        addRow("Taetig.DB", {{"T_ID", 1}, {"T_Nr", 30}, {"T_Match", "FENSTER"}});
        // Service 31 is not assigned to the object; it exists only for day list 5, which a preview
        // of service 30 has to filter out.
        addRow("Taetig.DB", {{"T_ID", 2}, {"T_Nr", 31}, {"T_Match", "TREPPE"}});
        addRow("ObjTaet.db",
            {{"TS_ID", 1}, {"TS_Objekt", 7}, {"TS_Taetigkeit", 30}, {"TS_Modus", 1}, {"TS_Func", 0}});
        // With weekday 0 each tour is expected to contribute a single "P" at its TO_NextDate, not
        // a weekly series.
        for (int nr : {1, 2}) {
            addRow("Touren.db",
                {{"TO_ID", nr}, {"TO_Nr", nr}, {"TO_Wochentag", 0}, {"TO_NextDate", today.addDays(10 * nr)}});
            addRow("TourObj.db", {{"T_TourID", nr}, {"TO_TourNr", nr}, {"TO_Objekt", 7}});
        }
        // Lists 1 and 2 belong in tour 1's preview. List 3 falls one day past the range, list 4
        // shows only when every tour is previewed, and list 5 never shows. The day offsets all
        // differ, so no mark can hide another in the map.
        addDayList(1, 1, today.addDays(3), 30);
        addDayList(2, 1, rangeEnd, 30);
        addDayList(3, 1, rangeStart.addYears(1), 30);
        addDayList(4, 2, today.addDays(5), 30);
        addDayList(5, 1, today.addDays(4), 31);
        RegisterDatesHooks();
    }

    void TearDown() override
    {
        // Tests open different windows, or none; deleting a null pointer does nothing, so one
        // teardown serves them all. The windows go before the base fixture is taken down.
        delete F_TermPrev.data();
        delete F_Tour.data();
        FreeObjektForm();
        MasterDataWindowFixture::TearDown();
    }

    // Stores one day list as a chain of day, object and activity. The same id serves as key on all
    // three levels and as the A_TourID that ties them together, so each call needs an id of its
    // own.
    static void addDayList(int id, int tourNr, const QDate& date, int taetigNr)
    {
        addRow("TglTour.DB", {{"A_TourID", id}, {"A_Date", date}, {"A_TourNr", tourNr}});
        addRow("TglObj.DB", {{"A_TOID", id}, {"A_TourID", id}, {"A_ObjektNr", 7}});
        addRow("TglTaet.DB",
            {{"A_TOTID", id}, {"A_TourID", id}, {"A_ObjNr", 7}, {"A_TaetigNr", taetigNr}, {"A_State", 1}});
    }

    // Members are initialised in the order they are declared, and each date is computed from the
    // one before it, so the order must stay. For 15 March 2027 the range start is 1 March 2027 and
    // the range end 29 February 2028.
    const QDate today = QDate::currentDate();
    const QDate rangeStart = QDate(today.year(), today.month(), 1);
    const QDate rangeEnd = rangeStart.addYears(1).addDays(-1);
};

TEST_F(TermPrevWindowTest, TheTourWindowPreviewsItsOwnTour)
{
    CreateTourForm();
    F_Tour->show();
    F_Tour->FormActivate();
    // The menu entry is enabled only for a tour with services, so the detail table is checked
    // before the menu is opened.
    ASSERT_TRUE(dm().TabTour->locate(QStringLiteral("TO_Nr"), 1));
    ASSERT_FALSE(dm().TabTourTaetig->isEmpty());
    TermPrevMarks marks;
    // The script has to exist before the menu item is chosen, because that call does not return
    // until the modal preview is closed. A remaining count of 0 afterwards proves that the preview
    // did open.
    ModalScript script({ReadPreview(marks)});
    RightClickCell(F_Tour->GridTourTaetig, F_Tour->GridTourTaetig->currentIndex().row(),
        F_Tour->GridTourTaetig->currentIndex().column());
    ASSERT_EQ(OpenPopupMenu(), F_Tour->PopupTaetig);
    ASSERT_TRUE(F_Tour->Terminvorschau1->isEnabled());
    ChooseMenuItem(F_Tour->PopupTaetig, F_Tour->Terminvorschau1->text());
    EXPECT_EQ(script.remaining(), 0);
    EXPECT_EQ(boxes->count(), 0) << boxes->texts().join(u'|').toStdString();
    // "P" comes from the tour's next date and "T" from stored day lists. Tour 2's days 5 and 20
    // and the other service's day 4 must be absent.
    EXPECT_EQ(marks, (TermPrevMarks{{today.addDays(10), "P"}, {today.addDays(3), "T"}, {rangeEnd, "T"}}))
        << "a day list one year after the range start lies beyond the range";
    EXPECT_FALSE(F_TermPrev) << "freed after it was shown";
}

TEST_F(TermPrevWindowTest, TheObjectWindowPreviewsEveryTourOfTheCurrentService)
{
    CreateObjektForm();
    F_Objekt->show();
    F_Objekt->FormActivate();
    ObjTaetigPage* page = F_Objekt->TsTaetigkeit;

    // An object without services offers no preview.
    ASSERT_TRUE(dm().TabObjekt->locate(QStringLiteral("O_Nr"), 8));
    // Moving the table is followed by an explicit ObjectChanged(), so the page shows the located
    // object's services before its menu is opened.
    page->ObjectChanged();
    // The grid has no service row to aim at, so the click goes to a fixed point of the viewport.
    RightClickAt(page->GridOTaetig->viewport(), QPoint(20, 10));
    ASSERT_EQ(OpenPopupMenu(), page->PopupTaetig);
    EXPECT_FALSE(page->TerminVorschau1->isEnabled());
    // Closes this popup so that the next OpenPopupMenu() finds the one opened for object 7.
    QTest::keyClick(page->PopupTaetig, Qt::Key_Escape);

    ASSERT_TRUE(dm().TabObjekt->locate(QStringLiteral("O_Nr"), 7));
    page->ObjectChanged();
    RightClickCell(page->GridOTaetig, page->GridOTaetig->currentIndex().row(),
        page->GridOTaetig->currentIndex().column());
    ASSERT_EQ(OpenPopupMenu(), page->PopupTaetig);
    ASSERT_TRUE(page->TerminVorschau1->isEnabled());
    TermPrevMarks marks;
    ModalScript script({ReadPreview(marks)});
    ChooseMenuItem(page->PopupTaetig, page->TerminVorschau1->text());
    EXPECT_EQ(script.remaining(), 0);
    EXPECT_EQ(boxes->count(), 0) << boxes->texts().join(u'|').toStdString();
    // Both tours contribute here: days 10 and 3 and the range end from tour 1, days 20 and 5 from
    // tour 2. Service 31 on day 4 still stays out.
    EXPECT_EQ(marks,
        (TermPrevMarks{{today.addDays(10), "P"}, {today.addDays(20), "P"}, {today.addDays(3), "T"},
            {today.addDays(5), "T"}, {rangeEnd, "T"}}));
}

TEST_F(TermPrevWindowTest, TheRangeEndsTheDayBeforeTheSameDateAYearOn)
{
    // The date passed in acts as today, so the expectations don't depend on the clock. The range
    // starts on the first of its month: row 1 is 03/2027 and row 12 is 02/2028.
    TF_TermPrev w(QDate(2027, 3, 15));
    EXPECT_EQ(w.Grid->cellText(0, 1), QStringLiteral("03/2027"));
    EXPECT_EQ(w.Grid->cellText(0, 12), QStringLiteral("02/2028"));
    EXPECT_EQ(w.Grid->cellText(31, 0), QStringLiteral("31"));
    // 1 March 2028 is the first day past the range, and its mark is dropped without an error. 29
    // February is the last day inside, and 13 March lies before today but is still kept.
    w.MarkDay(QLatin1Char('P'), QDate(2028, 3, 1));
    w.MarkDay(QLatin1Char('T'), QDate(2028, 2, 29));
    w.MarkDay(QLatin1Char('P'), QDate(2027, 3, 13)); // a Saturday
    w.MarkDay(QLatin1Char('T'), QDate(2027, 3, 15)); // today
    EXPECT_EQ(GridMarks(w),
        (TermPrevMarks{{QDate(2028, 2, 29), "T"}, {QDate(2027, 3, 13), "P"}, {QDate(2027, 3, 15), "T"}}));

    // The column is the day of the month and the row the month counted from 1. An invalid QColor()
    // means that no frame is expected.
    struct Case {
        int col;
        int row;
        QColor background;
        QColor frame;
    };
    const QColor blue(32, 32, 255);
    // A mark wins over the weekend colour: Saturday the 13th is yellow for its "P", while the
    // unmarked Sunday the 14th is green. A "T" turns a cell blue, and only today, the 15th, also
    // gets a frame.
    const Case cases[] = {
        {30, 12, QColor(160, 160, 160), QColor()}, // 30 February 2028
        {13, 1, Qt::yellow, QColor()}, // "P" over the weekend
        {14, 1, QColor(0, 255, 0), QColor()}, // Sunday
        {16, 1, Qt::white, QColor()},
        {15, 1, blue, Qt::yellow}, // today listed
        {29, 12, blue, QColor()},
    };
    for (const Case& c : cases) {
        // A fresh style for each cell keeps a frame set for one case from leaking into the next.
        MonthGridCellStyle style;
        w.Grid->cellStyle(c.col, c.row, style);
        EXPECT_EQ(style.background, c.background) << c.col << "/" << c.row;
        EXPECT_EQ(style.frame, c.frame) << c.col << "/" << c.row;
        EXPECT_TRUE(style.bold);
        EXPECT_EQ(style.pointSize, 12);
    }
    // A second window with the 16th as today and no marks shows the other frame colour: dark blue
    // instead of the yellow used when today is marked.
    TF_TermPrev plain(QDate(2027, 3, 16));
    MonthGridCellStyle style;
    plain.Grid->cellStyle(16, 1, style);
    EXPECT_EQ(style.frame, QColor(Qt::darkBlue)) << "today unmarked";
}

TEST_F(TermPrevWindowTest, AFailedFillIsReportedAndNothingIsShown)
{
    // Without this table the stored day lists can't be read, which forces the fill to fail after
    // the window has been created.
    Session::instance().database(QStringLiteral("TuloDB"))->dropTable(QStringLiteral("TglObj.DB"));
    ASSERT_TRUE(AppHooks().planning.CreateTermPrevForm());
    ASSERT_TRUE(F_TermPrev);
    AppHooks().planning.FillTermPrev(1, 7, 30, false);
    ASSERT_EQ(boxes->count(), 1);
    EXPECT_TRUE(boxes->texts().first().contains(QStringLiteral("TglObj")))
        << boxes->texts().first().toStdString();
    ASSERT_FALSE(F_TermPrev);
    // No ModalScript is installed here, so a preview that did open would wait for input and hang
    // the test.
    AppHooks().planning.ShowTermPrevForm(); // nothing left to show; must not block
    // Qt keeps override cursors on a stack and returns null only when it is empty, so the failure
    // path must undo each cursor it set.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the normal cursor is back";
}

TEST_F(TermPrevWindowTest, TheTourWindowOffersNoPreviewForATourWithoutServices)
{
    // Tour 3 has a weekday but no TourObj row, so it has no objects and therefore no services to
    // preview.
    addRow("Touren.db", {{"TO_ID", 3}, {"TO_Nr", 3}, {"TO_Wochentag", 2}});
    CreateTourForm();
    F_Tour->show();
    F_Tour->FormActivate();
    ASSERT_TRUE(dm().TabTour->locate(QStringLiteral("TO_Nr"), 3));
    ASSERT_TRUE(dm().TabTourTaetig->isEmpty());
    RightClickAt(F_Tour->GridTourTaetig->viewport(), QPoint(20, 10));
    ASSERT_EQ(OpenPopupMenu(), F_Tour->PopupTaetig);
    EXPECT_FALSE(F_Tour->Terminvorschau1->isEnabled());
    // Closes the popup before TearDown() deletes the window it belongs to.
    QTest::keyClick(F_Tour->PopupTaetig, Qt::Key_Escape);
}
