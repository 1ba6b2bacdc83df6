#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>

class QEventLoop;
class QTableWidget;
class QWidget;

// Grid helpers for string grids (QTableWidget; the header stands for the old fixed title row,
// fixedRows counts further rows at the top that never move).
using GridCompare = std::function<int(const QString& upper, const QString& lower)>;
void SortGridRows(QTableWidget* grid, int column, const GridCompare& compare, int fixedRows = 0);
// Empties every cell; a QObject attached to a cell (Qt::UserRole) is deleted and detached.
void ClearGridCells(QTableWidget* grid);

// Screen position of a control's client origin, to place boxes and pickers beside a field.
int ControlScreenX(const QWidget* control);
int ControlScreenY(const QWidget* control);

// Shows the window application-modal, in front and active, and runs the loop until it quits;
// `shown` runs before the loop starts.
void RunWindowModal(QWidget* window, QEventLoop& loop, const std::function<void()>& shown = {});

// The program's main window ("F_TuloMain"); null while it does not exist.
QWidget* FindMainForm();

// Places a window's frame where `where` says for the main window's frame, now and again as the
// window is first shown, when the main window's frame is final; `where` may size the window too.
// A place the window gets otherwise before it is shown (a stored one) wins.
using MainFormPlace = std::function<QPoint(const QRect& mainFrame, QWidget& form)>;
void PlaceByMainForm(QWidget* form, const QWidget* mainForm, const MainFormPlace& where);

// Places a module window directly below the main window ("F_TuloMain", or the one given):
// left = main left + dx, top = main bottom + dy, width = main width + dw.
void PlaceBelowMainForm(QWidget* form, int dx, int dy, int dw);
void PlaceBelowMainForm(QWidget* form, const QWidget* mainForm, int dx, int dy, int dw);
// The same, the window keeping its width.
void PlaceBelowMainForm(QWidget* form, int dx, int dy);
// The frame at the main window's top left + (dx, dy), the window keeping its size.
void PlaceAtMainForm(QWidget* form, int dx, int dy);

// Clears the variable, then deletes what it held.
template <class T> void FreeAndNilQuery(T*& query)
{
    T* held = query;
    query = nullptr;
    delete held;
}

// Diagnostic figures of the memory manager, in bytes.
qint64 HeapTotalFree();
qint64 HeapAllocatedLessFree();
