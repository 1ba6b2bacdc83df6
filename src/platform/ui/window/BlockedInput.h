#pragma once

#include <functional>

class QMouseEvent;
class QWindow;

// Input that the window system addresses to a window a modal window blocks, which the toolkit
// would drop without a word. Keys typed right after a key or click that opened a modal window (a
// list, a picker, the text bar) are meant for it, though the window system may still address them
// to the window below: the keyboard had not moved yet when they were typed, or the window manager
// had not handed it over. Such keys go to the modal window that blocks their window, in their
// order, as they come in; nothing waits for the window manager. The mouse button events of a
// blocked window go to its watchers, in their order among the keys. Installed once for every
// window of the program.
class BlockedInput
{
public:
    static void install();

    using MouseWatch = std::function<void(QWindow* window, const QMouseEvent& event)>;
    // The watch of the owner sees every press and release of a mouse button on a blocked window,
    // until the owner ends it.
    static void watchMouse(const void* owner, MouseWatch watch);
    static void endMouseWatch(const void* owner);

    // A close the window manager sends to a blocked window (its close box, Alt+F4), which the
    // toolkit drops. A watch that returns true has taken it; until the owner ends the watch.
    using CloseWatch = std::function<bool(QWindow* window)>;
    static void watchClose(const void* owner, CloseWatch watch);
    static void endCloseWatch(const void* owner);
};
