/*
 * Asks the X server which native window has the input focus and maps that id to a visible widget's
 * top-level window.
 */
#include "platform/ui/keys/WindowSystemKeyboard.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#if defined(VERIMO_XCB) && QT_CONFIG(xcb)
#include <xcb/xcb.h>

#include <cstdlib>
#endif

WId WindowSystemKeyboardId()
{
#if defined(VERIMO_XCB) && QT_CONFIG(xcb)
    auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    const auto* x11 = gui ? gui->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return 0;
    xcb_get_input_focus_reply_t* focus
        = xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
    // A failed request gives XCB_NONE, the 0 that callers take as no window; freeing a null reply
    // is harmless.
    const WId id = focus ? focus->focus : XCB_NONE;
    std::free(focus);
    return id;
#else
    return 0;
#endif
}

QWindow* WindowSystemKeyboardWindow()
{
    const WId id = WindowSystemKeyboardId();
    QWidget* widget = id != 0 ? QWidget::find(id) : nullptr;
    // The focus may be on a native child widget, so window() climbs to its top level.
    return widget && widget->isVisible() ? widget->window()->windowHandle() : nullptr;
}
