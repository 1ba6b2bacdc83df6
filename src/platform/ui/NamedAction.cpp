#include "platform/ui/NamedAction.h"

#include <QAction>
#include <QMenu>

QMenu* CreateNamedMenu(QWidget* parent, const char* objectName)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(QLatin1String(objectName));
    return menu;
}

QAction* AddNamedAction(QMenu* menu, const char* objectName, const QString& text)
{
    QAction* action = menu->addAction(text);
    action->setObjectName(QLatin1String(objectName));
    return action;
}
