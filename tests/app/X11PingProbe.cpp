/*
 * Measures how long a window's program takes to answer, by sending one ping at a time and waiting
 * for the reply with the same serial. The probe's thread does all X traffic and publishes its
 * times through atomics, so longestMs() can be asked at any moment without a lock.
 */
#include "X11PingProbe.h"

#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <chrono>

namespace
{

long long nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

X11PingProbe::X11PingProbe(const QByteArray& display, unsigned long window)
    : thread_([this, display, window] { run(display, window); })
{
}

X11PingProbe::~X11PingProbe()
{
    stop_ = true;
    thread_.join();
}

long long X11PingProbe::longestMs() const
{
    if (failed_)
        return -1;
    // Read once into a local: the thread may set it to 0 between the test and the subtraction,
    // which would give the whole clock value as a wait. With a longest of 40 and a ping sent 200
    // ms ago the result is 200.
    const long long since = pendingSince_;
    return std::max<long long>(longest_, since ? nowMs() - since : 0);
}

void X11PingProbe::run(QByteArray display, unsigned long window)
{
    ::Display* x = XOpenDisplay(display.constData());
    if (!x) {
        failed_ = true;
        return;
    }
    const Window root = DefaultRootWindow(x);
    const Atom protocols = XInternAtom(x, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(x, "_NET_WM_PING", False);
    // The answer goes to the root window, to whoever listens for changes of its own structure.
    XSelectInput(x, root, StructureNotifyMask);
    long serial = 0;
    while (!stop_) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = protocols;
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(ping);
        // A new serial for each ping keeps a reply to another one from counting as this one's.
        event.xclient.data.l[1] = ++serial;
        event.xclient.data.l[2] = long(window);
        const long long sent = nowMs();
        pendingSince_ = sent;
        XSendEvent(x, window, False, NoEventMask, &event);
        XFlush(x);
        bool answered = false;
        while (!answered && !stop_) {
            while (XPending(x) > 0) {
                XEvent in{};
                XNextEvent(x, &in);
                if (in.type == ClientMessage && in.xclient.window == root
                    && in.xclient.message_type == protocols && Atom(in.xclient.data.l[0]) == ping
                    && in.xclient.data.l[1] == serial)
                    answered = true;
            }
            if (!answered) {
                pollfd fd{ConnectionNumber(x), POLLIN, 0};
                poll(&fd, 1, 20);
            }
        }
        // Only stop_ gets here without an answer; the cut-off wait is not entered in longest_.
        if (!answered)
            break;
        pendingSince_ = 0;
        longest_ = std::max<long long>(longest_, nowMs() - sent);
        ++answered_;
        // Paced, so that the probe costs the slowed program next to nothing.
        const long long next = sent + 50;
        // An answer after 12 ms leaves about 38 ms to wait; one after 300 ms lets the next ping go
        // at once.
        while (!stop_ && nowMs() < next) {
            pollfd none{-1, 0, 0};
            // With a negative descriptor poll merely sleeps. The minimum of 1 matters because time
            // passes after the loop's test, and a negative timeout would wait forever.
            poll(&none, 0, int(std::max<long long>(1, next - nowMs())));
        }
    }
    pendingSince_ = 0;
    XCloseDisplay(x);
}
