#pragma once

#include "platform/ui/DbNavigator.h"

#include <QVector>

class QHBoxLayout;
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

WindowToolBar CreateWindowToolBar(QWidget* window, const QVector<DbNavigator::Button>& buttons);
