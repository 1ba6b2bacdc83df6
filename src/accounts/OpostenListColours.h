#pragma once

#include <QColor>
#include <QDate>

// Colours of the open-item list: a settled row is light green; in an open row the cell of the
// open amount shows how long the item is past due (an empty due date counts as far overdue).

QColor OpostenSettledColour();

// Days past due in whole days; an invalid due date counts from the old calendar's day 0.
int OpostenDaysOverdue(const QDate& faellig, const QDate& today);

// The background of one cell; invalid for the grid's own colour.
QColor OpostenCellColour(bool settled, bool openAmountColumn, const QDate& faellig, const QDate& today);
