#include "platform/ui/keys/WindowSystemTime.h"

#include "platform/ui/keys/WindowSystemInput.h"

#include <QGuiApplication>
#include <QScreen>
#include <qpa/qplatformnativeinterface.h>

std::optional<unsigned long> WindowSystemTime()
{
    if (!InputOnX11())
        return std::nullopt;
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!native || !screen)
        return std::nullopt;
    // The X server stamps a property change of the toolkit's own with its time.
    const auto t = reinterpret_cast<quintptr>(native->nativeResourceForScreen("gettimestamp", screen));
    if (t == 0)
        return std::nullopt;
    return static_cast<unsigned long>(t);
}
