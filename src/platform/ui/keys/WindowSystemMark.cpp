#include "platform/ui/keys/WindowSystemMark.h"

#include <QGuiApplication>

#include <optional>

#if defined(VERIMO_XCB) && QT_CONFIG(xcb)
#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QByteArray>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#endif

namespace
{

using WindowSystem = QWindowSystemInterfacePrivate;

// Handled in its turn with the user's input, never by the toolkit: the handler of window-system
// events takes it.
constexpr auto kMarkType = static_cast<WindowSystem::EventType>(WindowSystem::UserInputEvent | 0x7e);

class MarkEvent : public WindowSystem::WindowSystemEvent
{
public:
    explicit MarkEvent(quint16 request)
        : WindowSystemEvent(kMarkType)
        , request(request)
    {
    }
    quint16 request; // the number of the request that sent it, which its report carries
};

std::optional<quint16> sent; // of the last mark sent

#if defined(VERIMO_XCB) && QT_CONFIG(xcb)

// A window of the program's own that nobody sees, whose property changes the X server reports.
class MarkWindow : public QAbstractNativeEventFilter
{
public:
    explicit MarkWindow(xcb_connection_t* connection)
        : connection_(connection)
    {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        const char name[] = "_VERIMO_INPUT_MARK";
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
        if (!screen || !atom) {
            std::free(atom);
            return;
        }
        atom_ = atom->atom;
        std::free(atom);
        window_ = xcb_generate_id(connection);
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, window_, screen->root, -1, -1, 1, 1, 0,
            XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    }

    bool send()
    {
        if (window_ == XCB_NONE)
            return false;
        // A change of no data: the X server reports it all the same, in its turn.
        const xcb_void_cookie_t change = xcb_change_property(
            connection_, XCB_PROP_MODE_APPEND, window_, atom_, XCB_ATOM_INTEGER, 32, 0, nullptr);
        sent = static_cast<quint16>(change.sequence);
        xcb_flush(connection_);
        return true;
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_property_notify_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY || event->window != window_)
            return false;
        // After the input the toolkit has taken from the window system before it.
        WindowSystem::windowSystemEventQueue.append(new MarkEvent(event->sequence));
        if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
            dispatcher->wakeUp();
        return true;
    }

private:
    xcb_connection_t* connection_;
    xcb_window_t window_ = XCB_NONE;
    xcb_atom_t atom_ = XCB_NONE;
};

MarkWindow* Marks()
{
    static MarkWindow* marks = [] {
        auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
        const auto* x11 = gui ? gui->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
        if (!connection)
            return static_cast<MarkWindow*>(nullptr);
        auto* window = new MarkWindow(connection);
        qApp->installNativeEventFilter(window);
        return window;
    }();
    return marks;
}

#endif

} // namespace

bool WindowSystemMark::send()
{
#if defined(VERIMO_XCB) && QT_CONFIG(xcb)
    MarkWindow* marks = Marks();
    return marks && marks->send();
#else
    return false;
#endif
}

bool WindowSystemMark::isMark(const WindowSystem::WindowSystemEvent& event)
{
    return event.type == kMarkType;
}

bool WindowSystemMark::isLast(const WindowSystem::WindowSystemEvent& event)
{
    return isMark(event) && sent && static_cast<const MarkEvent&>(event).request == *sent;
}
