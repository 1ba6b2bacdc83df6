/*
 * Records key events through two X connections owned by one thread. run() sets up the recording,
 * then pumps replies until the destructor raises stop_; each reply reaches Received(), which hands
 * it to the X11KeyTimes object passed along as the closure. The key list is shared with the asking
 * thread and guarded by the mutex, while the flags are atomics.
 */
#include "X11KeyTimes.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/extensions/record.h>
#include <poll.h>

#include <chrono>

namespace
{

void Received(XPointer self, XRecordInterceptData* data)
{
    auto* times = reinterpret_cast<X11KeyTimes*>(self);
    if (data->category == XRecordStartOfData)
        times->started();
    else if (data->category == XRecordFromServer && data->data_len > 0) {
        // The data is the raw wire event: byte 0 is the type, whose top bit only marks events sent
        // by a client, so 0x82 becomes 2, KeyPress; byte 1 is the keycode.
        const auto* event = reinterpret_cast<const unsigned char*>(data->data);
        times->received(event[0] & 0x7f, event[1], data->server_time);
    }
    XRecordFreeData(data);
}

} // namespace

X11KeyTimes::X11KeyTimes(const QByteArray& display)
    : thread_([this, display] { run(display); })
{
    // The recording runs before the first key is typed.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!started_ && !failed_ && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

X11KeyTimes::~X11KeyTimes()
{
    stop_ = true;
    thread_.join();
}

QList<X11KeyTimes::Key> X11KeyTimes::keys() const
{
    const std::lock_guard<std::mutex> lock(mutex_);
    return keys_;
}

void X11KeyTimes::clear()
{
    const std::lock_guard<std::mutex> lock(mutex_);
    keys_.clear();
}

void X11KeyTimes::received(int type, int keycode, unsigned long ms)
{
    if (type != KeyPress && type != KeyRelease)
        return;
    // Named at once: the typing tool maps keys it lacks onto spare codes only while it types them.
    const KeySym sym = XkbKeycodeToKeysym(static_cast<::Display*>(control_), KeyCode(keycode), 0, 0);
    const char* name = sym == NoSymbol ? nullptr : XKeysymToString(sym);
    const std::lock_guard<std::mutex> lock(mutex_);
    keys_.append({name ? QString::fromLatin1(name) : QString::number(keycode), type == KeyPress, ms});
}

void X11KeyTimes::run(QByteArray display)
{
    // One connection sets the recording up and names the keys, the other carries what is recorded.
    ::Display* control = XOpenDisplay(display.constData());
    ::Display* data = XOpenDisplay(display.constData());
    int major = 0, minor = 0;
    XRecordRange* range = nullptr;
    XRecordContext context = 0;
    if (control && data && XRecordQueryVersion(control, &major, &minor) && (range = XRecordAllocRange())) {
        range->device_events.first = KeyPress;
        range->device_events.last = KeyRelease;
        XRecordClientSpec clients = XRecordAllClients;
        context = XRecordCreateContext(control, 0, &clients, 1, &range, 1);
        // The server must know the context before the other connection enables it, as requests on
        // two connections have no order between them.
        XSync(control, False);
    }
    control_ = control;
    if (context == 0 || !XRecordEnableContextAsync(data, context, Received, reinterpret_cast<XPointer>(this)))
        failed_ = true;
    while (!failed_ && !stop_) {
        // Replies come first, since poll sees only the socket and not what Xlib has already read;
        // its 20 ms limit lets stop_ be noticed.
        XRecordProcessReplies(data);
        pollfd fd{ConnectionNumber(data), POLLIN, 0};
        poll(&fd, 1, 20);
    }
    if (context != 0) {
        // Disabled from the control connection, because the data connection is taken up by the
        // recording.
        XRecordDisableContext(control, context);
        XSync(control, False);
        XRecordProcessReplies(data);
        XRecordFreeContext(control, context);
    }
    if (range)
        XFree(range);
    for (::Display* d : {data, control})
        if (d)
            XCloseDisplay(d);
}
