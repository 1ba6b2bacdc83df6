#pragma once

// The calculated and looked-up columns of a window's data grids: each row shows, before it was
// ever current, what it shows as the current row.
#include <QStringList>

class QWidget;

// One line per cell that differs, naming grid, column, row and both texts. The tables are left
// on the rows they stood on.
QStringList DerivedColumnFaults(QWidget& window);
