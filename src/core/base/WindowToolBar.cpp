#include "core/base/WindowToolBar.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWidget>

WindowToolBar CreateWindowToolBar(QWidget* window, const QVector<DbNavigator::Button>& buttons)
{
    WindowToolBar t;
    t.outer = new QVBoxLayout(window);
    t.outer->setContentsMargins(2, 2, 2, 2);
    t.outer->setSpacing(2);
    t.bar = new QWidget(window);
    t.bar->setObjectName(QStringLiteral("ToolBar1"));
    t.row = new QHBoxLayout(t.bar);
    t.row->setContentsMargins(2, 2, 2, 2);
    t.navigator = new DbNavigator(t.bar);
    t.navigator->setObjectName(QStringLiteral("DBNavigator"));
    t.navigator->setVisibleButtons(buttons);
    return t;
}
