#pragma once

#include <QStringList>

// Columns of a day chart: the most days a month has.
inline constexpr int kDayChartDays = 31;

class QTableWidget;
class QWidget;

// A chart of the days of a month: one column per day, titled "01" to "31", one row per month
// (titled in the header column) or a single row of marks. Title cells are bold 8-point type on
// the button face; day cells show the mark "*" in bold 14-point type on yellow. The user marks
// cells by double click; the chart takes no focus and is exactly as large as its cells.
QTableWidget* CreateDayChart(QWidget* parent, int rows, int cellWidth, int cellHeight, int titleColumnWidth);
// The row titles; without a title column the header column stays hidden.
void SetDayChartRowTitles(QTableWidget* chart, const QStringList& titles);

bool IsDayMarked(const QTableWidget* chart, int row, int column);
// Sets or clears the mark and paints the cell; a cell that is no real day gets the button face.
void SetDayMarked(QTableWidget* chart, int row, int column, bool marked, bool realDay = true);
// Clears every mark.
void ClearDayChart(QTableWidget* chart);
