#pragma once

class QKeyEvent;
class QWidget;
class QWindow;

// The keyboard of the window system and the toolkit's active window after a window of ours that
// lay over another as a part of it (a text bar) has gone.
namespace ClosedWindowKeys
{
// Keys the window system delivers to a window of ours that has gone meanwhile (a text bar that
// had the keyboard when they were typed) reach the window that has the keyboard now, in their
// order: the toolkit drops keys of a window it no longer knows.
void install();

// Where a key typed at a window of ours that has gone goes now: the window with the keyboard, else
// the window of ours the window system gave the keyboard to, else the window a KeysWhileNoneActive
// names. None where the keyboard is in another program.
QWindow* keysOfGoneWindowTo();

// The window system's keyboard went to the window while a window over it held the toolkit's
// attention; that one has gone. The window becomes the active one again, and the window system
// tells the toolkit so, or the toolkit would soon take every window's activation away and its
// shortcuts (F10, Alt letters) would not answer. The window is not deactivated on the way, however
// late the program reads the window system's reports: its activation handlers stay put.
void takeBack(QWidget* window);

// While this lives, keys the window system gave a window of ours that has gone reach the window
// given where none of ours has the keyboard: once a text bar has gone, the window it lay over is
// active only when the window system says so, and the keys typed at the bar meanwhile are for it.
class KeysWhileNoneActive
{
public:
    explicit KeysWhileNoneActive(QWidget* window);
    ~KeysWhileNoneActive();
    KeysWhileNoneActive(const KeysWhileNoneActive&) = delete;
    KeysWhileNoneActive& operator=(const KeysWhileNoneActive&) = delete;
};

// A window of ours that has the window system's keyboard is about to go (a text bar a click
// below ended, a list whose choice is made): the keyboard moves to the window it lay over first,
// or keys typed meanwhile would be given to the window manager's own window until it has chosen
// the next one, and be lost. True where the keyboard was moved.
bool handBack(const QWidget* going, const QWindow* to);

// A key typed for the window while a window over it held the input, handed on once that has gone:
// first among the window's shortcuts (F10, Alt letters), as the window system tries every key when
// it comes in, else to the control with the keyboard.
void handOn(QWidget* window, QKeyEvent* key);
} // namespace ClosedWindowKeys
