#pragma once

#include <qwindowdefs.h>

class QWindow;

// The native window that has the window system's keyboard now, asked of it directly; 0 where the
// platform tells nothing (offscreen) or the question fails.
WId WindowSystemKeyboardId();

// The shown window of ours that has the window system's keyboard now; none where the keyboard is
// elsewhere or the platform tells nothing.
QWindow* WindowSystemKeyboardWindow();
