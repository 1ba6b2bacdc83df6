#pragma once

#include <QString>

#include <functional>

// Actions of the main window's menu items and tool-bar buttons, by handler name
// ("btnKundenClick"). The subsystems that own the windows register them when the program is
// wired; the main menu binds what is registered and shows every other item disabled. Every
// handler checks its right before anything opens.
void RegisterMenuAction(const QString& handler, std::function<void()> action);
bool HasMenuAction(const QString& handler);
// The registered action; an empty function when none is registered.
std::function<void()> MenuAction(const QString& handler);
void ClearMenuActions();

// Status tip of an item whose module is not part of this version yet.
QString ModuleNotAvailableText();
