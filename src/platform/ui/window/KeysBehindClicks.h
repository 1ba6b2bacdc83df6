#pragma once

#include <QtGlobal>
#include <qpa/qwindowsysteminterface_p.h>

#include <deque>
#include <functional>
#include <memory>

// Keys and clicks reach the program in the order the user gave them. A window manager may take a
// click first (to raise or activate the window it was made on) and hand it on only then, while the
// keys typed after the click reach the program at once: the control that had the keyboard before
// the click would take them. A key waits while a click made before it, by the window system's
// clock, has not reached the program: the window system holds a button the program has not had
// pressed or let go, or such a click waits in the toolkit's queue. The input that comes in after
// a waiting key waits behind it; a click goes before the keys typed after it. Only under X11, whose
// keys and clicks share one clock.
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
    // Whether a key of the window system's time t may go now.
    bool keyDue(unsigned long t) const;
    // Delivers what may go, in its order; tries again soon while a key waits.
    void settle();
    void retryLater();

    Deliver deliver_;
    std::deque<std::unique_ptr<Event>> waiting_;
    Qt::MouseButtons seen_; // the buttons held as the last mouse event came in
    bool retrying_ = false;
};
