// The day grid: cells addressed (column, row), header cells never current, the owner's colours
// painted, clicks reported with the cell's address, drops handed on with their source.
#include "platform/ui/MonthGrid.h"

#include <QApplication>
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

} // namespace
