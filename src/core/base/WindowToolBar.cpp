/*
 * Builds a window's outer column and a tool bar row led by a navigator, and adds action buttons to
 * that row. The bar is made for the window but not put into the outer column here. The returned
 * struct only points at the parts and does not delete them.
 */
#include "core/base/WindowToolBar.h"

#include "platform/ui/desktop/NewNamed.h"

#include <QAction>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

WindowToolBar CreateWindowToolBar(
    QWidget* window, DataSource* source, const QVector<DbNavigator::Button>& buttons)
{
    WindowToolBar t;
    t.outer = new QVBoxLayout(window);
    t.outer->setContentsMargins(2, 2, 2, 2);
    t.outer->setSpacing(2);
    t.bar = NewNamed<QWidget>("ToolBar1", window);
    t.row = new QHBoxLayout(t.bar);
    t.row->setContentsMargins(2, 2, 2, 2);
    t.navigator = NewNamed<DbNavigator>("DBNavigator", t.bar);
    t.navigator->setVisibleButtons(buttons);
    t.navigator->setDataSource(source);
    t.row->addWidget(t.navigator);
    return t;
}

QToolButton* AddToolBarAction(const WindowToolBar& toolBar, QAction* action)
{
    auto* b = new QToolButton(toolBar.bar);
    // objectName() returns a copy, so the action keeps its own name.
    b->setObjectName(action->objectName().replace(QStringLiteral("Action"), QStringLiteral("tbtn")));
    // The icon text is what a tool button shows; taken from the caption it loses the '&'.
    action->setIconText(action->text());
    b->setDefaultAction(action);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    toolBar.row->addWidget(b);
    return b;
}
