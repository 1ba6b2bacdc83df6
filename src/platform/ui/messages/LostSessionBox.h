#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

class Field;
class QWidget;
class Table;

// A program that lost its session stores nothing more. Whatever meets the loss first (F10, a
// close, a post on leaving a field) tells it once: the window the worker works in names what it
// held unstored and closes; one box per loss, however many steps of the same key meet it.

// From now on F10 and "Abbrechen" (Alt+Backspace) in a lost session's window, whatever holds the
// keyboard, leave it as its X does.
void WatchLostSessionKeys();

// Shows the box that names what was not stored (or the session's own text) unless this input
// already told the loss.
void ShowLostSessionBox(const QString& text);

// The loss of the running session was told in its box.
bool LostSessionTold();

// The engine's lost-session error of an action: the worker's window (or the window under its open
// text editor, picker or calendar) names what it held and closes; else the text is shown once.
void TellLostSession(const QString& text);

// The same for a window being closed: it, or the window it was opened over, names what they hold
// and closes; false when neither holds an edit or the session holds.
bool LeaveLostSessionWithOwners(QWidget* window);

// A window that names its unstored values itself (a document editor) leaves by `leave`, which
// shows the box and drops its edits.
void SetLostSessionLeave(QWidget* window, std::function<bool()> leave);

// While a window names and drops its edits, the lost-session errors its steps meet are told by it.
class LostSessionLeaving
{
public:
    LostSessionLeaving();
    ~LostSessionLeaving();
    LostSessionLeaving(const LostSessionLeaving&) = delete;
    LostSessionLeaving& operator=(const LostSessionLeaving&) = delete;
    static bool active();
};

// The worker's inputs so far (keys, clicks, a window's close box); the key that closes a box is
// none.
quint64 InputSerial();

// The texts the window's edits of those tables hold typed and their fields did not take (a
// number whose check met the lost session), each "label „text“".
QStringList TypedNotTaken(const QWidget* window, const QList<const Table*>& tables);

// A typed value as a box names it: a memo by its first words.
QString NamedValueText(const Field& field);
