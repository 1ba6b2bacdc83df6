// The day grid: cells addressed (column, row), header cells never current, the owner's colours
// painted, clicks reported with the cell's address, drops handed on with their source, a cell
// taken up with the right button and put down with the next click, the cursor telling the way.
#include "platform/ui/grid/MonthGrid.h"

#include "support/MouseRoads.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace
{

TEST(MonthGridTest, CellsAreAddressedByColumnThenRow)
{
    MonthGrid grid;
    grid.setGridSize(32, 13);
    grid.setCellText(31, 2, QStringLiteral("P"));
    EXPECT_EQ(grid.cellText(31, 2), QStringLiteral("P"));
    EXPECT_EQ(grid.cellText(2, 31), QString());
    EXPECT_EQ(grid.columnCount(), 32);
    EXPECT_EQ(grid.rowCount(), 13);
    // Writing outside the grid is ignored, not a crash.
    grid.setCellText(32, 13, QStringLiteral("x"));
    EXPECT_EQ(grid.cellText(32, 13), QString());

    grid.setCurrentCell(0, 3);
    EXPECT_EQ(grid.currentColumn(), -1);
    grid.setCurrentCell(5, 3);
    EXPECT_EQ(grid.currentColumn(), 5);
    EXPECT_EQ(grid.currentRow(), 3);

    grid.clearCells();
    EXPECT_EQ(grid.cellText(31, 2), QString());
}

TEST(MonthGridTest, PaintsTheOwnersColoursAndReportsClicks)
{
    MonthGrid grid;
    grid.resize(900, 400);
    grid.setGridSize(32, 13);
    grid.setColumnWidth0(80);
    grid.setDefaultColumnWidth(24);
    grid.cellStyle = [](int column, int row, MonthGridCellStyle& style) {
        if (column == 4 && row == 2)
            style.background = QColor(255, 255, 0);
    };
    grid.show();
    QApplication::processEvents();
    EXPECT_EQ(grid.columnWidth(0), 80);
    EXPECT_EQ(grid.columnWidth(7), 24);

    const QRect cell = grid.visualRect(grid.model()->index(2, 4));
    const QImage image = grid.viewport()->grab().toImage();
    EXPECT_EQ(QColor(image.pixel(cell.left() + 3, cell.top() + 3)), QColor(255, 255, 0));
    EXPECT_NE(QColor(image.pixel(cell.left() + 3 + 24, cell.top() + 3)), QColor(255, 255, 0));

    QSignalSpy clicks(&grid, &MonthGrid::cellClicked);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks.at(0).at(0).toInt(), 4);
    EXPECT_EQ(clicks.at(0).at(1).toInt(), 2);
}

// An owner that refills the grid on a click (same size, new texts) still gets the double click
// whose first click that was, with the cell it landed on, and the cell stays current.
TEST(MonthGridTest, ADoubleClickSurvivesAFirstClickThatRefillsTheGrid)
{
    MonthGrid grid;
    grid.resize(900, 400);
    grid.setGridSize(32, 13);
    grid.show();
    QApplication::processEvents();
    QObject::connect(&grid, &MonthGrid::cellClicked, &grid, [&grid](int column, int row) {
        grid.setGridSize(32, 13);
        grid.setCellText(column, row, QStringLiteral("X"));
    });
    QSignalSpy doubleClicks(&grid, &MonthGrid::cellDoubleClicked);
    DoubleClickCell(&grid, 2, 4);
    ASSERT_EQ(doubleClicks.size(), 1);
    EXPECT_EQ(doubleClicks.at(0).at(0).toInt(), 4);
    EXPECT_EQ(doubleClicks.at(0).at(1).toInt(), 2);
    EXPECT_EQ(grid.cellText(4, 2), QStringLiteral("X"));
    EXPECT_EQ(grid.currentColumn(), 4);
    EXPECT_EQ(grid.currentRow(), 2);
}

TEST(MonthGridTest, DropsNameTheirSourceGridAndCell)
{
    MonthGrid from;
    MonthGrid to;
    from.setGridSize(32, 5);
    to.setGridSize(32, 5);
    to.setCellDragEnabled(true);
    QSignalSpy drops(&to, &MonthGrid::cellDropped);
    to.dropCell(&from, 3, 1, 7, 2);
    to.dropCell(&from, 3, 1, 40, 2); // outside the target: no drop
    ASSERT_EQ(drops.size(), 1);
    EXPECT_EQ(drops.at(0).at(0).value<MonthGrid*>(), &from);
    EXPECT_EQ(drops.at(0).at(3).toInt(), 7);
    EXPECT_EQ(drops.at(0).at(4).toInt(), 2);
}

QPoint CellCentre(const MonthGrid& grid, int column, int row)
{
    return grid.visualRect(grid.model()->index(row, column)).center();
}

Qt::CursorShape ViewportCursor(const MonthGrid& grid)
{
    return grid.viewport()->testAttribute(Qt::WA_SetCursor) ? grid.viewport()->cursor().shape()
                                                            : Qt::ArrowCursor;
}

