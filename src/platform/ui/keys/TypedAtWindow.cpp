#include "platform/ui/keys/TypedAtWindow.h"

#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <deque>

#if defined(VERIMO_XCB) && QT_CONFIG(xcb)
#include <QGuiApplication>

#include <xcb/xcb.h>
#endif

namespace
{

struct Noted {
    unsigned long timestamp;
    quint32 keyCode;
    bool press;
    QPointer<QWindow> window;
};

// Keys the window system handed in and the toolkit has not passed on yet; a few at most.
std::deque<Noted>& Keys()
{
    static std::deque<Noted> keys;
    return keys;
}

constexpr std::size_t kKept = 256;

} // namespace

void TypedAtWindow::note(unsigned long timestamp, quint32 keyCode, bool press, quintptr nativeWindow)
{
    const QWidget* widget = QWidget::find(static_cast<WId>(nativeWindow));
    QWindow* window = widget ? widget->window()->windowHandle() : nullptr;
    auto& keys = Keys();
    keys.push_back({timestamp, keyCode, press, window});
    // Keys the toolkit dropped are never asked for.
    while (keys.size() > kKept)
        keys.pop_front();
}

QWindow* TypedAtWindow::of(unsigned long timestamp, quint32 keyCode, bool press)
{
    auto& keys = Keys();
    const auto found = std::find_if(keys.begin(), keys.end(),
        [&](const Noted& k) { return k.timestamp == timestamp && k.keyCode == keyCode && k.press == press; });
    if (found == keys.end())
        return nullptr;
    QWindow* window = found->window;
    // The keys before it were dropped on the way.
    keys.erase(keys.begin(), std::next(found));
    return window;
}

bool TypedAtWindow::earlier(unsigned long a, unsigned long b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b)) < 0;
}

unsigned long TypedAtWindow::serverTime()
{
#if defined(VERIMO_XCB) && QT_CONFIG(xcb)
    // A connection of its own, so that the answer is waited for without the toolkit's events: a
    // property of a window nobody sees is changed, and the window system stamps that change.
    struct Clock {
        xcb_connection_t* connection = nullptr;
        xcb_window_t window = 0;
        xcb_atom_t atom = 0;
    };
    static Clock clock = [] {
        Clock c;
        auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
        if (!gui || !gui->nativeInterface<QNativeInterface::QX11Application>())
            return c;
        int screenNumber = 0;
        xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(connection)) {
            xcb_disconnect(connection);
            return c;
        }
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
        for (int i = 0; i < screenNumber && screens.rem; ++i)
            xcb_screen_next(&screens);
        c.connection = connection;
        c.window = xcb_generate_id(connection);
        const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, c.window, screens.data->root, 0, 0, 1, 1, 0,
            XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
        const char name[] = "_VERIMO_CLOCK";
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
        c.atom = atom ? atom->atom : xcb_atom_t{XCB_ATOM_WM_NAME};
        std::free(atom);
        return c;
    }();
    if (!clock.connection)
        return 0;
    xcb_change_property(
        clock.connection, XCB_PROP_MODE_APPEND, clock.window, clock.atom, XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(clock.connection);
    while (xcb_generic_event_t* event = xcb_wait_for_event(clock.connection)) {
        const bool stamp = (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY;
        const unsigned long time = stamp ? reinterpret_cast<xcb_property_notify_event_t*>(event)->time : 0;
        std::free(event);
        if (stamp)
            return time;
    }
#endif
    return 0;
}
