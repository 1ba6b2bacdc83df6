#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QListWidget>
#include <QModelIndex>
#include <QPoint>
#include <QRect>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

// The mouse as a user moves it: every gesture sends the events a real mouse sends, in their
// order, on the widget that receives them (a view's viewport, a header), so that whatever the
// first click of a double click does happens before the second one arrives.

// A real double click: press, release, double-click press, release. QTest::mouseDClick alone
// sends only the third event, which hides a first click that destroys what the second needs.
inline void DoubleClickAt(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mousePress(widget, button, {}, at);
    QTest::mouseRelease(widget, button, {}, at);
    QTest::mouseDClick(widget, button, {}, at);
    QTest::mouseRelease(widget, button, {}, at);
}

// The middle of a cell in its view's viewport, scrolled into view first; a cell out of the model
// fails the test.
inline QPoint CellCentre(QAbstractItemView* view, const QModelIndex& index)
{
    EXPECT_TRUE(index.isValid()) << "no such cell";
    view->scrollTo(index);
    QApplication::processEvents();
    const QRect cell = view->visualRect(index);
    EXPECT_FALSE(cell.isEmpty()) << "cell " << index.row() << "," << index.column() << " not in view";
    return cell.center();
}

inline QPoint CellCentre(QAbstractItemView* view, int row, int column)
{
    return CellCentre(view, view->model()->index(row, column));
}

inline void ClickCell(QAbstractItemView* view, int row, int column, Qt::MouseButton button = Qt::LeftButton,
    Qt::KeyboardModifiers modifiers = {})
{
    QTest::mouseClick(view->viewport(), button, modifiers, CellCentre(view, row, column));
}

// The empty room of a view below its last row, under the middle of the first shown column (a view
// with rows and room to spare below them).
inline QPoint BelowLastRow(QTableView* view)
{
    const int rows = view->model()->rowCount();
    EXPECT_GT(rows, 0) << "no rows";
    const QRect last
        = view->visualRect(view->model()->index(rows - 1, view->horizontalHeader()->logicalIndex(0)));
    const QPoint below(last.center().x(), last.bottom() + last.height() * 2);
    EXPECT_TRUE(view->viewport()->rect().contains(below)) << "no room below the last row";
    EXPECT_FALSE(view->indexAt(below).isValid());
    return below;
}

inline void DoubleClickCell(QAbstractItemView* view, int row, int column)
{
    DoubleClickAt(view->viewport(), CellCentre(view, row, column));
}

inline void DoubleClickItem(QListWidget* list, QListWidgetItem* item)
{
    DoubleClickAt(list->viewport(), CellCentre(list, list->indexFromItem(item)));
}

// A click on a column title: on the header's section, where a user clicks to sort.
inline void ClickHeaderSection(QHeaderView* header, int logicalIndex, Qt::MouseButton button = Qt::LeftButton)
{
    const int x = header->sectionViewportPosition(logicalIndex) + header->sectionSize(logicalIndex) / 2;
    EXPECT_GE(x, 0) << "column " << logicalIndex << " not in view";
    QTest::mouseClick(header->viewport(), button, {}, QPoint(x, header->height() / 2));
}

inline void ClickColumnTitle(QAbstractItemView* view, int logicalIndex)
{
    auto* table = qobject_cast<QTableView*>(view);
    ASSERT_NE(table, nullptr);
    if (view->model()->rowCount() > 0)
        table->scrollTo(view->model()->index(0, logicalIndex));
    else
        table->horizontalHeader()->setOffsetToSectionPosition(
            table->horizontalHeader()->visualIndex(logicalIndex));
    ClickHeaderSection(table->horizontalHeader(), logicalIndex);
}

// A drag with the given button held from one point of a widget to another, with a move between so
// that a drag threshold is passed.
inline void DragWith(QWidget* widget, Qt::MouseButton button, QPoint from, QPoint to)
{
    QTest::mousePress(widget, button, {}, from);
    QTest::mouseMove(widget, (from + to) / 2);
    QTest::mouseMove(widget, to);
    QTest::mouseRelease(widget, button, {}, to);
}
