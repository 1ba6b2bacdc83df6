#include "platform/ui/keys/WindowSystemKeyboard.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#if defined(VERIMO_XCB) && QT_CONFIG(xcb)
#include <xcb/xcb.h>

#include <cstdlib>
#endif

QWindow* WindowSystemKeyboardWindow()
{
#if defined(VERIMO_XCB) && QT_CONFIG(xcb)
    auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    const auto* x11 = gui ? gui->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return nullptr;
    xcb_get_input_focus_reply_t* focus
        = xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
    const xcb_window_t id = focus ? focus->focus : XCB_NONE;
    std::free(focus);
    QWidget* widget = id != XCB_NONE ? QWidget::find(id) : nullptr;
    return widget && widget->isVisible() ? widget->window()->windowHandle() : nullptr;
#else
    return nullptr;
#endif
}
