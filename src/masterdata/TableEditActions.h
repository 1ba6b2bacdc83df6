#pragma once

class DataSource;
class QAction;
class QWidget;
class Table;

// The window actions "Überneh&men" (F10) and "&Abbrechen" (Alt+Backspace) on the data source's
// table: they post or cancel the row being edited (an engine error is shown) and are enabled only
// while a row is.
struct TableEditActions {
    QAction* post;
    QAction* cancel;
};
TableEditActions AddTableEditActions(QWidget* window, DataSource* source);
