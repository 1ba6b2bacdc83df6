#pragma once

#include "support/MouseRoads.h"

#include <QTableWidget>

#include <gtest/gtest.h>

// A double click on a day of a day chart as the mouse gives it. The chart never scrolls, so the
// day must be in sight as the window shows it.
inline void DoubleClickDay(QTableWidget* chart, int row, int column)
{
    const QRect cell = chart->visualRect(chart->model()->index(row, column));
    EXPECT_TRUE(chart->viewport()->rect().contains(cell))
        << "day " << row << "," << column << " out of sight";
    DoubleClickAt(chart->viewport(), cell.center());
}
