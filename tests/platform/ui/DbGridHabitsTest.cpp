// The habits every data grid and field keeps at the keyboard: Down on the last row appends and an
// untouched new row goes again, Enter moves on, keys in a cell's editor reach the grid and keys the
// grid gets while its editor is open reach the editor, look-up columns and fields edit through a
// drop-down that writes the key (a double click opens it too), and pending rows are posted when the
// focus moves to another table's control and when the window closes.
#include "platform/db/store/Database.h"
#include "platform/db/store/Session.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/controls/DbLookupComboBox.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "platform/ui/source/DataSource.h"
#include "support/ClickPause.h"
#include "support/LoopIdle.h"
#include "support/MouseRoads.h"
#include "support/TempDir.h"
#include "support/TypeKeys.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace
{

// Tours with a weekday looked up in a weekday table, and their objects as a detail; a window
// with the tour grid, the object grid and a description edit.
class DbGridHabitsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto db = Session::instance().database(dir.path());
        TTableDef tours{"Touren.DB",
            {{"TO_ID", ftInteger, 0}, {"TO_Nr", ftInteger, 0}, {"TO_Beschreibung", ftString, 40},
                {"TO_Wochentag", ftSmallint, 0}},
            {{"", "TO_ID", ixPrimary | ixUnique}}};
        TTableDef days{"Wochent.DB", {{"WT_NR", ftSmallint, 0}, {"WT_Name", ftString, 10}},
            {{"", "WT_NR", ixPrimary | ixUnique}}};
        TTableDef objects{"TourObj.DB",
            {{"T_TourID", ftInteger, 0}, {"TO_TourNr", ftInteger, 0}, {"TO_Objekt", ftInteger, 0}},
            {{"", "T_TourID", ixPrimary | ixUnique}, {"T_I_TourNr", "TO_TourNr", 0}}};
        for (const TTableDef& def : {tours, days, objects})
            db->createTable(def);
        Table fill(dir.path(), "Wochent.DB");
        fill.open();
        const char* names[] = {"Manuell", "Montag", "Dienstag", "Mittwoch"};
        for (int i = 0; i < 4; ++i)
            fill.appendRecord({i, QString::fromUtf8(names[i])});
        Table fillTours(dir.path(), "Touren.DB");
        fillTours.open();
        for (int i = 1; i <= 3; ++i)
            fillTours.appendRecord({i, i * 10, QStringLiteral("Tour %1").arg(i), 0});

        weekdays = std::make_unique<Table>(dir.path(), "Wochent.DB");
        weekdays->open();
        tourTable = std::make_unique<Table>(dir.path(), "Touren.DB");
        tourTable->addLookupField(
            "TO_WochentagName", ftString, 10, "TO_Wochentag", weekdays.get(), "WT_NR", "WT_Name");
        int nextId = 100;
        tourTable->onNewRecord = [nextId](Table& t) mutable {
            t.fieldByName("TO_ID")->setAsInteger(++nextId);
            t.fieldByName("TO_Wochentag")->setAsInteger(0);
        };
        objectTable = std::make_unique<Table>(dir.path(), "TourObj.DB");
        objectTable->setIndexName("T_I_TourNr");
        objectTable->setMasterSource(tourTable.get());
        objectTable->setMasterFields("TO_Nr");
        int nextObject = 0;
        objectTable->onNewRecord
            = [nextObject](Table& t) mutable { t.fieldByName("T_TourID")->setAsInteger(++nextObject); };
        tourSource = std::make_unique<DataSource>(tourTable.get());
        objectSource = std::make_unique<DataSource>(objectTable.get());

        auto* layout = new QHBoxLayout(&window);
        tourGrid = new DbGrid(&window);
        tourGrid->setObjectName("GridTour");
        tourGrid->setDataSource(tourSource.get());
        tourGrid->setColumns({{"TO_Nr", "Tour-Nr", 60}, {"TO_Beschreibung", "Beschreibung", 160},
            {"TO_WochentagName", "Wochentag", 90}});
        objectGrid = new DbGrid(&window);
        objectGrid->setObjectName("GridTourObj");
        objectGrid->setDataSource(objectSource.get());
        objectGrid->setColumns({{"TO_Objekt", "Obj.-Nr.", 60}});
        description = new DbEdit(&window);
        description->setObjectName("DBEditBeschreibung");
        description->setDataSource(tourSource.get());
        description->setDataField("TO_Beschreibung");
        dayBox = new DbLookupComboBox(&window);
        dayBox->setObjectName("DBLuCbWochentag");
        dayBox->setDataSource(tourSource.get());
        dayBox->setDataField("TO_WochentagName");
        for (QWidget* w : std::initializer_list<QWidget*>{tourGrid, objectGrid, description, dayBox})
            layout->addWidget(w);
        window.resize(900, 400);
        tourTable->open();
        objectTable->open();
        window.show();
        QApplication::setActiveWindow(&window);
        tourGrid->setFocus();
        settle();
    }

    void TearDown() override
    {
        window.hide();
        delete tourGrid;
        delete objectGrid;
        delete description;
        delete dayBox;
        tourSource.reset();
        objectSource.reset();
        objectTable.reset();
        tourTable.reset();
        weekdays.reset();
        Session::instance().closeAll();
    }

    static void settle() { QApplication::processEvents(); }

    int storedTours() const
    {
        Table t(dir.path(), "Touren.DB");
        t.open();
        return t.recordCount();
    }

    QVariant stored(const QString& table, const QString& key, int id, const QString& field) const
    {
        Table t(dir.path(), table);
        t.open();
        return t.locate(key, id) ? t.fieldByName(field)->value() : QVariant();
    }

    QRect cellRect(DbGrid* g, int row, const QString& field) const
    {
        const int l = g->horizontalHeader()->logicalIndex(g->columnIndexOfField(field));
        return g->visualRect(g->model()->index(row, l));
    }

    // The tour grid's look-up editor once its list is shown; null when none opens.
    QComboBox* openedDropDown() const
    {
        QComboBox* box = nullptr;
        const bool shown = QTest::qWaitFor(
            [&] {
                box = tourGrid->findChild<QComboBox*>("GridLookupEditor");
                return box && box->view()->isVisible();
            },
            kLoopHangMs);
        return shown ? box : nullptr;
    }

    void clickCell(DbGrid* g, int row, const QString& field)
    {
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cellRect(g, row, field).center());
        settle();
    }

    ScopedMessageScript boxes;
    TempDir dir;
    std::unique_ptr<Table> weekdays, tourTable, objectTable;
    std::unique_ptr<DataSource> tourSource, objectSource;
    QWidget window;
    DbGrid* tourGrid = nullptr;
    DbGrid* objectGrid = nullptr;
    DbEdit* description = nullptr;
    DbLookupComboBox* dayBox = nullptr;
};

} // namespace

