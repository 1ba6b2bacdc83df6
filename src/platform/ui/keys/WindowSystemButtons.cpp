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
    xcb_query_pointer_reply_t* pointer
        = xcb_query_pointer_reply(connection, xcb_query_pointer(connection, screen->root), nullptr);
    if (!pointer)
        return std::nullopt;
    Qt::MouseButtons held;
    if (pointer->mask & XCB_KEY_BUT_MASK_BUTTON_1)
        held |= Qt::LeftButton;
    if (pointer->mask & XCB_KEY_BUT_MASK_BUTTON_2)
        held |= Qt::MiddleButton;
    if (pointer->mask & XCB_KEY_BUT_MASK_BUTTON_3)
        held |= Qt::RightButton;
    std::free(pointer);
    return held;
#else
    return std::nullopt;
#endif
}
