#pragma once

#include <QString>

#include <functional>

class DataSource;
class QWidget;

// The posting habits of the data-aware controls, kept once for every window:
// - when the focus moves inside a window from a control bound to one table to a control bound
//   to another (master and detail, header and lines), a pending edit of the first table is
//   posted; a refused post shows its error and the focus goes back;
// - a window being closed first posts what the tables of its controls hold in edit, details
//   before their masters; a refused post shows its error and the window stays open, but for a
//   refusal of the files (see RunCloseStep), which names what was not stored and closes it.
// A new row nobody typed into is dropped instead of posted.
namespace DataEditGuard
{
// Watches focus and closing from now on; the data-aware controls call it, later calls do nothing.
void install();
// A window that asks about its pending row itself when it closes keeps that question: the
// guard posts nothing when it closes.
void leaveClosingToWindow(QWidget* window);
} // namespace DataEditGuard

// The data source of the control (a grid's cell editor counts as its grid); nullptr for others.
DataSource* BoundDataSource(const QWidget* widget);

// Posts the pending edits of every table bound to a control in the window, details first; false
// when a post was refused (its error shown, the rest left as they are).
bool PostPendingEdits(QWidget* window);

// Posts the pending edits of every table bound to a control in the window, details first; throws
// the first refusal.
void PostEditedTables(QWidget* window);

// A step of closing a window (its posts), run as RunDbAction runs it. A refusal of the files (a
// full drive, a folder that may not be written, a share gone) does not keep the worker in the
// window: it goes to `leave` with its text, which names in one box what was not stored and drops
// it (Left; false from `leave` shows the refusal). Any other refusal is shown (Refused).
enum class CloseStep { Done, Left, Refused };
CloseStep RunCloseStep(
    const std::function<void()>& step, const std::function<bool(const QString& refusal)>& leave);

// A program that lost its session stores nothing: a window holding an edit names what it held in
// one box and drops it, instead of refusing every close with the session's error. False when the
// window holds no edit or the session is not lost.
bool LeaveLostSession(QWidget* window);

// Before a run closes the open tables (backup, restore, reorganisation, client switch, archive
// move): posts what every data source holds in edit, details first, so that nothing typed is
// dropped with the tables. False when a post was refused: its error has been shown, and the
// window of that record comes to the front with the keyboard in the refused field (a required
// field left empty, else the control that refused its value, else where the user left that
// window); the run must not start then.
bool PostOpenEdits();