TEST_F(DbGridHabitsTest, DownOnTheLastRowAppendsAndAnUntouchedNewRowGoesAgain)
{
    tourGrid->setSelectedIndex(1);
    tourTable->last();
    settle();

    // Each way of leaving the untouched new row drops it without a trace.
    struct Leave {
        const char* name;
        std::function<void()> leave;
    };
    const Leave ways[] = {
        {"Esc", [&] { QTest::keyClick(tourGrid, Qt::Key_Escape); }},
        {"Up", [&] { QTest::keyClick(tourGrid, Qt::Key_Up); }},
        {"click on another row", [&] { clickCell(tourGrid, 0, "TO_Beschreibung"); }},
        {"another table's control",
            [&] {
                objectGrid->setFocus();
                settle();
            }},
    };
    for (const Leave& way : ways) {
        SCOPED_TRACE(way.name);
        tourGrid->setFocus();
        tourTable->last();
        settle();
        QTest::keyClick(tourGrid, Qt::Key_Down);
        settle();
        ASSERT_EQ(tourTable->state(), dsInsert);
        EXPECT_EQ(tourTable->currentRow(), 3) << "after the last row";
        EXPECT_EQ(tourGrid->model()->rowCount(), 4);
        EXPECT_EQ(tourGrid->selectedIndex(), 1) << "the column stays";
        // Down again on the untouched row adds no second one.
        QTest::keyClick(tourGrid, Qt::Key_Down);
        settle();
        EXPECT_EQ(tourGrid->model()->rowCount(), 4);
        way.leave();
        settle();
        EXPECT_EQ(tourTable->state(), dsBrowse);
        EXPECT_EQ(tourGrid->model()->rowCount(), 3);
        EXPECT_EQ(storedTours(), 3);
    }
    EXPECT_EQ(boxes->count(), 0) << boxes->texts().join('|').toStdString();

    // A typed new row is posted by the next Down, which appends the next one.
    tourGrid->setFocus();
    tourTable->last();
    QTest::keyClick(tourGrid, Qt::Key_Down);
    TypeFocused("Neu");
    QTest::keyClick(Focused(), Qt::Key_Down);
    settle();
    EXPECT_EQ(storedTours(), 4);
    EXPECT_EQ(tourTable->state(), dsInsert);
    Table check(dir.path(), "Touren.DB");
    check.open();
    EXPECT_TRUE(check.locate("TO_Beschreibung", "Neu"));

    // Insert still inserts before the current row.
    QTest::keyClick(tourGrid, Qt::Key_Escape);
    tourTable->first();
    settle();
    QTest::keyClick(tourGrid, Qt::Key_Insert);
    settle();
    EXPECT_EQ(tourTable->state(), dsInsert);
    EXPECT_EQ(tourTable->currentRow(), 0);
    QTest::keyClick(tourGrid, Qt::Key_Escape);

    // A read-only grid appends nothing.
    tourGrid->setReadOnly(true);
    tourTable->last();
    QTest::keyClick(tourGrid, Qt::Key_Down);
    settle();
    EXPECT_EQ(tourTable->state(), dsBrowse);
}

