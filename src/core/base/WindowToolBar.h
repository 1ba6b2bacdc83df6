#pragma once

#include "platform/ui/controls/DbNavigator.h"

#include <QVector>

class DataSource;
class QAction;
class QHBoxLayout;
class QToolButton;
class QVBoxLayout;
class QWidget;

// The frame of the list, editor and master-data windows: a tight outer column and, at its top,
// the tool bar "ToolBar1" starting with the navigator "DBNavigator" and the buttons given; the
// window fills the bar's row and the column.
struct WindowToolBar {
    QVBoxLayout* outer = nullptr;
    QWidget* bar = nullptr;
    QHBoxLayout* row = nullptr;
    DbNavigator* navigator = nullptr;
};

// The navigator moves over the source given and stands first in the bar's row.
WindowToolBar CreateWindowToolBar(
    QWidget* window, DataSource* source, const QVector<DbNavigator::Button>& buttons);

// A button in the bar's row for the action ("ActionPost" gives "tbtnPost"). It shows the action's
// caption with its underlined letter, and Alt with that letter presses it: a tool button would
// otherwise show the caption without the letter and take no Alt key.
QToolButton* AddToolBarAction(const WindowToolBar& toolBar, QAction* action);
