#pragma once

class QFocusEvent;
class QWidget;

// A message box takes the focus while it is up, but it is no window of the program's own: the
// window below is neither deactivated nor activated again by it. Its activation handlers (focus
// to its list, a new sort, read-only switches) do not run for a box, and when the box is gone the
// focus is back in the control that had it, or in the one that refused a value and took the
// focus back meanwhile. A message backend holds one scope for as long as its box is shown.
class MessageBoxScope
{
public:
    MessageBoxScope();
    ~MessageBoxScope();
    MessageBoxScope(const MessageBoxScope&) = delete;
    MessageBoxScope& operator=(const MessageBoxScope&) = delete;

    // A message box is shown now.
    static bool isShowing();
};

// What lies over a window as a part of it (the text editor's bar over a control) is no window of
// its own either: like a message box it neither deactivates the window below nor activates it again
// when it has gone, so the window's activation handlers do not move the keyboard meanwhile.
class WindowBelowKept
{
public:
    WindowBelowKept();
    ~WindowBelowKept();
    WindowBelowKept(const WindowBelowKept&) = delete;
    WindowBelowKept& operator=(const WindowBelowKept&) = delete;
};

// The focus went from the control to another control of the same window: not to a message box,
// another window (also not by that window's activation handler) or a pop-up menu, and not away
// from a control a refusing one takes it back from. Only then has the user left a control and
// its typed value is written.
bool LeavesControl(const QWidget* control, const QFocusEvent* event);
