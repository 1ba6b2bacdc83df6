#include "platform/ui/keys/ClosedWindowKeys.h"

#include "platform/ui/keys/TypedAtWindow.h"
#include "platform/ui/keys/WindowSystemKeyboard.h"
#include "platform/ui/window/BlockedInput.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <utility>
#include <vector>

#if defined(VERIMO_XCB) && QT_CONFIG(xcb)
#include <QAbstractNativeEventFilter>
#include <QByteArray>

#include <xcb/xcb.h>
#endif

namespace
{

using NamedWindows = std::vector<std::pair<const void*, QPointer<QWidget>>>;

// The windows named by a KeysWhileNoneActive, the last one first.
NamedWindows& KeysWhileNoneActiveTo()
{
    static NamedWindows windows;
    return windows;
}

#if defined(VERIMO_XCB) && QT_CONFIG(xcb)

// The window takeBack sent the window system's keyboard away from, to bring it back at once, and
// the number of that request, which the window system's report of it carries.
struct Away {
    xcb_window_t window = XCB_NONE;
    uint16_t request = 0;
};

Away& AwayAndBack()
{
    static Away away;
    return away;
}

class KeysOfGoneWindows : public QAbstractNativeEventFilter
{
public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        const int kind = event->response_type & 0x7f;
        if (kind == XCB_FOCUS_OUT)
            return ownAwayAndBack(static_cast<xcb_focus_out_event_t*>(message));
        if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE)
            return false;
        // Press and release share their layout.
        auto* key = static_cast<xcb_key_press_event_t*>(message);
        TypedAtWindow::note(key->time, key->detail, kind == XCB_KEY_PRESS, key->event);
        if (QWidget::find(key->event))
            return false;
        const QWindow* to = ClosedWindowKeys::keysOfGoneWindowTo();
        if (!to || !to->handle())
            return false;
        key->event = static_cast<xcb_window_t>(to->winId());
        key->child = XCB_NONE;
        return false;
    }

private:
    // The keyboard leaving the window only to come back at once is the program's own doing: the
    // toolkit must not hear of it, or it would deactivate the window when it reads the return too
    // late (a slow machine) and the window's activation handlers would move the keyboard away from
    // where the user's input put it.
    static bool ownAwayAndBack(const xcb_focus_out_event_t* focus)
    {
        Away& away = AwayAndBack();
        if (away.window == XCB_NONE || focus->event != away.window || focus->sequence != away.request
            || focus->mode != XCB_NOTIFY_MODE_NORMAL || focus->detail == XCB_NOTIFY_DETAIL_POINTER)
            return false;
        away = {};
        return true;
    }
};

// The program's connection to the X server; none on another platform (offscreen).
xcb_connection_t* X11Connection()
{
    auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    const auto* x11 = gui ? gui->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

void SetKeyboard(xcb_connection_t* connection, xcb_window_t id)
{
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, id, XCB_CURRENT_TIME);
    xcb_flush(connection);
}

// Whether the window system's keyboard is in the native window.
bool KeyboardIn(xcb_window_t id)
{
    return id && WindowSystemKeyboardId() == id;
}

#endif

} // namespace

QWindow* ClosedWindowKeys::keysOfGoneWindowTo()
{
    if (QWindow* now = BlockedInput::keyboardWindow())
        return now;
    // Between the toolkit's windows: the window manager has handed the keyboard on, the toolkit
    // has not heard yet.
    if (QWindow* system = WindowSystemKeyboardWindow())
        return system;
    const NamedWindows& named = KeysWhileNoneActiveTo();
    for (auto it = named.rbegin(); it != named.rend(); ++it)
        if (it->second && it->second->isVisible())
            return it->second->window()->windowHandle();
    return nullptr;
}

void ClosedWindowKeys::takeBack(QWidget* window)
{
    if (!window || !window->isVisible())
        return;
    window = window->window();
    if (QApplication::activeWindow() == window)
        return;
#if defined(VERIMO_XCB) && QT_CONFIG(xcb)
    if (xcb_connection_t* connection = X11Connection()) {
        const auto id = static_cast<xcb_window_t>(window->internalWinId());
        // Only where the window system's keyboard is in the window: the user may have gone on to
        // another program meanwhile.
        if (!KeyboardIn(id))
            return;
        QApplication::setActiveWindow(window);
        // Away and back: the window system reports the keyboard coming into the window.
        const xcb_void_cookie_t away = xcb_set_input_focus(
            connection, XCB_INPUT_FOCUS_POINTER_ROOT, XCB_INPUT_FOCUS_POINTER_ROOT, XCB_CURRENT_TIME);
        AwayAndBack() = {id, static_cast<uint16_t>(away.sequence)};
        SetKeyboard(connection, id);
        return;
    }
#endif
    QApplication::setActiveWindow(window);
}

ClosedWindowKeys::KeysWhileNoneActive::KeysWhileNoneActive(QWidget* window)
{
    KeysWhileNoneActiveTo().emplace_back(this, window);
}

ClosedWindowKeys::KeysWhileNoneActive::~KeysWhileNoneActive()
{
    std::erase_if(KeysWhileNoneActiveTo(), [this](const auto& named) { return named.first == this; });
}

bool ClosedWindowKeys::handBack(const QWidget* going, const QWindow* to)
{
#if defined(VERIMO_XCB) && QT_CONFIG(xcb)
    xcb_connection_t* connection = X11Connection();
    if (!connection || !going || !to || !to->isVisible() || !to->handle())
        return false;
    // Only from the going window: the user may have gone on to another program meanwhile.
    if (!KeyboardIn(static_cast<xcb_window_t>(going->window()->internalWinId())))
        return false;
    SetKeyboard(connection, static_cast<xcb_window_t>(to->winId()));
    return true;
#else
    Q_UNUSED(going);
    Q_UNUSED(to);
    return false;
#endif
}

void ClosedWindowKeys::handOn(QWidget* window, QKeyEvent* key)
{
    if (!window || !key)
        return;
    window = window->window();
    QWindow* handle = window->windowHandle();
    if (key->type() == QEvent::KeyPress && handle
        && QWindowSystemInterface::handleShortcutEvent(handle, key->timestamp(), key->key(), key->modifiers(),
            key->nativeScanCode(), key->nativeVirtualKey(), key->nativeModifiers(), key->text(),
            key->isAutoRepeat(), ushort(key->count())))
        return;
    QApplication::sendEvent(window->focusWidget() ? window->focusWidget() : window, key);
}

void ClosedWindowKeys::install()
{
#if defined(VERIMO_XCB) && QT_CONFIG(xcb)
    static KeysOfGoneWindows* keys = nullptr;
    // Only under X11: another platform keeps no keys of a window it has let go.
    if (keys || !X11Connection())
        return;
    keys = new KeysOfGoneWindows;
    qApp->installNativeEventFilter(keys);
#endif
}
