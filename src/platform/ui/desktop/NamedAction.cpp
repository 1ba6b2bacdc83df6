/*
 * Creates menus, menu entries and tab pages and names each one before returning it; entries belong
 * to the menu and pages to the tab widget, so callers must not delete them separately.
 */
#include "platform/ui/desktop/NamedAction.h"

#include "platform/ui/desktop/NewNamed.h"

#include <QAction>
#include <QMenu>
#include <QTabWidget>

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

QWidget* AddNamedPage(QTabWidget* tabs, const QString& objectName, const QString& caption)
{
    auto* page = new QWidget(tabs);
    page->setObjectName(objectName);
    tabs->addTab(page, caption);
    return page;
}
