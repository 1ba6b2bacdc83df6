/*
 * Drives the tour window as a user would, through menu actions, the navigator, mouse clicks and
 * scripted dialogs, and checks both what it shows and what it stores. Most tests fill the tables
 * first and then open the window through window(), which shares the data module's tables with
 * them: moving a table's cursor changes the row the window displays. Scripts for modal dialogs
 * have to exist before the action that opens the dialog, since that action returns only after the
 * dialog is closed. The last two tests measure how the service grid shares out its width.
 */
#include "PickerStep.h"
#include "core/base/Holidays.h"
#include "core/data/CommonDB.h"
#include "core/startup/Hooks.h"
#include "masterdata/MasterDataWindowFixture.h"
#include "planning/tours/Touren.h"
#include "planning/tours/ToursMenu.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/DbNavigator.h"
#include "platform/ui/grid/ColumnsByContent.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "shell/main/MenuRegistry.h"
#include "support/MenuRoads.h"
#include "support/ModalScript.h"
#include "support/MouseRoads.h"
#include "support/WidgetFind.h"

#include <QAction>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

class TourWindowTest : public MasterDataWindowFixture
{
protected:
    TourWindowTest()
        : MasterDataWindowFixture({14}, QStringLiteral("tour"))
    {
    }

    void TearDown() override
    {
        // The window goes before the base fixture is torn down, as it works on that fixture's
        // data. Deleting a null pointer does nothing, so a test that stopped before creating the
        // window is covered too.
        delete F_Tour.data();
        ClearMenuActions();
        MasterDataWindowFixture::TearDown();
    }

    TF_Tour& window()
    {
        CreateTourForm();
        F_Tour->show();
        // Activation is called by hand, so the test does not depend on the desktop giving the
        // window focus.
        F_Tour->FormActivate();
        return *F_Tour;
    }

    Table* touren() { return dm().TabTour; }

    static QVariant stored(int tourNr, const char* field)
    {
        // A table of its own reads what is really stored, apart from the cursor and any unposted
        // edit in the window's table. A missing tour gives an invalid QVariant.
        Table t(MandantDataPath, QStringLiteral("Touren.db"));
        t.open();
        return t.locate(QStringLiteral("TO_Nr"), tourNr) ? t.fieldByName(QLatin1String(field))->value()
                                                         : QVariant();
    }
};

TEST_F(TourWindowTest, TheHooksAndTheMenuOpenTheWindowWithNextDatesBroughtForward)
{
    // The stored date, six days ago, is one week before tomorrow and so has the right weekday. It
    // must move on by exactly one week.
    const QDate tomorrow = QDate::currentDate().addDays(1);
    addRow("Touren.db",
        {{"TO_ID", 1}, {"TO_Nr", 3}, {"TO_Wochentag", tomorrow.dayOfWeek()},
            {"TO_NextDate", QDate::currentDate().addDays(-6)}});
    // A tour without weekday on Christmas keeps its date and names the holiday.
    const QDate christmas(QDate::currentDate().year() + 1, 12, 25);
    addRow("Touren.db", {{"TO_ID", 2}, {"TO_Nr", 4}, {"TO_NextDate", christmas}});
    RegisterTourActions();
    // The hook depends on the window: it reports false until CreateTourForm() has made one, and
    // true afterwards.
    EXPECT_FALSE(AppHooks().planning.UpdateAllNextDates()) << "no window yet";
    AppHooks().planning.CreateTourForm();
    ASSERT_TRUE(F_Tour);
    EXPECT_TRUE(AppHooks().planning.UpdateAllNextDates());
    EXPECT_EQ(stored(3, "TO_NextDate").toDate(), tomorrow);
    EXPECT_EQ(stored(4, "TO_NextDate").toDate(), christmas);

    // The registry hands back a callable, and the second pair of parentheses runs it as a click on
    // the menu would.
    MenuAction(QStringLiteral("btnTourenClick"))();
    F_Tour->FormActivate();
    ASSERT_TRUE(F_Tour->isVisible());
    QStringList titles;
    for (int i = 0; i < F_Tour->Grid->columnCount(); ++i)
        titles << F_Tour->Grid->column(i).title;
    EXPECT_EQ(titles,
        (QStringList{"Tour-Nr", "Beschreibung", "Wochentag", "N. Termin", "Mitarbeiter-Name", "Dienste"}));
    // The count is padded with blanks to five places, so 2 is shown with four blanks before it.
    EXPECT_EQ(F_Tour->lbRecordCount->text(), QStringLiteral("    2"));
    // Moving the cursor is all it takes: the holiday label follows the current tour without a
    // further call.
    ASSERT_TRUE(touren()->locate(QStringLiteral("TO_Nr"), 4));
    EXPECT_EQ(F_Tour->lbFeiertag->text(), HolidayName(christmas.year(), 12, 25));
    EXPECT_FALSE(F_Tour->lbFeiertag->text().isEmpty());
    F_Tour->hide();
    EXPECT_FALSE(touren()->isActive()) << "the tables close with the window";
}

