#pragma once

#include <functional>

class QMouseEvent;
class QWidget;
class QWindow;

// Input that the window system addresses to a window a modal window blocks, which the toolkit
// would drop without a word. Keys typed right after a key or click that opened a modal window (a
// list, a picker, the text bar) are meant for it, though the window system may still address them
// to the window below: the keyboard had not moved yet when they were typed, or the window manager
// had not handed it over. Such keys go to the modal window that blocks their window, in their
// order, as they come in; nothing waits for the window manager. The mouse button events of a
// blocked window go to its watchers, in their order among the keys. Keys addressed to a window
// that has closed meanwhile (a box answered by the key before them) go where the keyboard is now.
// Installed once for every window of the program.
class BlockedInput
{
public:
    // False, with nothing installed, where the toolkit runs is not the release the program was
    // built with, or another handler of window-system events was installed first.
    static bool install();

    // Where keys go that were addressed to a window that has closed or gone: the modal window,
    // else the one with the keyboard, else the one the last box lay over; none when none is shown.
    static QWindow* keyboardWindow();

    using MouseWatch = std::function<void(QWindow* window, const QMouseEvent& event)>;
    // The watch of the owner sees every press and release of a mouse button on a blocked window,
    // until the owner ends it.
    static void watchMouse(const void* owner, MouseWatch watch);
    static void endMouseWatch(const void* owner);

    // While this lives, the message box given takes only the input given once the worker could
    // have read it: a key the window system gave a window the box blocks was typed before the box
    // was there, and so was one pressed at the box before a person could have read it
    // (BoxReading: by the window system's times of the box's showing and of the key); so was a
    // click on a blocked window made before then. None is an answer; nor is a key the box does
    // not take (BoxKeys: a letter, a capital), whenever it is given, unless the box tells of a
    // refusal: it was typed on for the field below. Where the window system stamps no times
    // (offscreen), only the keys it gave a blocked window are typed before the box. Such input is held, and
    // once the box has gone and its caller has done what the answer asks (the Tab that brought it up has
    // moved on), it reaches the window it was given at, in its order, before any later input. Keys typed at
    // the box after the key that answered it go to the window it lay over, after those. That window has the
    // keyboard again as the box goes, before its caller goes on, so whatever key or click answers the box,
    // its caller and the held input meet the same window.
    class Box
    {
    public:
        explicit Box(QWidget* box);
        ~Box();
        Box(const Box&) = delete;
        Box& operator=(const Box&) = delete;
    };

    // While this lives, the list given is a choice opened over the window that has the keyboard
    // (a picker, the calendar). Keys that come in once the list has closed were typed on for that
    // window: they wait, with every key after them, until the caller has taken the choice and the
    // window has the keyboard again, then reach it in their order, its shortcuts (F10, Alt
    // letters) first. The window has the keyboard again as the list goes, in the control that had
    // it, whatever the window manager does on its way back to it.
    class Choice
    {
    public:
        explicit Choice(QWidget* list);
        ~Choice();
        Choice(const Choice&) = delete;
        Choice& operator=(const Choice&) = delete;

        // The list is closing and still on the screen: keys coming in from now on wait, and the
        // window system's keyboard goes back to the window below now, so that no key typed
        // meanwhile goes astray.
        static void closing(const QWidget* list);
    };

    // The input being worked on was refused: another workstation kept the data past the bound, or
    // holds the row or table it needed. What was given behind it, queued while it was worked on, is
    // dropped as a whole, never applied in part. So is what is given to the box that tells the
    // refusal in the run of it, up to the box's answer.
    static void refused();

    // A close the window manager sends to a blocked window (its close box, Alt+F4), which the
    // toolkit drops. A watch that returns true has taken it; until the owner ends the watch.
    using CloseWatch = std::function<bool(QWindow* window)>;
    static void watchClose(const void* owner, CloseWatch watch);
    static void endCloseWatch(const void* owner);
};
