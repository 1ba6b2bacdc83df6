#pragma once

class QWidget;

// Until the window manager has handed the keyboard to a window just shown, keys typed meanwhile
// wait in the window system's queue, so that they reach that window and are not lost at the
// window under it; the wait ends when the window has the keyboard or is no longer shown, however
// long a busy machine takes for that. Only where a window manager hands the keyboard over (X11).
void AwaitKeyboard(QWidget* window);
