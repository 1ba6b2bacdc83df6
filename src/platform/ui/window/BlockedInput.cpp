#include "platform/ui/window/BlockedInput.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QWindow>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qwindowsysteminterface_p.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace
{

QWindow* BlockingWindow(QWindow* window)
{
    QWindow* blocking = nullptr;
    if (window && QGuiApplicationPrivate::instance()->isWindowBlocked(window, &blocking))
        return blocking;
    return nullptr;
}

// Sees every event of the window system in its turn, before the toolkit delivers it.
class BlockedInputHandler : public QWindowSystemEventHandler
{
public:
    bool sendEvent(QWindowSystemInterfacePrivate::WindowSystemEvent* event) override
    {
        if (event->type == QWindowSystemInterfacePrivate::Key) {
            auto* key = static_cast<QWindowSystemInterfacePrivate::KeyEvent*>(event);
            if (QWindow* blocking = BlockingWindow(key->window))
                key->window = blocking;
        } else if (event->type == QWindowSystemInterfacePrivate::Mouse) {
            offerMouse(*static_cast<QWindowSystemInterfacePrivate::MouseEvent*>(event));
        } else if (event->type == QWindowSystemInterfacePrivate::Close
            && offerClose(static_cast<QWindowSystemInterfacePrivate::CloseEvent*>(event)->window)) {
            return true;
        }
        return QWindowSystemEventHandler::sendEvent(event);
    }

    std::vector<std::pair<const void*, BlockedInput::MouseWatch>> watches;
    std::vector<std::pair<const void*, BlockedInput::CloseWatch>> closeWatches;

private:
    bool watching(const void* owner) const
    {
        return std::any_of(
            watches.begin(), watches.end(), [owner](const auto& w) { return w.first == owner; });
    }

    void offerMouse(const QWindowSystemInterfacePrivate::MouseEvent& e) const
    {
        if (watches.empty() || e.nonClientArea || e.button == Qt::NoButton
            || (e.buttonType != QEvent::MouseButtonPress && e.buttonType != QEvent::MouseButtonRelease)
            || !BlockingWindow(e.window))
            return;
        const QMouseEvent event(
            e.buttonType, e.localPos, e.localPos, e.globalPos, e.button, e.buttons, e.modifiers);
        // A watch may end itself or another one: each still watching in its turn sees the event.
        const auto now = watches;
        for (const auto& [owner, watch] : now)
            if (watching(owner))
                watch(e.window, event);
    }

    bool offerClose(QWindow* window) const
    {
        if (!BlockingWindow(window))
            return false;
        const auto now = closeWatches;
        return std::any_of(now.begin(), now.end(), [window](const auto& w) { return w.second(window); });
    }
};

BlockedInputHandler& Handler()
{
    static BlockedInputHandler handler;
    return handler;
}

} // namespace

void BlockedInput::install()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QWindowSystemInterfacePrivate::installWindowSystemEventHandler(&Handler());
}

void BlockedInput::watchMouse(const void* owner, MouseWatch watch)
{
    install();
    Handler().watches.emplace_back(owner, std::move(watch));
}

void BlockedInput::endMouseWatch(const void* owner)
{
    auto& watches = Handler().watches;
    std::erase_if(watches, [owner](const auto& w) { return w.first == owner; });
}

void BlockedInput::watchClose(const void* owner, CloseWatch watch)
{
    install();
    Handler().closeWatches.emplace_back(owner, std::move(watch));
}

void BlockedInput::endCloseWatch(const void* owner)
{
    std::erase_if(Handler().closeWatches, [owner](const auto& w) { return w.first == owner; });
}