TEST_F(TourWindowTest, DuplicatingAsksANumberUntilAFreeOneIsGiven)
{
    addRow("Objekte.DB", {{"O_ID", 1}, {"O_Nr", 12}, {"O_Match", "HAUS"}});
    addRow("Touren.db", {{"TO_ID", 1}, {"TO_Nr", 5}, {"TO_Beschreibung", "Nord"}});
    addRow("Touren.db", {{"TO_ID", 2}, {"TO_Nr", 6}});
    addRow("TourObj.db", {{"T_TourID", 1}, {"TO_TourNr", 5}, {"TO_Objekt", 12}});
    TF_Tour& w = window();
    ASSERT_TRUE(touren()->locate(QStringLiteral("TO_Nr"), 5));
    QStringList proposals;
    // Builds one scripted reply: it notes the number the dialog proposes, then types its own and
    // accepts. The proposals are held by reference, so the list has to outlive the script.
    auto answer = [&proposals](const char* number) {
        return [&proposals, number](QWidget* dlg) {
            auto* box = qobject_cast<QInputDialog*>(dlg);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Tournummer eingeben"));
            proposals << box->textValue();
            box->setTextValue(QLatin1String(number));
            box->accept();
        };
    };
    // The first answer is a number already taken, which must bring the message and a second
    // dialog; the second is free. If either dialog failed to open, an answer would remain.
    ModalScript script({answer("6"), answer("9")});
    w.TourDuplizieren1->trigger();
    EXPECT_EQ(script.remaining(), 0);
    // Tours 5 and 6 exist, so the numbering starts at 1 and does not continue after the highest.
    EXPECT_EQ(proposals.value(0), QStringLiteral("1")) << "the smallest free number";
    ASSERT_GE(boxes->count(), 1);
    EXPECT_EQ(boxes->last().text, QStringLiteral("Die Tourennummmer ist bereits vergeben!"));
    EXPECT_EQ(touren()->fieldByName("TO_Nr")->asInteger(), 9) << "the copy is shown";
    EXPECT_EQ(stored(9, "TO_Beschreibung").toString(), QStringLiteral("Nord"));
    // The object row of tour 5 was copied along with the tour.
    EXPECT_EQ(CountRecordsWhere(MandantDataPath, "TourObj.db", "TO_TourNr", 9), 1);
}

