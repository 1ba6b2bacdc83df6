#include "core/base/WindowToolBar.h"

#include "platform/ui/NewNamed.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWidget>

WindowToolBar CreateWindowToolBar(QWidget* window, const QVector<DbNavigator::Button>& buttons)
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
    return t;
}