TEST_F(DbGridHabitsTest, EnterMovesOnAndWrapsToTheNextRow)
{
    tourGrid->setEnterMoves("TO_Beschreibung", "TO_Beschreibung");
    tourGrid->setSelectedIndex(0);
    QTest::keyClick(tourGrid, Qt::Key_Return);
    EXPECT_EQ(tourGrid->selectedIndex(), 1);
    EXPECT_EQ(tourTable->recNo(), 1);
    // From the wrap column on: the next row, at the return column.
    tourGrid->setSelectedIndex(2);
    QTest::keyClick(tourGrid, Qt::Key_Return);
    EXPECT_EQ(tourTable->recNo(), 2);
    EXPECT_EQ(tourGrid->selectedIndex(), 1);

    // Typed text and Enter in the cell's editor: written, then on to the next row.
    TypeFocused("Lang");
    ASSERT_NE(Focused(), tourGrid);
    QTest::keyClick(Focused(), Qt::Key_Return);
    settle();
    EXPECT_EQ(stored("Touren.DB", "TO_ID", 2, "TO_Beschreibung").toString(), "Lang");
    EXPECT_EQ(tourTable->recNo(), 3);
    EXPECT_EQ(Focused(), tourGrid);

    // From the last row Enter appends; the untouched new row takes no second Enter.
    QTest::keyClick(tourGrid, Qt::Key_Return);
    settle();
    EXPECT_EQ(tourTable->state(), dsInsert);
    EXPECT_EQ(tourGrid->model()->rowCount(), 4);
    QTest::keyClick(tourGrid, Qt::Key_Return);
    QTest::keyClick(tourGrid, Qt::Key_Return);
    settle();
    EXPECT_EQ(tourGrid->model()->rowCount(), 4);
    QTest::keyClick(tourGrid, Qt::Key_Escape);
    EXPECT_EQ(storedTours(), 3);
}

