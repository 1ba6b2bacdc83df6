#pragma once

#include <QtGlobal>

class QWindow;

// The window the window system itself gave each key to. The toolkit sends a key on to the window
// it believes has the keyboard, which it learns only when it gets round to the window system's
// news: on a slow machine, keys typed before a box came up would go to the box. The window system
// gave them to the window that had its keyboard when they were typed.
namespace TypedAtWindow
{
// A key as the window system hands it in: its time and key code, press or release, and the
// native window it went to.
void note(unsigned long timestamp, quint32 keyCode, bool press, quintptr nativeWindow);

// The window the key of that time and code was given to; none for a key the window system did not
// hand in (another platform, a key the program made) or whose window has gone. Asked once per key,
// in their order.
QWindow* of(unsigned long timestamp, quint32 keyCode, bool press);

// Whether the window system's time a came before b; its clock runs round.
bool earlier(unsigned long a, unsigned long b);
} // namespace TypedAtWindow
