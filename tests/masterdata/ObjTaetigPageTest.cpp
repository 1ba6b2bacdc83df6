/*
 * Tests the page that lists the services of an object, in a plain host window on a fresh client.
 * Services come in by drag and drop from the catalogue, through a picker or from a quotation, and
 * each way is checked by reading the object's rows back and comparing them whole. Further tests
 * cover moving rows, rights, leaving a column without a valid service, the calls into the planning
 * and the column widths. The page works on the data module's tables, so an object has to be
 * current there before the page is told of a change.
 */
#include "masterdata/objects/ObjTaetigPage.h"

#include "core/data/RowValues.h"
#include "core/startup/Hooks.h"
#include "core/startup/Rights.h"
#include "datamodule/DataModuleFixture.h"
#include "masterdata/objects/Taetig.h"
#include "platform/db/table/Table.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/grid/DbGridModel.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "platform/ui/source/DataSource.h"
#include "platform/ui/source/DbAction.h"
#include "shell/dialogs/DbSelect.h"
#include "support/ControlRoads.h"
#include "support/LoopIdle.h"
#include "support/ModalScript.h"

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace
{

// The default type is the catalogue's own; a test passes another one to offer the same bytes as a
// foreign drag.
std::unique_ptr<QMimeData> TaetigDrop(const QByteArray& text, const QString& type = kTaetigMimeType)
{
    auto data = std::make_unique<QMimeData>();
    data->setData(type, text);
    return data;
}

// The compared fields of one row: id, service number, interval, weekdays and special function. The
// defaulted comparison lets whole lists be checked in one expectation.
struct ObjTaetigRowValues {
    int id;
    int taetig;
    int modus;
    QString wtag;
    int func;
    bool operator==(const ObjTaetigRowValues&) const = default;
};

// GoogleTest finds this through the namespace of the struct, so both have to stay together; a
// failed comparison then shows the values instead of raw bytes.
void PrintTo(const ObjTaetigRowValues& r, std::ostream* os)
{
    *os << "{" << r.id << "," << r.taetig << "," << r.modus << ",'" << r.wtag.toStdString() << "'," << r.func
        << "}";
}

// Picks the row of the picker's own table where the field holds the value, then OK.
ModalScript::Step PickObjTaetigPickerRow(const QString& field, int value)
{
    // Field and value are captured by value, since the step runs only when the dialog opens.
    return [field, value](QWidget* modal) {
        auto* dlg = qobject_cast<TF_DbSelect*>(modal);
        ASSERT_NE(dlg, nullptr);
        ASSERT_TRUE(dlg->DsSelect->dataSet()->locate(field, value));
        dlg->btnOK->click();
    };
}

} // namespace

// A fresh client with services 10 (plain), 20 (form print) and 30, and object 100 current; the
// page sits in a plain window of the test.
class ObjTaetigPageTest : public DataModuleFixture
{
protected:
    void SetUp() override
    {
        DataModuleFixture::SetUp();
        addRow(
            QStringLiteral("Taetig.DB"), {{"T_ID", 1}, {"T_Nr", 10}, {"T_Match", "FENSTER"}, {"T_Func", 0}});
        // The 1 in T_Func marks the special function; it turns up as the last value of the rows
        // made from service 20.
        addRow(
            QStringLiteral("Taetig.DB"), {{"T_ID", 2}, {"T_Nr", 20}, {"T_Match", "FORMULAR"}, {"T_Func", 1}});
        addRow(
            QStringLiteral("Taetig.DB"), {{"T_ID", 3}, {"T_Nr", 30}, {"T_Match", "TREPPE"}, {"T_Func", 0}});
        addRow(QStringLiteral("Objekte.DB"), {{"O_ID", 1}, {"O_Nr", 100}, {"O_Match", "HAUS A"}});
        addRow(QStringLiteral("Objekte.DB"), {{"O_ID", 2}, {"O_Nr", 200}, {"O_Match", "HAUS B"}});
        createModule();
        // Some of these may already be open after the module's creation, so only the others are
        // opened.
        for (Table* t :
            {dm().TabTaetig, dm().TabLUTaetig, dm().TabAusfInterv, dm().TabObjekt, dm().TabObjTaetig})
            if (!t->isActive())
                t->open();
        dm().TabTaetig->refresh();
        dm().TabLUTaetig->refresh();
        dm().TabObjekt->refresh();
        // The page takes its object from this table's current row, so 100 has to be located before
        // ObjectChanged.
        EXPECT_TRUE(dm().TabObjekt->locate(QStringLiteral("O_Nr"), 100));
        host = std::make_unique<QWidget>();
        host->setObjectName(QStringLiteral("F_TestHost"));
        auto* layout = new QVBoxLayout(host.get());
        // The host owns the page as its parent and deletes it, which is why the page is held by a
        // plain pointer.
        page = new ObjTaetigPage(host.get());
        layout->addWidget(page);
        host->resize(800, 400);
        host->show();
        page->ObjectChanged();
        page->ApplyRights(true, true, true);
    }

