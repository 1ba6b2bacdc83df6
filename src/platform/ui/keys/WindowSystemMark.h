#pragma once

#include <qpa/qwindowsysteminterface_p.h>

// A mark the program sends the window system, which comes back to the toolkit as an event of the
// window system in its turn: after every input the window system had sent the program before it.
// Once the mark is back, a click the window manager held and has handed on since has come in
// too. Only under X11.
namespace WindowSystemMark
{
// Sends a new mark; false where the window system cannot take one (offscreen).
bool send();

// Whether the event is a mark come back, and whether it is the last one sent.
bool isMark(const QWindowSystemInterfacePrivate::WindowSystemEvent& event);
bool isLast(const QWindowSystemInterfacePrivate::WindowSystemEvent& event);
} // namespace WindowSystemMark
