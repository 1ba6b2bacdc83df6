#pragma once

#include "platform/ui/grid/DbGrid.h"
#include "support/LoopIdle.h"
#include "support/TypeKeys.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QString>
#include <QTest>

// Types over the value of the grid's first row in the field's column, where the window put the
// grid's current cell: a click opens the cell's editor in place, the value is selected and typed
// over; Tab leaves the cell and F10 stores the row.
inline void TypeOverCurrentFirstRowCell(
    QWidget* window, DbGrid* grid, const QString& field, const QString& text)
{
    QApplication::setActiveWindow(window);
    const int column = grid->horizontalHeader()->logicalIndex(grid->columnIndexOfField(field));
    QTest::mouseClick(
        grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, column)).center());
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<QLineEdit*>(Focused()), kLoopHangMs);
    PressFocused(Qt::Key_A, Qt::ControlModifier);
    TypeFocused(text);
    PressFocused(Qt::Key_Tab);
    PressFocused(Qt::Key_F10);
}
