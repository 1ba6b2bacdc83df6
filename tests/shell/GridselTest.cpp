/*
 * Runs the modal grid dialog behind SelectFromGrid and PickFromGrid and checks what it shows and
 * which text it returns. The input is a list of lines split at ";", the first holding the titles
 * and the others one row each. Both calls block until the dialog closes, so each test first sets
 * up a ModalScript whose lambda inspects the grid and then ends the dialog by a button or a double
 * click. What the lambda sees is copied into locals, because the grid is looked at only while the
 * dialog is open.
 */
#include "shell/dialogs/Gridsel.h"

#include "support/ModalScript.h"
#include "support/MouseRoads.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace
{

// The rows are uneven on purpose for the tests: the title line has no final ";", "C-3;300" stops
// after two fields, and "a-4" starts with a small letter to show the case-sensitive order.
const QStringList kGridselList{QStringLiteral("Nr:F;Lager:F;Bezeichnung:F;Preis"),
    QStringLiteral("B-2;200;Besen;4,50;"), QStringLiteral("A-1;100;Eimer;3,20;"), QStringLiteral("C-3;300"),
    QStringLiteral("a-4;400;Lappen;1,00;")};

QTableWidget* gridOf(QWidget* modal)
{
    return modal->findChild<QTableWidget*>(QStringLiteral("Grid"));
}

// A cell without an item counts as empty text, so the result has one entry per row and can be
// compared as a whole.
QStringList column(const QTableWidget* grid, int c)
{
    QStringList texts;
    for (int r = 0; r < grid->rowCount(); ++r)
        texts << (grid->item(r, c) ? grid->item(r, c)->text() : QString());
    return texts;
}

void clickOk(QWidget* modal)
{
    modal->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
}

} // namespace

TEST(SelectFromGrid, FillsTheTableAndReturnsTheValueColumnOfTheChosenRow)
{
    QStringList titles;
    QStringList lagerColumn;
    int startRow = -1;
    ModalScript script{[&](QWidget* modal) {
        EXPECT_EQ(modal->windowTitle(), QStringLiteral("Artikel wählen"));
        QTableWidget* grid = gridOf(modal);
        for (int c = 0; c < grid->columnCount(); ++c)
            titles << grid->horizontalHeaderItem(c)->text();
        lagerColumn = column(grid, 1);
        startRow = grid->currentRow();
        // The "C-3;300" row has no third field, yet the cell holds an item with empty text.
        EXPECT_EQ(grid->item(2, 2)->text(), QString());
        // The choice moves away from the start row, so the result must come from the row current
        // at OK: row 1 is "A-1;100;...", and its value column 1 gives "100".
        grid->setCurrentCell(1, 0);
        clickOk(modal);
    }};
    EXPECT_EQ(PickFromGrid(kGridselList, QStringLiteral("Artikel wählen"), 10, 3, 1, 600, 400, 10),
        QStringLiteral("100"));
    // The missing final ";" of the title line is added.
    EXPECT_EQ(titles, (QStringList{"Nr:F", "Lager:F", "Bezeichnung:F", "Preis"}));
    EXPECT_EQ(lagerColumn, (QStringList{"200", "100", "300", "400"}));
    // Start rows count from 1 and grid rows from 0, so the 3 passed in becomes row 2.
    EXPECT_EQ(startRow, 2);
}

TEST(SelectFromGrid, StartRowCancelAndEmptyList)
{
    struct Case {
        const char* name;
        QStringList list;
        int startRow;
        bool ok;
        int expectedStart;
        QString expected;
    };
    // Start rows outside the list, such as 9 or 0 with four rows, fall back to the first row. With
    // titles only there is no current row, hence -1, and OK returns an empty text just as Cancel
    // does.
    const Case cases[] = {
        {"beyond the last row", kGridselList, 9, true, 0, "B-2"},
        {"zero", kGridselList, 0, true, 0, "B-2"},
        {"last", kGridselList, 4, true, 3, "a-4"},
        {"cancelled", kGridselList, 2, false, 1, ""},
        {"titles only", QStringList{"Nr;Name;"}, 1, true, -1, ""},
    };
    for (const Case& c : cases) {
        // -2 is no value the grid is expected to report, so a script that never ran cannot pass
        // for the -1 of an empty grid.
        int start = -2;
        ModalScript script{[&](QWidget* modal) {
            start = gridOf(modal)->currentRow();
            modal->findChild<QPushButton*>(c.ok ? QStringLiteral("BitBtn1") : QStringLiteral("CancelBtn"))
                ->click();
        }};
        EXPECT_EQ(SelectFromGrid(c.list, "Auswahl", -1, -1, 600, 400, 4, 0, c.startRow), c.expected)
            << c.name;
        EXPECT_EQ(start, c.expectedStart) << c.name;
    }
}