TEST(MonthGridTest, TheRightButtonTakesACellUpAndTheNextClickPutsItDown)
{
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* from = new MonthGrid;
    auto* to = new MonthGrid;
    layout->addWidget(from);
    layout->addWidget(to);
    for (MonthGrid* grid : {from, to}) {
        grid->setGridSize(10, 4);
        grid->setCellDragEnabled(true);
    }
    // Only cell (3, 1) holds something; only row 2 of the target takes it.
    from->canStartDrag = [](int column, int row) { return column == 3 && row == 1; };
    to->canDrop = [](MonthGrid*, int, int, int, int row) { return row == 2; };
    window.resize(700, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QSignalSpy clicks(from, &MonthGrid::cellClicked);
    QSignalSpy drops(to, &MonthGrid::cellDropped);

    // On an empty cell the right button selects and takes nothing up.
    QTest::mouseClick(from->viewport(), Qt::RightButton, {}, CellCentre(*from, 4, 1));
    EXPECT_EQ(clicks.size(), 1);
    EXPECT_FALSE(to->movePending());

    QTest::mouseClick(from->viewport(), Qt::RightButton, {}, CellCentre(*from, 3, 1));
    EXPECT_EQ(clicks.size(), 2);
    EXPECT_EQ(from->currentColumn(), 3);
    ASSERT_TRUE(to->movePending());
    QTest::mouseMove(to->viewport(), CellCentre(*to, 5, 1));
    EXPECT_EQ(ViewportCursor(*to), Qt::ForbiddenCursor);
    QTest::mouseMove(to->viewport(), CellCentre(*to, 5, 2));
    EXPECT_EQ(ViewportCursor(*to), Qt::DragMoveCursor);

    QTest::mouseClick(to->viewport(), Qt::LeftButton, {}, CellCentre(*to, 5, 2));
    ASSERT_EQ(drops.size(), 1);
    EXPECT_EQ(drops.at(0).at(0).value<MonthGrid*>(), from);
    EXPECT_EQ(drops.at(0).at(1).toInt(), 3);
    EXPECT_EQ(drops.at(0).at(2).toInt(), 1);
    EXPECT_EQ(drops.at(0).at(3).toInt(), 5);
    EXPECT_EQ(drops.at(0).at(4).toInt(), 2);
    EXPECT_FALSE(to->movePending());
    EXPECT_EQ(ViewportCursor(*to), Qt::ArrowCursor);

    // A left click without a move drops nothing; Esc lets a taken cell go.
    QTest::mouseClick(to->viewport(), Qt::LeftButton, {}, CellCentre(*to, 6, 2));
    QTest::mouseClick(from->viewport(), Qt::RightButton, {}, CellCentre(*from, 3, 1));
    ASSERT_TRUE(from->movePending());
    QTest::keyClick(from, Qt::Key_Escape);
    EXPECT_FALSE(from->movePending());
    EXPECT_EQ(ViewportCursor(*from), Qt::ArrowCursor);
    QTest::mouseClick(to->viewport(), Qt::LeftButton, {}, CellCentre(*to, 6, 2));
    EXPECT_EQ(drops.size(), 1);
}

// The rightmost column of dark pixels of the cell's text: how high the marks in it stand.
int LastMarkHeight(const MonthGrid& grid, int column, int row)
{
    const QRect cell = grid.visualRect(grid.model()->index(row, column));
    const QImage image = grid.viewport()->grab().toImage();
    for (int x = cell.right() - 1; x > cell.left(); --x) {
        int top = -1, bottom = -1;
        for (int y = cell.top() + 1; y < cell.bottom(); ++y) {
            if (QColor(image.pixel(x, y)).lightness() < 100) {
                top = top < 0 ? y : top;
                bottom = y;
            }
        }
        if (top >= 0)
            return bottom - top + 1;
    }
    return 0;
}

// The names' column takes the width the day columns leave in the grid before a name is cut, and
// a name cut all the same ends with "…", never in the middle of a letter.
TEST(MonthGridTest, NamesTakeTheFreeWidthAndACutNameEndsWithAnEllipsis)
{
    QWidget window;
    auto* grid = new MonthGrid(&window);
    (new QHBoxLayout(&window))->addWidget(grid);
    grid->setDefaultColumnWidth(24);
    grid->setNameColumnWidth(150);
    window.resize(1000, 300);
    window.show();
    QApplication::processEvents();
    const QString longName = QStringLiteral("1: ") + QString(40, QLatin1Char('H'));
    const QString name = QStringLiteral("2: TOUR NORDSTADT TREPPENHAUS");
    grid->setGridSize(32, 3);
    grid->setCellText(0, 1, name);
    QApplication::processEvents();
    QFont font = grid->font();
    font.setPointSize(grid->styleOf(0, 1).pointSize);
    const int nameWidth = QFontMetrics(font).horizontalAdvance(name);
    ASSERT_GT(nameWidth, 150 - 4) << "the name is longer than the column's least";
    EXPECT_GE(grid->columnWidth(0), nameWidth + 4) << "the name is whole";

    grid->setCellText(0, 2, longName);
    QApplication::processEvents();
    const int days = 31 * 24;
    EXPECT_EQ(grid->columnWidth(0), grid->viewport()->width() - days) << "every free pixel is the names'";
    EXPECT_GT(grid->columnWidth(0), 150);
    EXPECT_LE(LastMarkHeight(*grid, 0, 2), 3) << "the cut name ends with dots, not a cut H";

    // A narrower window: the names give their room back down to their least.
    window.resize(600, 300);
    QApplication::processEvents();
    EXPECT_EQ(grid->columnWidth(0), 150);
    // Refilled with short names only: the column keeps its least.
    grid->setGridSize(32, 3);
    grid->setCellText(0, 1, QStringLiteral("1: A"));
    window.resize(1000, 300);
    QApplication::processEvents();
    EXPECT_EQ(grid->columnWidth(0), 150);
}

} // namespace
