#pragma once

#include "support/LoopIdle.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <utility>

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

// Walks the menu down with the arrow key to the item with the text and chooses it with Return;
// the items before the last of a path open their submenus with the right arrow key.
inline void ChooseMenuItem(QMenu* menu, const QStringList& path)
{
    for (int level = 0; level < path.size(); ++level) {
        ASSERT_NE(menu, nullptr) << "no menu open for " << path[level].toStdString();
        const bool last = level == path.size() - 1;
        bool found = false;
        for (int step = 0; step <= menu->actions().size() && !found; ++step) {
            if (menu->activeAction() && menu->activeAction()->text() == path[level])
                found = true;
            else
                QTest::keyClick(menu, Qt::Key_Down);
        }
        ASSERT_TRUE(found) << "no item " << path[level].toStdString() << " to choose";
        QTest::keyClick(menu, last ? Qt::Key_Return : Qt::Key_Right);
        if (!last)
            menu = OpenPopupMenu();
    }
}

inline void ChooseMenuItem(QMenu* menu, const QString& text)
{
    ChooseMenuItem(menu, QStringList{text});
}

// Chooses the item of the next pop-up menu to open, also of one that runs its own event loop
// (QMenu::exec) and so is open only while the gesture that opened it has not returned.
class MenuChoice
{
public:
    explicit MenuChoice(QStringList path)
        : path_(std::move(path))
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || !menu->isVisible())
                return;
            timer_.stop();
            chosen_ = true;
            ChooseMenuItem(menu, path_);
        });
        timer_.start(5);
    }
    bool chosen() const { return chosen_; }

private:
    QStringList path_;
    QTimer timer_;
    bool chosen_ = false;
};

// A right click on the cell and the item chosen from the menu it opens; false when none opened.
inline bool RightClickCellAndChoose(QAbstractItemView* view, int row, int column, const QStringList& path)
{
    MenuChoice choice(path);
    RightClickCell(view, row, column);
    // A menu that does not run its own loop is chosen from once the events get their turn.
    return QTest::qWaitFor([&choice] { return choice.chosen(); }, kLoopHangMs);
}