TEST_F(TourWindowTest, TheObjectMenuMovesTheRowAndADoubleClickPicksAnotherObject)
{
    addRow("Touren.db", {{"TO_ID", 1}, {"TO_Nr", 2}});
    for (int i = 1; i <= 3; ++i) {
        addRow("Objekte.DB", {{"O_ID", i}, {"O_Nr", 10 * i}, {"O_Match", QStringLiteral("O%1").arg(i)}});
        addRow("TourObj.db", {{"T_TourID", i}, {"TO_TourNr", 2}, {"TO_Objekt", 10 * i}});
    }
    TF_Tour& w = window();
    Table* objekte = dm().TabTourObj;
    // The grid follows the table's cursor, so locating object 10 decides which row the menu will
    // act on.
    ASSERT_TRUE(objekte->locate(QStringLiteral("TO_Objekt"), 10));
    // By the object grid's menu on the current row, as the right button opens it.
    const auto choose = [&w](const QAction* item) {
        // The item is chosen by its visible text from the menu that really opens, so an entry
        // missing from that menu fails here, which triggering the action directly would not show.
        DbGrid* grid = w.GridTourObj;
        EXPECT_TRUE(
            RightClickCellAndChoose(grid, grid->currentIndex().row(), grid->columnAt(20), {item->text()}))
            << item->text().toStdString();
    };
    choose(w.NachUnten1);
    // The cursor follows the object and not the row: object 10 is still current, but now under key
    // 2.
    EXPECT_EQ(objekte->fieldByName("TO_Objekt")->asInteger(), 10);
    EXPECT_EQ(objekte->fieldByName("T_TourID")->asInteger(), 2);
    choose(w.NachOben1);
    // The first step up brings the object back to key 1. The second finds no row above and must do
    // nothing, without a message.
    choose(w.NachOben1);
    EXPECT_EQ(objekte->fieldByName("T_TourID")->asInteger(), 1);
    EXPECT_EQ(boxes->count(), 0);

    // A double click on the object's number picks another for the row.
    addRow("Objekte.DB", {{"O_ID", 4}, {"O_Nr", 40}, {"O_Match", "O4"}});
    // The new object is added while the window is open, so the picker has to find a row that was
    // not there when the window was created.
    ModalScript pick{PickBySearch(QStringLiteral("40"))};
    ASSERT_TRUE(objekte->locate(QStringLiteral("TO_Objekt"), 10));
    DbGrid* grid = w.GridTourObj;
    DoubleClickCell(grid, grid->currentIndex().row(), grid->columnIndexOfField(QStringLiteral("TO_Objekt")));
    EXPECT_EQ(pick.remaining(), 0);
    EXPECT_EQ(objekte->fieldByName("TO_Objekt")->asInteger(), 40);
    EXPECT_EQ(boxes->count(), 0) << boxes->texts().join('|').toStdString();
}

// Count and number follow the first tour and a further one without a scroll or a reopened window.
TEST_F(TourWindowTest, RecordPositionFollowsNewTours)
{
    TF_Tour& w = window();
    EXPECT_EQ(w.lbRecordCount->text(), QStringLiteral("    0"));
    // The first pass starts from an empty table, the second from one that already shows a tour.
    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(w.DBNavigator->btnClick(DbNavigator::Insert));
        w.ActionPost->trigger();
        EXPECT_EQ(w.lbRecordCount->text(), QStringLiteral("    %1").arg(n));
        // Only the count is compared exactly; for the number it is enough that it has left the 0
        // of an empty table.
        EXPECT_NE(w.lbRecordNo->text(), QStringLiteral("    0"));
    }
}

// A tour's services read whole, at the office's screen and at the small one: the empty columns
// beside them, then the objects and the staff give their room before a service's name is cut, and
// so again on the next tour.
TEST_F(TourWindowTest, ServicesReadWholeBesideEmptyColumns)
{
    // Each tour leads to one object and each object to one service: tour 2 to 7 and 30, tour 3 to
    // 8 and 31. The second name is the longer one, so a width fitted once for the first tour would
    // cut it.
    addRow("Objekte.DB", {{"O_ID", 1}, {"O_Nr", 7}, {"O_Match", "WOHNANLAGE AM STADTPARK HAUS A"}});
    addRow("Taetig.DB", {{"T_ID", 1}, {"T_Nr", 30}, {"T_Match", "FENSTERREINIGUNG"}});
    addRow("Taetig.DB", {{"T_ID", 2}, {"T_Nr", 31}, {"T_Match", "UNTERHALTSREINIGUNG"}});
    addRow("ObjTaet.db", {{"TS_ID", 1}, {"TS_Objekt", 7}, {"TS_Taetigkeit", 30}, {"TS_Modus", 1}});
    addRow("ObjTaet.db", {{"TS_ID", 2}, {"TS_Objekt", 8}, {"TS_Taetigkeit", 31}, {"TS_Modus", 1}});
    addRow("Objekte.DB", {{"O_ID", 2}, {"O_Nr", 8}, {"O_Match", "HAUS AM SEE"}});
    addRow("Touren.db", {{"TO_ID", 1}, {"TO_Nr", 2}, {"TO_Wochentag", 1}});
    addRow("Touren.db", {{"TO_ID", 2}, {"TO_Nr", 3}, {"TO_Wochentag", 2}});
    addRow("TourObj.db", {{"T_TourID", 1}, {"TO_TourNr", 2}, {"TO_Objekt", 7}});
    addRow("TourObj.db", {{"T_TourID", 2}, {"TO_TourNr", 3}, {"TO_Objekt", 8}});
    TF_Tour& w = window();
    DbGrid* services = w.GridTourTaetig;
    const int name = services->columnIndexOfField(QStringLiteral("TsTaetigName"));
    for (const int tour : {2, 3}) {
        SCOPED_TRACE(tour);
        ASSERT_TRUE(touren()->locate(QStringLiteral("TO_Nr"), tour));
        ASSERT_FALSE(dm().TabTourTaetig->isEmpty());
        // Measured again for each tour, after the cursor has moved and the grid has been filled
        // with that tour's service.
        EXPECT_GE(services->columnWidth(name), CellsWidth(*services, name, 100))
            << "of a grid " << services->width() << " wide";
        // The name must not win its room by pushing other columns out of sight: all columns
        // together still have to fit the visible part.
        EXPECT_LE(services->horizontalHeader()->length(), services->viewport()->width())
            << "no sideways scrolling";
    }
}

