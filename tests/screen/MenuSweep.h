#pragma once

// A walk through every item of the main menu as a user takes it: each window an item opens is
// looked at by a check and closed again with Esc.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <set>
#include <utility>
#include <vector>

class QAction;
class QWidget;

// What one menu item opened: each window's objectName with its faults.
struct Opened {
    QStringList windows;
    QStringList faults;
};

// What is wrong with one shown window.
using WindowCheck = std::function<QStringList(QWidget& window)>;

// Triggers the item; a modal window is checked and closed inside its own loop, a window left open
// afterwards is checked and closed then.
Opened OpenAndCheck(QAction* item, const WindowCheck& check);

// Every enabled item of the main menu, submenus included, but those that switch to another client
// or end the program: they open no window and would take the rest of the menu elsewhere.
QList<QAction*> SweptMenuItems();

// True for an item whose window opens after a question answered yes.
bool AnsweredYes(const QAction& item);

// The windows shown now, menus and tool tips aside.
std::set<QWidget*> ShownWindows();

// Rows of the client's tables, each a table name with its field values.
void AddRows(const std::vector<std::pair<const char*, QVariantMap>>& rows);

// Data the windows refuse to open without: a customer, an open receivable and an open payable.
void AddFirstRows();

// Where the column of this title lies in the window's shown grids: inside the view, outside, or
// nowhere.
enum class Seen { Inside, Outside, Missing };
Seen ColumnSeen(const QWidget& window, const QString& title);

// The menu items whose windows hold the data of the firm, its partners and its work.
const QStringList& DataStoringItems();

// The main menu's item of that objectName, in any submenu; nullptr when there is none.
QAction* MainMenuItem(const QString& name);

// Triggers the item and hands each window it opens to `perWindow` once it is shown (a modal one
// inside its own loop, once that waits for input), then closes it for good.
void SweepItemWindows(QAction* item, const std::function<void(QWidget* window)>& perWindow);
// The same for the windows that `open` opens (a list's button that opens its editor).
void SweepOpenedWindows(
    const std::function<void()>& open, const std::function<void(QWidget* window)>& perWindow);

// Every window of the items of DataStoringItems: a list's new document in its editor first, then
// the list itself.
void SweepStoringWindows(const std::function<void(QWidget* window)>& perWindow);

// True where F10 stores what the window holds now.
bool StoresByF10(QWidget* window);

// Logs in as the user of the fresh program folder.
void Login(QWidget* dialog);
