#pragma once

class QWindow;

// The shown window of ours that has the window system's keyboard now, asked of it directly; none
// where the keyboard is elsewhere or the platform tells nothing (offscreen).
QWindow* WindowSystemKeyboardWindow();