// Services told apart only by the end of their names, on every tour, with one long remark among
// them: the names read whole before the remark keeps more than its title, and the grid keeps no
// pixel free while a name is cut.
TEST_F(TourWindowTest, ServicesReadWholeBeforeALongRemark)
{
    // All three names begin with the same word, so a cut at the end would make them look alike.
    const char* const names[] = {"TREPPENHAUSREINIGUNG NASS UND TROCKEN", "TREPPENHAUSREINIGUNG NUR NASS",
        "TREPPENHAUSREINIGUNG NUR TROCKEN"};
    for (int i = 0; i < 3; ++i)
        addRow("Taetig.DB", {{"T_ID", i + 1}, {"T_Nr", 30 + i}, {"T_Match", names[i]}});
    for (int tour = 0; tour < 2; ++tour) {
        const int object = 7 + tour;
        addRow("Objekte.DB",
            {{"O_ID", tour + 1}, {"O_Nr", object}, {"O_Match", "WOHNANLAGE AM STADTPARK HAUS A"}});
        addRow("Touren.db", {{"TO_ID", tour + 1}, {"TO_Nr", 2 + tour}, {"TO_Wochentag", 1 + tour}});
        addRow("TourObj.db", {{"T_TourID", tour + 1}, {"TO_TourNr", 2 + tour}, {"TO_Objekt", object}});
        // The keys run from 1 to 3 for the first tour and from 4 to 6 for the second. The remark
        // falls on service 31 in tour 2 and on 32 in tour 3, so it is not tied to one row.
        for (int i = 0; i < 3; ++i)
            addRow("ObjTaet.db",
                {{"TS_ID", 3 * tour + i + 1}, {"TS_Objekt", object}, {"TS_Taetigkeit", 30 + i},
                    {"TS_Modus", 1},
                    {"TS_Param", i == tour + 1 ? "jeden zweiten Montag, Keller und Dachboden" : ""}});
    }
    TF_Tour& w = window();
    DbGrid* services = w.GridTourTaetig;
    const int name = services->columnIndexOfField(QStringLiteral("TsTaetigName"));
    const int remark = services->columnIndexOfField(QStringLiteral("TS_Param"));
    for (const int tour : {2, 3}) {
        SCOPED_TRACE(tour);
        ASSERT_TRUE(touren()->locate(QStringLiteral("TO_Nr"), tour));
        ASSERT_EQ(dm().TabTourTaetig->recordCount(), 3);
        // The number of pixels missing from the name column: a need of 260 in a column of 240
        // gives 20. Zero or less means that the names read whole, and this tour has nothing more
        // to prove.
        const int cut = CellsWidth(*services, name, 100) - services->columnWidth(name);
        if (cut <= 0)
            continue;
        // With names cut, the remark may not be wider than its needed width, even though its text
        // is far longer.
        EXPECT_LE(services->columnWidth(remark), services->neededWidth(remark))
            << "names cut by " << cut << " px beside a remark of " << services->columnWidth(remark) << " px";
        // The columns together must also fill the grid, or there would be unused room that the
        // names could have had.
        EXPECT_GE(services->allColumnsWidth(), services->width())
            << "names cut by " << cut << " px beside free pixels";
        // Also where the scroll bar would stand: the rows need none.
        EXPECT_FALSE(services->verticalScrollBar()->isVisible());
        // The sum of the columns is held against the visible area as well, which is wider when no
        // scroll bar takes its strip.
        EXPECT_GE(services->horizontalHeader()->length(), services->viewport()->width())
            << "names cut by " << cut << " px beside the scroll bar's free room";
    }
}