    void TearDown() override
    {
        // The page shows tables of the data module and has to be gone before the base class closes
        // them.
        host.reset();
        CurrentUser = TUserRecord();
        DataModuleFixture::TearDown();
    }

    Table* rows() { return dm().TabObjTaetig; }

    // Reads the list back in table order. The walk leaves the cursor at the end of the list, so a
    // test that cares about the current row has to check it before calling this.
    std::vector<ObjTaetigRowValues> objectRows()
    {
        std::vector<ObjTaetigRowValues> list;
        Table* t = rows();
        t->refresh();
        for (t->first(); !t->eof(); t->next())
            list.push_back({RowValue::Int(t, "TS_ID"), RowValue::Int(t, "TS_Taetigkeit"),
                RowValue::Int(t, "TS_Modus"), RowValue::Str(t, "TS_Wtag"), RowValue::Int(t, "TS_Func")});
        return list;
    }

    // Drags the bytes onto the grid and drops them, as the window system does; false when the
    // grid refused the drag or the drop.
    bool drop(const QByteArray& text, const QString& type = kTaetigMimeType)
    {
        // The events keep only a plain pointer to the data, so it has to live until both have been
        // delivered.
        auto data = TaetigDrop(text, type);
        // A scroll area receives drag and drop events at its viewport, not at the grid widget
        // itself.
        QWidget* target = page->GridOTaetig->viewport();
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        // A target that refuses the entering drag is not offered the drop.
        if (!enter.isAccepted())
            return false;
        QDropEvent event(QPointF(10, 10), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
        return event.isAccepted();
    }

    // Adds the row past the open table with interval 1; the tests refresh the table afterwards.
    void addObjectService(int id, int objekt, int taetig)
    {
        addRow(QStringLiteral("ObjTaet.db"),
            {{"TS_ID", id}, {"TS_Objekt", objekt}, {"TS_Taetigkeit", taetig}, {"TS_Modus", 1}});
    }

    std::unique_ptr<QWidget> host;
    ObjTaetigPage* page = nullptr;
};

TEST_F(ObjTaetigPageTest, DroppedServiceFillsTheCurrentRowOrANewOne)
{
    EXPECT_FALSE(drop("abc")) << "not a service number";
    EXPECT_FALSE(drop("10", QStringLiteral("text/plain"))) << "not from the catalogue";
    EXPECT_TRUE(objectRows().empty());

    // An empty list gets a new row with the service's special function and the defaults.
    EXPECT_TRUE(page->GridOTaetigDragOver(TaetigDrop("20").get()));
    EXPECT_TRUE(drop("20"));
    // Id 1, service 20, interval 1 as the default, no weekdays, and the special function 1 copied
    // from the catalogue.
    ASSERT_EQ(objectRows(), (std::vector<ObjTaetigRowValues>{{1, 20, 1, "", 1}}));
    EXPECT_EQ(RowValue::Int(rows(), "TS_Objekt"), 100);
    EXPECT_EQ(RowValue::Date(rows(), "TS_StartDatum"), QDate::currentDate());

    // A row started with the grid's insert takes the next drop.
    RunDbAction([this] { rows()->append(); });
    EXPECT_TRUE(page->GridOTaetigDragDrop(TaetigDrop("10").get()));
    // Service 10 went into the row already started, so there are two rows and not three.
    EXPECT_EQ(objectRows(), (std::vector<ObjTaetigRowValues>{{1, 20, 1, "", 1}, {2, 10, 1, "", 0}}));

    // A number the catalogue lacks is refused and the row left alone.
    EXPECT_FALSE(page->GridOTaetigDragDrop(TaetigDrop("99").get()));
    // Any open edit is dropped first, so the list below shows what is stored.
    RunDbAction([this] { rows()->cancel(); });
    EXPECT_EQ(objectRows(), (std::vector<ObjTaetigRowValues>{{1, 20, 1, "", 1}, {2, 10, 1, "", 0}}));

    // The other object's list is its own.
    ASSERT_TRUE(dm().TabObjekt->locate(QStringLiteral("O_Nr"), 200));
    page->ObjectChanged();
    EXPECT_TRUE(objectRows().empty());
}

TEST_F(ObjTaetigPageTest, AddingByMenuOpensTheServicePickerAndIntervalPickerAppliesTheInterval)
{
    // The menu sets its items by the selected column at the moment it pops up, so the column has
    // to be selected before.
    page->GridOTaetig->setSelectedIndex(1);
    page->PopupTaetigPopup();
    ASSERT_TRUE(page->Taetigkeithinzufuegen1->isEnabled());

    {
        ModalScript pick({PickObjTaetigPickerRow(QStringLiteral("T_Nr"), 30)});
        page->Taetigkeithinzufuegen1->trigger();
    }
    // The row is stored with a post of its own before the list is read back.
    RunDbAction([this] { rows()->post(); });
    ASSERT_EQ(objectRows(), (std::vector<ObjTaetigRowValues>{{1, 30, 1, "", 0}}));

    // The interval column opens the interval picker; "einmal monatlich" is AI_ID 8.
    {
        ModalScript pick({PickObjTaetigPickerRow(QStringLiteral("AI_ID"), 8)});
        DoubleClickField(page->GridOTaetig, QStringLiteral("ModusName"));
        EXPECT_EQ(pick.remaining(), 0);
    }
    RunDbAction([this] { rows()->post(); });
    // Only the interval has changed, from 1 to 8; the service stays.
    EXPECT_EQ(objectRows(), (std::vector<ObjTaetigRowValues>{{1, 30, 8, "", 0}}));
    EXPECT_EQ(RowValue::Str(rows(), "ModusName"), QStringLiteral("einmal monatlich"));

    page->GridOTaetig->setSelectedIndex(3);
    page->PopupTaetigPopup();
    EXPECT_FALSE(page->Taetigkeithinzufuegen1->isEnabled()) << "only on the number or name column";

    // The parameter column of a plain service opens nothing.
    DoubleClickField(page->GridOTaetig, QStringLiteral("TS_Param"));
    EXPECT_EQ(rows()->state(), dsBrowse);
}

TEST_F(ObjTaetigPageTest, MovingSwapsContentsAndKeepsTheIds)
{
    addObjectService(1, 100, 10);
    addObjectService(2, 100, 20);
    addObjectService(3, 100, 30);
    rows()->refresh();
    rows()->first();
    // The first row cannot go up and the last cannot go down; both calls have to leave the order
    // alone.
    page->nachoben1Click();
    rows()->last();
    page->nachunten1Click();
    EXPECT_EQ(objectRows(),
        (std::vector<ObjTaetigRowValues>{{1, 10, 1, "", 0}, {2, 20, 1, "", 0}, {3, 30, 1, "", 0}}))
        << "the ends stay put";

    rows()->first();
    page->nachunten1Click();
    // Checked before objectRows, which moves the cursor.
    EXPECT_EQ(RowValue::Int(rows(), "TS_ID"), 2) << "the cursor follows the moved service";
    EXPECT_EQ(RowValue::Int(rows(), "TS_Taetigkeit"), 10);
    // Services 10 and 20 have changed places while the ids 1 and 2 stayed where they were.
    EXPECT_EQ(objectRows(),
        (std::vector<ObjTaetigRowValues>{{1, 20, 1, "", 0}, {2, 10, 1, "", 0}, {3, 30, 1, "", 0}}));
}

TEST_F(ObjTaetigPageTest, QuotationServiceLinesBecomeObjectServices)
{
    addObjectService(1, 100, 10);
    rows()->refresh();
    // Weekdays are stored in the existing row so that the take-over can be seen to update it
    // instead of replacing it.
    RunDbAction([this] {
        rows()->edit();
        RowValue::SetStr(*rows(), "TS_Wtag", QStringLiteral("35"));
        rows()->post();
    });
    addRow(QStringLiteral("Angkopf.DB"), {{"R_ID", 5}, {"R_Nr", "A-1"}});
    struct Line {
        int origin;
        QString src;
        int interval;
    };
    // Traced in order: 10 gets interval 8; 20 is new, and its 21 becomes interval 1 with the
    // weekdays 1234567; the first 30 is skipped because its origin is not 8; the second turns 23
    // into the weekdays 123. The unknown 99 stops the run, so the last line never sets 10 to
    // interval 3.
    const Line lines[]
        = {{8, "10", 8}, {8, "20", 21}, {1, "30", 2}, {8, "30", 23}, {8, "99", 2}, {8, "10", 3}};
    int id = 1;
    for (const Line& l : lines)
        addRow(QStringLiteral("AngSatz.DB"),
            {{"S_ID", id++}, {"S_Ref", 5}, {"S_Origin", l.origin}, {"S_SrcNr", l.src},
                {"S_Intervall", l.interval}});

    // The question comes up inside the call, so its answer has to be queued beforehand.
    boxes->enqueue(MessageAnswer::Yes);
    page->TakeAngebot(QStringLiteral("A-1"));
    EXPECT_EQ(boxes->texts(), QStringList{"Vorhandene Einträge beibehalten?"});
    // 10 is updated (weekdays kept), 20 daily, 30 three times a week; 99 ends the take-over.
    EXPECT_EQ(objectRows(),
        (std::vector<ObjTaetigRowValues>{
            {1, 10, 8, "35", 0}, {2, 20, 1, "1234567", 1}, {3, 30, 1, "123", 0}}));

    // No: the list is emptied first, even for a quotation without service lines.
    addRow(QStringLiteral("Angkopf.DB"), {{"R_ID", 6}, {"R_Nr", "A-2"}});
    boxes->clear();
    // This quotation has a head but no lines, so an empty list can only come from the clearing.
    boxes->enqueue(MessageAnswer::No);
    page->TakeAngebot(QStringLiteral("A-2"));
    EXPECT_TRUE(objectRows().empty());
}

TEST_F(ObjTaetigPageTest, RightsOfTheObjectWindowAreRespected)
{
    addObjectService(1, 100, 10);
    rows()->refresh();
    page->ApplyRights(false, false, false);
    EXPECT_TRUE(page->GridOTaetig->isReadOnly());
    // Service 20 is in the catalogue and was accepted with rights, so only the missing right can
    // refuse it here.
    EXPECT_FALSE(drop("20"));
    page->GridOTaetig->setSelectedIndex(0);
    page->PopupTaetigPopup();
    for (QAction* a :
        {page->nachoben1, page->nachunten1, page->Taetigkeithinzufuegen1, page->Angebotbernehmen1})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    // Calls the handler past the disabled menu item: it has to respect the right by itself, and no
    // script stands ready for a picker.
    page->Taetigkeithinzufuegen1Click();
    EXPECT_EQ(objectRows(), (std::vector<ObjTaetigRowValues>{{1, 10, 1, "", 0}}));

    // The planning windows are not part of the program yet: their items stay off.
    page->ApplyRights(true, true, true);
    // With the rights restored, the planning hooks decide; once the planning test sets them, the
    // same two items are enabled.
    EXPECT_FALSE(page->TerminVorschau1->isEnabled());
    EXPECT_FALSE(page->KontrollListeerstellen1->isEnabled());
}

TEST_F(ObjTaetigPageTest, LeavingAColumnOfARowWithoutAValidServiceAsksForOne)
{
    RunDbAction([this] { rows()->append(); });
    ASSERT_EQ(rows()->state(), dsInsert);

    // Cancelled picker: the column is not left and the row stays as it was.
    {
        // Closing the dialog without a choice counts as a cancel, and the false result keeps the
        // grid in the column.
        ModalScript cancel({[](QWidget* modal) { modal->close(); }});
        EXPECT_FALSE(page->GridOTaetigColExit(0));
    }
    EXPECT_EQ(boxes->texts(), QStringList{"Objekt-Tätigkeit: Sie müssen eine gültige Nummer eingeben"});
    EXPECT_EQ(rows()->state(), dsInsert);

    // A service chosen in the picker lets the column go.
    {
        // The row is still the one started above; the picked number makes it valid, so the column
        // may be left.
        ModalScript pick({PickObjTaetigPickerRow(QStringLiteral("T_Nr"), 10)});
        EXPECT_TRUE(page->GridOTaetigColExit(0));
    }
    RunDbAction([this] { rows()->post(); });
    EXPECT_EQ(objectRows(), (std::vector<ObjTaetigRowValues>{{1, 10, 1, "", 0}}));
}

TEST_F(ObjTaetigPageTest, PreviewAndPlanCheckGoToThePlanning)
{
    addObjectService(1, 100, 30);
    rows()->refresh();
    QList<int> filled;
    int shown = 0;
    int checked = 0;
    PlanningHooks& planning = AppHooks().planning;
    // The planning is replaced by recorders, so the test sees which calls arrive, with which
    // values and how often.
    planning.CreateTermPrevForm = [] { return true; };
    planning.FillTermPrev = [&](int tourNr, int objektNr, int taetigNr, bool allTours) {
        // The flag is stored as 1 or 0 so that one comparison covers the four arguments.
        filled = {tourNr, objektNr, taetigNr, allTours ? 1 : 0};
    };
    planning.ShowTermPrevForm = [&] { ++shown; };
    planning.ShowPlanCheckForm = [&] { ++checked; };
    ClickField(page->GridOTaetig, QStringLiteral("TS_Taetigkeit"), 0, Qt::RightButton);
    // The menu opens through the event loop, so its appearance is awaited up to a time limit.
    ASSERT_TRUE(QTest::qWaitFor([this] { return page->PopupTaetig->isVisible(); }, kLoopHangMs))
        << "the right button opens the menu";
    page->PopupTaetig->close();
    ASSERT_TRUE(page->TerminVorschau1->isEnabled());
    ASSERT_TRUE(page->KontrollListeerstellen1->isEnabled());
    page->TerminVorschau1->trigger();
    EXPECT_EQ(filled, (QList<int>{0, 100, 30, 1})) << "every tour that visits the object";
    EXPECT_EQ(shown, 1);
    page->KontrollListeerstellen1->trigger();
    EXPECT_EQ(checked, 1);

    // A preview window that could not be made shows nothing.
    planning.CreateTermPrevForm = [] { return false; };
    page->TerminVorschau1->trigger();
    EXPECT_EQ(shown, 1);
}

// Services that start alike are told apart by their ends: a long name and remark take the room the
// page has beyond the grid's columns before they are cut.
TEST_F(ObjTaetigPageTest, LongServiceNamesAndRemarksTakeThePagesFreeRoom)
{
    const QString name = QStringLiteral("TREPPENHAUSREINIGUNG NASS UND TROCKEN");
    const QString remark = QStringLiteral("jeden zweiten Montag, Keller und Dachboden");
    addRow(QStringLiteral("Taetig.DB"), {{"T_ID", 4}, {"T_Nr", 40}, {"T_Match", name}, {"T_Func", 0}});
    addRow(QStringLiteral("ObjTaet.db"),
        {{"TS_ID", 1}, {"TS_Objekt", 100}, {"TS_Taetigkeit", 40}, {"TS_Modus", 1}, {"TS_Param", remark}});
    // The name in the list comes from the catalogue, so its tables are refreshed before the
    // object's rows.
    dm().TabTaetig->refresh();
    dm().TabLUTaetig->refresh();
    rows()->refresh();
    // Widening the host from 800 to 1240 creates the free room; the events have to be processed
    // before the new column widths can be read.
    host->resize(1240, 400);
    QApplication::processEvents();
    DbGrid* grid = page->GridOTaetig;
    for (const QString& field : {QStringLiteral("TsTaetigname"), QStringLiteral("TS_Param")}) {
        const int column = grid->columnIndexOfField(field);
        // The model is asked for the text as displayed, which may be cut; being equal to the full
        // name or remark proves it was not. The model counts columns by logical index, so the
        // position in the grid is translated first.
        const QString shown = grid->gridModel()->shownText(0, grid->horizontalHeader()->logicalIndex(column));
        ASSERT_TRUE(shown == name || shown == remark) << shown.toStdString();
        // The text plus four pixels of margin has to fit into the column.
        EXPECT_LE(grid->fontMetrics().horizontalAdvance(shown) + 4, grid->column(column).width)
            << shown.toStdString();
    }
    // The wider columns may use up the free room but not exceed it, so the grid needs no sideways
    // scrolling.
    EXPECT_LE(grid->horizontalHeader()->length(), grid->viewport()->width());
}
