#pragma once

#include <qpa/qwindowsysteminterface_p.h>

// Whether the program runs under X11: only that window system stamps input with its own clock,
// the one of its keys, and tells with each key the buttons it held down.
bool InputOnX11();

// A key pressed or let go at the window system, not another kind of input or key event.
bool IsTypedKey(const QWindowSystemInterfacePrivate::WindowSystemEvent& event);
