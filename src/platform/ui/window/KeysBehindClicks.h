#pragma once

#include <QPointF>
#include <QPointer>
#include <QWindow>
#include <QtGlobal>
#include <qpa/qwindowsysteminterface_p.h>

#include <deque>
#include <functional>
#include <memory>

// Keys and clicks reach the program in the order the user gave them. A window manager may take a
// click first (to raise or activate the window it was made on) and hand it on only then, while the
// keys typed meanwhile reach the program at once: the control that had the keyboard before the
// click would take them. The window system tells with each key which buttons it held down as the
// key was typed: a key typed while it held a button whose press the program has not had waits until
// that click, press and release, has come in, and while the window manager holds a later click
// (whose place among the keys their clock tells); the input after it waits behind it. So does a key
// typed while the pointer rests on another window of the program, whose click the window manager
// may have handed on behind the key. A click that never comes (made on the window's frame) is
// waited for only while the window system holds its button and until a mark sent then has come
// back (WindowSystemMark). Only under X11.
class KeysBehindClicks
{
public:
    using Event = QWindowSystemInterfacePrivate::WindowSystemEvent;
    // Delivers input in its turn.
    using Deliver = std::function<void(Event*)>;
    explicit KeysBehindClicks(Deliver deliver);
    KeysBehindClicks(const KeysBehindClicks&) = delete;
    KeysBehindClicks& operator=(const KeysBehindClicks&) = delete;

    // True where the key or mouse event is kept, to be delivered in its turn.
    bool holds(Event* event);

private:
    struct Waiting {
        std::unique_ptr<Event> event;
        Qt::MouseButtons awaits; // a key's: the buttons whose click comes before it
        bool overtook; // typed while the window system held a press the program had not had
        bool later; // typed after the release of the click it waited for, the button told held
    };
    // The window system's time of the event.
    static unsigned long typedAt(const Waiting& w);
    // A release that follows its press with no move between was made where the press was, though
    // the window manager held it while the pointer moved on.
    void tellWherePressed(QWindowSystemInterfacePrivate::MouseEvent& mouse);
    // The window system holds a button whose press the program has not had.
    bool heldUnseen() const;
    // The pointer rests on another window of the program than the one the key goes to: a click
    // there may be on its way behind the key.
    static bool clickMayCome(const QWindowSystemInterfacePrivate::KeyEvent& key);
    // Whether the key waiting first may go now.
    bool due(const Waiting& key);
    // Delivers what may go, in its order; tries again soon while a key waits.
    void settle();
    void retryLater();

    Deliver deliver_;
    std::deque<Waiting> waiting_;
    Qt::MouseButtons seen_; // the buttons held as the last mouse event came in
    struct Place {
        QPointer<QWindow> window;
        QPointF local;
        QPointF global;
    };
    Place pressedAt_; // of the last mouse event, where it was a press
    // A mark sent once the window system had let go of the buttons keys wait for, and whether it
    // is back.
    enum class Mark { None, Sent, Back };
    Mark mark_ = Mark::None;
    bool retrying_ = false;
};
