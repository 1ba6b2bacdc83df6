/*
 * Asks a window to close by sending it a client message over a connection opened for this one
 * call, then waits for the server's verdict.
 */
#include "X11WindowClose.h"

#include "X11ErrorsCaught.h"

#include <X11/Xlib.h>

bool SendWindowClose(const QByteArray& display, unsigned long window)
{
    ::Display* connection = XOpenDisplay(display.constData());
    if (!connection)
        return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(connection, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(connection, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const X11ErrorsCaught errors;
    // A nonzero result only means the event was put on the wire; a missing window shows up as an
    // error after the sync.
    const bool sent = XSendEvent(connection, window, False, NoEventMask, &event) != 0;
    // A window gone meanwhile: nothing was sent.
    const bool gone = errors.anySince(connection);
    XCloseDisplay(connection);
    return sent && !gone;
}
