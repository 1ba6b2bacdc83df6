#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRect>

// What the window manager shows on the X display, read with the X client library. Only built
// where that library is installed.

// True once a window manager runs on the display (it names itself on the root window).
bool WindowManagerRunning(const QByteArray& display);
// The frame of a shown window on the screen: its inside on the root window grown by the frame the
// window manager draws around it; empty until the window manager has framed it.
QRect FrameOnScreen(const QByteArray& display, unsigned long window);
// The inside of a shown window on the screen, without a frame; empty while it is not shown.
QRect InsideOnScreen(const QByteArray& display, unsigned long window);
// The managed windows from the bottom to the top, as the window manager stacks them.
QList<unsigned long> StackingOrder(const QByteArray& display);
// The shown windows the window manager keeps as the desktop.
QList<unsigned long> DesktopWindows(const QByteArray& display);
// True while the window manager keeps the window maximised both ways.
bool MaximisedOnScreen(const QByteArray& display, unsigned long window);
// The whole screen as it is shown now; null when the display cannot be read.
QImage ScreenImage(const QByteArray& display);
