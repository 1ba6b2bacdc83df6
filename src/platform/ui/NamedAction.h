#pragma once

#include <QString>

class QAction;
class QMenu;
class QWidget;

// Menus and their entries carry the object names the key tables and tests find them by.
QMenu* CreateNamedMenu(QWidget* parent, const char* objectName);
QAction* AddNamedAction(QMenu* menu, const char* objectName, const QString& text);
