/*
 * Asks the X server for the pointer's state and turns its mask into Qt's buttons. An empty
 * optional means no answer, which differs from an answer with no button held.
 */
#include "platform/ui/keys/WindowSystemButtons.h"

#include <QGuiApplication>

#if defined(VERIMO_XCB) && QT_CONFIG(xcb)
#include <xcb/xcb.h>

#include <cstdlib>
#endif

std::optional<Qt::MouseButtons> WindowSystemButtons()
{
#if defined(VERIMO_XCB) && QT_CONFIG(xcb)
    auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    const auto* x11 = gui ? gui->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return std::nullopt;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen)
        return std::nullopt;
    // Waits for the server's reply; the null error argument makes a failed query come back as a
    // null pointer.
    xcb_query_pointer_reply_t* pointer
        = xcb_query_pointer_reply(connection, xcb_query_pointer(connection, screen->root), nullptr);
    if (!pointer)
        return std::nullopt;
    const Qt::MouseButtons held = ButtonsOfState(pointer->mask);
    // xcb hands the reply over to the caller, so it is freed once the mask is read.
    std::free(pointer);
    return held;
#else
    return std::nullopt;
#endif
}

Qt::MouseButtons ButtonsOfState(quint32 state)
{
    // The X11 masks of buttons 1, 2 and 3.
    Qt::MouseButtons held;
    // 0x500 has bits 8 and 10 set and gives left and right.
    if (state & (1U << 8))
        held |= Qt::LeftButton;
    if (state & (1U << 9))
        held |= Qt::MiddleButton;
    if (state & (1U << 10))
        held |= Qt::RightButton;
    return held;
}
