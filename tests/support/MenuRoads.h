#pragma once

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPoint>
#include <QString>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

// Pop-up menus as a user opens and uses them: the right button on a widget, then the arrow keys
// and Return on the menu.

// The open pop-up menu, or null.
inline QMenu* OpenPopupMenu()
{
    QApplication::processEvents();
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    return menu && menu->isVisible() ? menu : nullptr;
}

// A right click as the window system delivers it: the press, the context-menu request that comes
// with it, and the release, which a menu opened by the request takes.
inline void RightClickAt(QWidget* widget, QPoint at)
{
    QTest::mousePress(widget, Qt::RightButton, {}, at);
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at), Qt::NoModifier);
    QApplication::sendEvent(widget, &request);
    QWidget* popup = QApplication::activePopupWidget();
    QWidget* receiver = popup ? popup : widget;
    QTest::mouseRelease(receiver, Qt::RightButton, {}, receiver->mapFromGlobal(widget->mapToGlobal(at)));
}

inline void RightClickCell(QAbstractItemView* view, int row, int column)
{
    const QModelIndex index = view->model()->index(row, column);
    EXPECT_TRUE(index.isValid()) << "no such cell";
    view->scrollTo(index);
    QApplication::processEvents();
    RightClickAt(view->viewport(), view->visualRect(index).center());
}

// Walks the menu down with the arrow key to the item with the text and chooses it with Return.
inline void ChooseMenuItem(QMenu* menu, const QString& text)
{
    ASSERT_NE(menu, nullptr) << "no menu open";
    for (int step = 0; step <= menu->actions().size(); ++step) {
        if (menu->activeAction() && menu->activeAction()->text() == text) {
            QTest::keyClick(menu, Qt::Key_Return);
            return;
        }
        QTest::keyClick(menu, Qt::Key_Down);
    }
    ADD_FAILURE() << "no item " << text.toStdString() << " to choose";
}