TEST_F(DbGridHabitsTest, KeysInACellEditorReachTheGridAfterTheValueIsWritten)
{
    QVector<int> seen;
    QString fieldAtKey;
    tourGrid->onKeyDown = [&](int& key, Qt::KeyboardModifiers m) {
        if (key == Qt::Key_F3 || (key == Qt::Key_W && m == Qt::AltModifier)) {
            seen << key;
            fieldAtKey = tourTable->fieldByName("TO_Beschreibung")->asString();
            key = 0;
        }
    };
    tourGrid->setSelectedIndex(1);
    TypeFocused("Abc");
    QWidget* editor = Focused();
    ASSERT_TRUE(qobject_cast<QLineEdit*>(editor));
    QTest::keyClick(editor, Qt::Key_W, Qt::AltModifier);
    settle();
    EXPECT_EQ(seen, QVector<int>{Qt::Key_W});
    EXPECT_EQ(fieldAtKey, "Abc") << "Alt+W types nothing and finds the value written";

    TypeFocused("Xy");
    QTest::keyClick(Focused(), Qt::Key_F3);
    settle();
    EXPECT_EQ(seen.last(), Qt::Key_F3);
    EXPECT_EQ(fieldAtKey, "Xy");

    // Down in the editor writes, posts and moves.
    TypeFocused("Zz");
    QTest::keyClick(Focused(), Qt::Key_Down);
    settle();
    EXPECT_EQ(tourTable->recNo(), 2);
    EXPECT_EQ(stored("Touren.DB", "TO_ID", 1, "TO_Beschreibung").toString(), "Zz");

    // Esc drops a changed value first, the next Esc the row's edit.
    tourTable->edit();
    tourTable->fieldByName("TO_Nr")->setAsInteger(99);
    TypeFocused("Weg");
    QTest::keyClick(Focused(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(tourTable->state(), dsEdit);
    EXPECT_EQ(tourTable->fieldByName("TO_Beschreibung")->asString(), "Tour 2");
    QTest::keyClick(tourGrid, Qt::Key_Escape);
    EXPECT_EQ(tourTable->state(), dsBrowse);
    EXPECT_EQ(stored("Touren.DB", "TO_ID", 2, "TO_Nr").toInt(), 20);

    // A click into a text cell opens no editor: the next click still moves the row.
    ClickPause pause;
    for (int click = 0; click < 2; ++click) {
        clickCell(tourGrid, 1, "TO_Beschreibung");
        pause.clicked();
        ASSERT_TRUE(pause.waitOut());
    }
    EXPECT_EQ(Focused(), tourGrid) << "no editor opened";
    clickCell(tourGrid, 2, "TO_Beschreibung");
    EXPECT_EQ(tourTable->recNo(), 3);

    // Alt+W in a data-aware edit types nothing either.
    description->setFocus();
    settle();
    QTest::keyClick(description, Qt::Key_W, Qt::AltModifier);
    EXPECT_EQ(description->text(), "Tour 3");
    EXPECT_EQ(tourTable->state(), dsBrowse);
}

// A key typed right behind the one that opened a cell's editor can come to the grid itself (handed
// on to the control that had the keyboard when it was typed): it goes into the editor, after the
// first, not lost in the grid.
TEST_F(DbGridHabitsTest, AKeyThatReachesTheGridWhileItsCellEditorIsOpenGoesIntoTheEditor)
{
    tourGrid->setSelectedIndex(1);
    TypeFocused("A");
    auto* editor = qobject_cast<QLineEdit*>(Focused());
    ASSERT_TRUE(editor);
    QTest::keyClicks(tourGrid, "bc");
    EXPECT_EQ(editor->text(), "Abc");
    EXPECT_EQ(Focused(), editor);
    QTest::keyClick(editor, Qt::Key_Down);
    settle();
    EXPECT_EQ(stored("Touren.DB", "TO_ID", 1, "TO_Beschreibung").toString(), "Abc");
}

TEST_F(DbGridHabitsTest, LookupColumnsAndFieldsChooseATextAndWriteTheKey)
{
    const QString column = "TO_WochentagName";
    EXPECT_TRUE(tourGrid->model()->flags(tourGrid->model()->index(0, 2)) & Qt::ItemIsEditable);
    EXPECT_EQ(tourGrid->model()->index(0, 2).data().toString(), "Manuell");

    // Typing the first letters in the column chooses the row and writes its key.
    tourGrid->setSelectedIndex(tourGrid->columnIndexOfField(column));
    TypeFocused("Mi");
    auto* box = qobject_cast<QComboBox*>(Focused());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->count(), 4);
    EXPECT_EQ(box->currentText(), "Mittwoch");
    QTest::keyClick(box, Qt::Key_Down);
    settle();
    EXPECT_EQ(stored("Touren.DB", "TO_ID", 1, "TO_Wochentag").toInt(), 3);
    EXPECT_EQ(tourGrid->model()->index(0, 2).data().toString(), "Mittwoch");

    // A click into the current look-up cell opens the drop-down; the choice is written.
    ClickPause pause;
    clickCell(tourGrid, 1, column);
    pause.clicked();
    EXPECT_EQ(tourGrid->currentIndex().row(), 1);
    ASSERT_TRUE(pause.waitOut());
    clickCell(tourGrid, 1, column);
    box = openedDropDown();
    ASSERT_NE(box, nullptr) << "no drop-down opened";
    box->view()->setCurrentIndex(box->model()->index(1, 0));
    QTest::keyClick(box->view(), Qt::Key_Return);
    settle();
    EXPECT_EQ(tourTable->fieldByName("TO_Wochentag")->asInteger(), 1);
    QTest::keyClick(tourGrid->findChild<QComboBox*>("GridLookupEditor"), Qt::Key_Up);
    settle();
    EXPECT_EQ(stored("Touren.DB", "TO_ID", 2, "TO_Wochentag").toInt(), 1);

    // The drop-down field offers the look-up's texts and writes the key as well.
    EXPECT_EQ(dayBox->count(), 4);
    EXPECT_EQ(dayBox->currentText(), "Mittwoch");
    dayBox->setFocus();
    TypeFocused("D");
    EXPECT_EQ(tourTable->state(), dsEdit);
    EXPECT_EQ(tourTable->fieldByName("TO_Wochentag")->asInteger(), 2);
    QTest::keyClick(dayBox, Qt::Key_W, Qt::AltModifier);
    EXPECT_EQ(dayBox->currentText(), "Dienstag") << "Alt+W chooses nothing";
    // A look-up field is chosen, never typed into.
    description->setDataField(column);
    EXPECT_TRUE(description->isReadOnly());
}

// A double click on a look-up cell of a grid that asks so opens its drop-down as two single clicks
// do: on the current row and on another one, which the first click makes current. The window hears of it only
// on other cells; the choice is written.
TEST_F(DbGridHabitsTest, ADoubleClickOnALookupCellOpensItsDropDown)
{
    const QString column = "TO_WochentagName";
    tourGrid->setChoiceOnDoubleClick(true);
    QSignalSpy windowCommands(tourGrid, &DbGrid::dblClick);
    struct Case {
        const char* name;
        int row;
        int choice; // the weekday chosen in the drop-down
    };
    // Up after each choice posts it and makes the row above current.
    const Case cases[] = {{"another row", 2, 1}, {"the current row", 1, 3}, {"another row again", 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int logical = tourGrid->horizontalHeader()->logicalIndex(tourGrid->columnIndexOfField(column));
        DoubleClickCell(tourGrid, c.row, logical);
        QComboBox* box = openedDropDown();
        ASSERT_NE(box, nullptr) << "no drop-down opened";
        EXPECT_EQ(tourGrid->currentIndex().row(), c.row);
        box->view()->setCurrentIndex(box->model()->index(c.choice, 0));
        QTest::keyClick(box->view(), Qt::Key_Return);
        settle();
        QTest::keyClick(box, Qt::Key_Up);
        settle();
        EXPECT_EQ(stored("Touren.DB", "TO_ID", c.row + 1, "TO_Wochentag").toInt(), c.choice);
    }
    EXPECT_EQ(windowCommands.count(), 0);

    // A double click on a text cell is still the window's.
    DoubleClickCell(
        tourGrid, 1, tourGrid->horizontalHeader()->logicalIndex(tourGrid->columnIndexOfField("TO_Nr")));
    settle();
    EXPECT_EQ(windowCommands.count(), 1);
    EXPECT_EQ(boxes->count(), 0) << boxes->texts().join('|').toStdString();
}

TEST_F(DbGridHabitsTest, PendingRowsArePostedWhenTheFocusOrTheWindowLeaves)
{
    // The tour's edit is posted when the focus moves to its objects.
    tourGrid->setSelectedIndex(1);
    TypeFocused("Geaendert");
    QTest::keyClick(Focused(), Qt::Key_Return);
    EXPECT_EQ(tourTable->state(), dsEdit);
    objectGrid->setFocus();
    settle();
    EXPECT_EQ(tourTable->state(), dsBrowse);
    EXPECT_EQ(stored("Touren.DB", "TO_ID", 1, "TO_Beschreibung").toString(), "Geaendert");

    // A new object row with its number, then the focus back to the tours: posted as well.
    QTest::keyClick(objectGrid, Qt::Key_Down);
    TypeFocused("7");
    QTest::keyClick(Focused(), Qt::Key_Return);
    tourGrid->setFocus();
    settle();
    EXPECT_EQ(stored("TourObj.DB", "T_TourID", 1, "TO_Objekt").toInt(), 7);
    EXPECT_EQ(stored("TourObj.DB", "T_TourID", 1, "TO_TourNr").toInt(), 10);

    // A refused post keeps the row in edit and the focus where it was.
    tourTable->beforePost = [](Table& t) {
        if (t.fieldByName("TO_Beschreibung")->asString().isEmpty())
            throw EDatabaseError("Bitte eine Beschreibung eingeben!");
    };
    tourTable->edit();
    tourTable->fieldByName("TO_Beschreibung")->clear();
    objectGrid->setFocus();
    settle();
    settle();
    EXPECT_EQ(boxes->texts(), QStringList{"Bitte eine Beschreibung eingeben!"});
    EXPECT_EQ(tourTable->state(), dsEdit);
    EXPECT_EQ(Focused(), tourGrid);

    // Closing the window: refused, it stays open with the row; corrected, the row is stored.
    boxes->clear();
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(tourTable->state(), dsEdit);
    EXPECT_EQ(boxes->count(), 1);
    tourTable->fieldByName("TO_Beschreibung")->setAsString("Fertig");
    objectTable->edit();
    objectTable->fieldByName("TO_Objekt")->setAsInteger(8);
    EXPECT_TRUE(window.close());
    EXPECT_EQ(stored("Touren.DB", "TO_ID", 1, "TO_Beschreibung").toString(), "Fertig");
    EXPECT_EQ(stored("TourObj.DB", "T_TourID", 1, "TO_Objekt").toInt(), 8);
}
