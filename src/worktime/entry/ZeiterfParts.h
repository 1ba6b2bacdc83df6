#pragma once

#include "platform/ui/source/DbAction.h"
#include "platform/ui/window/FormPlacement.h"

#include <QList>
#include <QVector>

class DbGrid;
class QDate;
class QDateEdit;
class QWidget;
class Table;
struct DbGridColumn;

// What the entry window and the archive view of the working time share: the same records table
// over another database, the same staff grid, day picker and record columns.

// The records follow the current employee and show the kind's short text and the object's name.
void SetUpZeiterfRecords(Table& records, Table& kinds, Table& objects);
// The employees on the window's left, read-only.
DbGrid* CreateZeiterfStaffGrid(QWidget* parent);
// The day the records are shown for, with the German weekday and month.
QDateEdit* CreateZeiterfDayPicker(QWidget* parent);
QVector<DbGridColumn> ZeiterfRecordColumns();
void FilterZeiterfToDay(Table& records, const QDate& day);
// The employee's row of the day's month in Zeitsum.DB; the table stands on it.
void FilterZeitsumMonth(Table& totals, int personalNr, const QDate& day);
// Opens the window's tables and runs it modally with its placement restored before and saved after;
// nothing when the tables do not open (the error is shown).
template <typename Form> void RunZeiterfWindow(Form& form, FormPlacement& placement)
{
    placement.restore();
    if (!RunDbAction([&] { form.openTables(); }))
        return;
    form.exec();
    placement.save();
}
// Ctrl+PgDn and Ctrl+PgUp step the focus around the ring of widgets.
void AddFocusRing(QWidget* window, const QList<QWidget*>& ring);
