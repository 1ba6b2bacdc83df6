#pragma once

#include <QByteArray>

// What a window manager sends when the user clicks a window's close box or presses Alt+F4: the
// client message WM_DELETE_WINDOW to the window on the X display. False when the display cannot be
// reached, the window is gone or the message not sent. Only built where the X11 client library is installed.
bool SendWindowClose(const QByteArray& display, unsigned long window);
