#pragma once

#include "platform/db/values/FieldTypes.h"

#include <QChar>
#include <QColor>
#include <QString>
#include <QVector>

class DbGrid;
class QLineEdit;
class QTextEdit;
class Table;

// The shared behaviour of the list windows: sorting by a column title, the search box, the grid
// colours and column focus.

// Title colour of the sorted column; the others get the button colour (an invalid colour).
QColor SortedTitleColor();

// The field and the column a list was last sorted by, shared by all list windows.
QString GetLastSortField();
int GetLastSortColumn();
// Back to no sort (program start, tests).
void ResetLastSort();

// Switches the table to the index whose field list holds the field's first 10 characters at the
// earliest position (the earlier index on a tie) and marks the column titles; returns the marked
// column. Nothing changes when the field is the last sort field (unless forced) or no index holds
// it.
int SortTableByColumn(
    const QString& fieldName, DbGrid* grid, Table* table, const QVector<TIndexDef>& indexDefs, bool force);
// Sorts the grid's table by the first index beginning with the field, else by the grid's first
// column; returns the marked column (-1 none).
int SortGridByField(DbGrid* grid, const QString& fieldName);
// The field name of a grid column; the default for a negative column.
QString GetGridColumnField(DbGrid* grid, int column, const QString& defaultField);
void SetGridColor(DbGrid* grid, const QColor& color);
// Selects the first column whose field component name (table name + field name) equals the name,
// compared in upper case; nothing when none does. Where a button has the keyboard (a post it
// started was refused at this field), the grid takes it back.
void SelectGridFieldByName(DbGrid* grid, const QString& componentName);
// From the column showing field number fieldNo: key 37 (left) selects its left neighbour (the
// right one for the first column), any other key its right neighbour (the left one for the last).
void MoveGridColumnFocus(DbGrid* grid, int fieldNo, int keyCode);

// Incremental search of a list's search box: the row of the current order nearest to the text in
// upper case (letters a to z only); the grid is painted once.
void FindNearestText(Table* table, const QString& text);
// Key filter of the search box by the type of the sorted column; a refused key becomes QChar(0).
void FilterSearchKey(DbGrid* grid, QLineEdit* searchEdit, int sortedColumn, QChar& key);

// The tab stops of Tabstop.dat (in points) as the paragraph tab stops of a rich-text editor.
void ApplyTabStops(QTextEdit* editor);
