#pragma once

#include "platform/ui/grid/DbGrid.h"
#include "support/LoopIdle.h"
#include "support/MouseRoads.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QStackedWidget>
#include <QString>
#include <QTabWidget>

#include <gtest/gtest.h>

// The mouse on the program's controls: data grids addressed by the fields their columns show,
// drop-downs by their entries, edits and panels in their middle.

// A click on the title of the column that shows the field, where a user clicks to sort.
inline void ClickFieldTitle(DbGrid* grid, const QString& field)
{
    const int index = grid->columnIndexOfField(field);
    ASSERT_GE(index, 0) << "no column shows " << field.toStdString();
    ClickColumnTitle(grid, grid->horizontalHeader()->logicalIndex(index));
}

// The row a user sees marked: the grid's current row, or the first one.
inline int ShownRow(const DbGrid* grid)
{
    return grid->currentIndex().isValid() ? grid->currentIndex().row() : 0;
}

// A real double click on the cell of the column at a display position in the given row (the
// current row by default).
inline void DoubleClickColumn(DbGrid* grid, int index, int row = -1)
{
    ASSERT_GE(index, 0);
    DoubleClickCell(grid, row < 0 ? ShownRow(grid) : row, grid->horizontalHeader()->logicalIndex(index));
}

inline void DoubleClickField(DbGrid* grid, const QString& field, int row = -1)
{
    const int index = grid->columnIndexOfField(field);
    ASSERT_GE(index, 0) << "no column shows " << field.toStdString();
    DoubleClickColumn(grid, index, row);
}

// A click with the right button as the window system delivers it: the press, the context-menu
// event that comes with it (X11) to the widget under the mouse, the release.
inline void RightClickAt(QWidget* widget, QPoint at)
{
    QTest::mousePress(widget, Qt::RightButton, {}, at);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &menu);
    QTest::mouseRelease(widget, Qt::RightButton, {}, at);
}

// A click on the cell of the field in the given row (the current row by default).
inline void ClickField(
    DbGrid* grid, const QString& field, int row = -1, Qt::MouseButton button = Qt::LeftButton)
{
    const int index = grid->columnIndexOfField(field);
    ASSERT_GE(index, 0) << "no column shows " << field.toStdString();
    const QPoint at
        = CellCentre(grid, row < 0 ? ShownRow(grid) : row, grid->horizontalHeader()->logicalIndex(index));
    if (button == Qt::RightButton)
        RightClickAt(grid->viewport(), at);
    else
        QTest::mouseClick(grid->viewport(), button, {}, at);
}

// A real double click in the middle of a widget (an edit, a label, a panel).
inline void DoubleClickMiddle(QWidget* widget)
{
    DoubleClickAt(widget, widget->rect().center());
}

// The pages holding a widget brought to the front, as a user clicks their tabs first.
inline void BringPageForward(QWidget* widget)
{
    for (QWidget* w = widget; w && w->parentWidget(); w = w->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget());
        if (!stack)
            continue;
        if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
            tabs->setCurrentWidget(w);
        else
            stack->setCurrentWidget(w);
    }
}

// An entry of a drop-down chosen as a user does: a click opens the list, a click on the entry
// showing the text chooses it and closes the list.
inline void ChooseInDropDown(QComboBox* box, const QString& text)
{
    BringPageForward(box);
    // An editable box opens its list from its arrow.
    const QPoint opener
        = box->isEditable() ? QPoint(box->width() - 6, box->height() / 2) : box->rect().center();
    QTest::mouseClick(box, Qt::LeftButton, {}, opener);
    QAbstractItemView* list = box->view();
    ASSERT_TRUE(QTest::qWaitFor([list] { return list->isVisible(); }, kLoopHangMs))
        << "the list did not open";
    const int index = box->findText(text);
    ASSERT_GE(index, 0) << box->objectName().toStdString() << " offers no " << text.toStdString();
    const QModelIndex item = list->model()->index(index, box->modelColumn());
    list->scrollTo(item);
    // The mouse goes over to the entry before it clicks: a release right after the list opened
    // where the mouse has not moved is the opening click's own.
    const QPoint at = list->visualRect(item).center();
    QTest::mouseMove(list->viewport(), at);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(QTest::qWaitFor([list] { return !list->isVisible(); }, kLoopHangMs))
        << "the list stayed open";
}
