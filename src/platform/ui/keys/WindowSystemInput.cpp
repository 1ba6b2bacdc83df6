/*
 * Tells X11 from other platforms and picks key presses and releases out of queued window-system
 * events.
 */
#include "platform/ui/keys/WindowSystemInput.h"

#include <QEvent>
#include <QGuiApplication>

bool InputOnX11()
{
    // Kept from the first call, which must therefore come after the application object exists.
    static const bool x11 = QGuiApplication::platformName() == QLatin1String("xcb");
    return x11;
}

bool IsTypedKey(const QWindowSystemInterfacePrivate::WindowSystemEvent& event)
{
    if (event.type != QWindowSystemInterfacePrivate::Key)
        return false;
    const auto type = static_cast<const QWindowSystemInterfacePrivate::KeyEvent&>(event).keyType;
    return type == QEvent::KeyPress || type == QEvent::KeyRelease;
}
