#pragma once

#include <QString>

class QAction;
class QMenu;
class QTabWidget;
class QWidget;

// Menus, their entries and tab pages carry the object names the key tables and tests find them by.
QMenu* CreateNamedMenu(QWidget* parent, const char* objectName);
QAction* AddNamedAction(QMenu* menu, const char* objectName, const QString& text);
QWidget* AddNamedPage(QTabWidget* tabs, const QString& objectName, const QString& caption);
