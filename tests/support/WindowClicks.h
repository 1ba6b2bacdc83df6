#pragma once

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPoint>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

// A click sent to the window as the platform sends it: the widget under the point takes it (a
// child covering the point first), and a right click brings the context menu as well.
inline void ClickThroughWindow(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    QWidget* top = widget->window();
    QTest::mouseClick(top->windowHandle(), button, {}, widget->mapTo(top, at));
}

// The right button at a place of a widget, then a click on the item (its name or its text) of the
// menu that opens there.
inline void ChooseFromContextMenu(QWidget* widget, QPoint at, const QString& item)
{
    ClickThroughWindow(widget, at, Qt::RightButton);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "no menu on the right button";
    QAction* chosen = nullptr;
    for (QAction* action : menu->actions())
        if (action->objectName() == item || action->text() == item)
            chosen = action;
    ASSERT_NE(chosen, nullptr) << item.toStdString() << " not in the menu";
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
    EXPECT_FALSE(menu->isVisible());
}