TEST(SelectFromGrid, TitleClicksSortAscendingThenDescending)
{
    QStringList orders;
    QStringList aqua;
    ModalScript script{[&](QWidget* modal) {
        auto* dlg = static_cast<TGridselDlg*>(modal);
        QTableWidget* grid = dlg->Grid;
        // Notes the first column, which identifies the rows, and one mark per title, "#" for a
        // cyan background. "..#." means the third column is the marked one.
        auto record = [&] {
            orders << column(grid, 0).join(',');
            QString marks;
            for (int c = 0; c < grid->columnCount(); ++c)
                marks += grid->horizontalHeaderItem(c)->background() == QBrush(Qt::cyan) ? '#' : '.';
            aqua << marks;
        };
        record();
        // With the record before the loop this makes five entries. The last click sorts by
        // Bezeichnung: the empty cell of C-3 comes first, then Besen, Eimer and Lappen, which
        // gives C-3, B-2, A-1, a-4.
        for (const int title : {0, 0, 0, 2}) {
            ClickColumnTitle(grid, title);
            record();
        }
        // Sorting moves whole rows: the value column follows.
        DoubleClickCell(grid, 0, 2);
    }};
    EXPECT_EQ(SelectFromGrid(kGridselList, "Auswahl", -1, -1, 600, 400, 4, 1, 1), QStringLiteral("300"));
    // Case-sensitive: upper-case letters before lower-case ones.
    EXPECT_EQ(orders,
        (QStringList{
            "B-2,A-1,C-3,a-4", "a-4,C-3,B-2,A-1", "A-1,B-2,C-3,a-4", "a-4,C-3,B-2,A-1", "C-3,B-2,A-1,a-4"}));
    // The first click on the start column: it was ascending already, so it turns descending.
    EXPECT_EQ(aqua, (QStringList{"#...", "#...", "#...", "#...", "..#."}));
}

TEST(SelectFromGrid, SortedListStartsOrderedAndWindowStaysOnScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QRect frame;
    QStringList order;
    ModalScript script{[&](QWidget* modal) {
        // The dialog places itself when it becomes active, which a loaded machine may deliver late.
        for (int i = 0; i < 200 && !modal->isActiveWindow(); ++i)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        frame = modal->frameGeometry();
        order = column(gridOf(modal), 0);
        modal->findChild<QPushButton*>(QStringLiteral("CancelBtn"))->click();
    }};
    // The wanted corner leaves about 50 pixels for a window up to 600 wide. On a screen 1920 wide,
    // right() is 1919 and the left edge asked for is 1869; the frame has to be moved back until it
    // ends at 1919.
    SelectFromGrid(
        kGridselList, "Auswahl", screen.right() - 50, screen.bottom() - 50, 600, 400, 4, 0, 1, true);
    EXPECT_EQ(order, (QStringList{"A-1", "B-2", "C-3", "a-4"}));
    EXPECT_EQ(frame.right(), screen.right());
    EXPECT_EQ(frame.bottom(), screen.bottom());
    EXPECT_LE(frame.width(), 600);
}

// Columns are as wide as their titles; the room the window has beside them goes to a cell its
// short title cuts, and the first column keeps its width. A name too long for that room takes
// all of it, and the columns stay in view.
TEST(SelectFromGrid, RoomBesideTheColumnsGoesToCutCells)
{
    struct Case {
        const char* name;
        bool whole;
    };
    for (const Case& c : {Case{"Anton", true}, Case{"Anton Mustermann-Lüdenscheidt", false}}) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromUtf8(c.name);
        int first = 0;
        int nameWidth = 0;
        int needed = 0;
        int columns = 0;
        int room = 0;
        ModalScript script{[&](QWidget* modal) {
            QTableWidget* grid = gridOf(modal);
            first = grid->columnWidth(0);
            nameWidth = grid->columnWidth(1);
            // The style's focus margin plus one is the space Qt's item delegate leaves on either
            // side of a text, so the cell needs the text width and twice this margin to show the
            // name uncut.
            const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
            needed = grid->fontMetrics().horizontalAdvance(name) + 2 * margin;
            // The header's length is the sum of all column widths; if it is no larger than the
            // viewport, nothing has to be scrolled sideways.
            columns = grid->horizontalHeader()->length();
            room = grid->viewport()->width();
            clickOk(modal);
        }};
        SelectFromGrid({QStringLiteral("Nr;Name;"), QStringLiteral("1;") + name + QLatin1Char(';')},
            QStringLiteral("Auswahl"), 0, 0, 640, 300, 2, 0, 1);
        EXPECT_EQ(first, 100);
        EXPECT_EQ(nameWidth >= needed, c.whole) << nameWidth << " for " << needed;
        EXPECT_LE(columns, room);
        if (!c.whole) {
            EXPECT_EQ(columns, room) << "the name takes all the room";
        }
    }
}
