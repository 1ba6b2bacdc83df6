#pragma once

// Typing into a window's data-aware controls as a user does, for the sweeps over every window
// that stores data: which controls take a typed text, a number or a memo, and how a value is
// named on screen.
#include <QList>
#include <QString>

#include <optional>

class DbEdit;
class DbGrid;
class DbMemo;
class Field;
class QWidget;
class Table;

// A value typed into a control, with the label or column title the window shows it under.
struct TypedValue {
    QString label;
    QString text;
    QString otherLabel = {}; // a field shown twice (a column and an edit) is named by either
};

bool EditingRow(const Table* t);
bool TextField(const Field& f);
bool NumberField(const Field& f);
// A record's own number, the one a worker types and another record may hold ("Kd-Nr.").
bool OwnNumberField(const Field& f);

// Every data source's row in edit is dropped.
void DropAllEdits();

// The text as its field holds it: a short text field keeps the first letters.
QString AsHeld(const Field& f, const QString& text);

// The first writable edit of the table (any table when none given) whose field is of the kind.
DbEdit* EditOf(QWidget* window, const Table* table, bool (*kind)(const Field&));
DbMemo* MemoOf(QWidget* window, const Table* table);

// A row to type into: the current one, or a new one where the table is empty.
bool RowToTypeInto(Table* t);

// Types the text over what the control holds, the keyboard given as by Tab.
bool TypeInto(QWidget* control, const QString& text);

// A text column of a writable grid the worker can type into.
struct GridColumn {
    DbGrid* grid;
    int column;
};
// Those of the kind (text unless told) in the window, grid by grid, column by column.
QList<GridColumn> WritableTextColumns(QWidget* window, bool (*kind)(const Field&) = TextField);

// Types the text into a cell of the kind (a text cell unless told) of the window's first writable
// grid (F2, then the text); the cell's editor keeps it.
std::optional<TypedValue> TypeIntoGridCell(
    QWidget* window, const QString& text, bool (*kind)(const Field&) = TextField);

// As TypeIntoGridCell with `first`, written into the row with the cell still open, then typed over
// by the text: the row holds the first, the cell the text.
std::optional<TypedValue> TypeOverInGridCell(QWidget* window, const QString& first, const QString& text);
