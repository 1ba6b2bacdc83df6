/*
 * Creates menus and entries with their object names set from the start; each entry belongs to the
 * menu it is added to.
 */
#include "platform/ui/NamedAction.h"

#include "platform/ui/NewNamed.h"

#include <QAction>
#include <QMenu>

QMenu* CreateNamedMenu(QWidget* parent, const char* objectName)
{
    return NewNamed<QMenu>(objectName, parent);
}

QAction* AddNamedAction(QMenu* menu, const char* objectName, const QString& text)
{
    QAction* action = menu->addAction(text);
    action->setObjectName(QLatin1String(objectName));
    return action;
}
