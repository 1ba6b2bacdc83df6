/*
 * Registers a mouse watch with BlockedInput under this object's address, narrows it to one window
 * and readdresses each press or release to the control beneath.
 */
#include "platform/ui/window/BlockedClicks.h"

#include "platform/ui/window/BlockedInput.h"

#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

BlockedClicks::BlockedClicks(QWidget* window, Handler handler)
{
    if (!window)
        return;
    BlockedInput::watchMouse(this,
        [watched = QPointer<QWidget>(window), handler = std::move(handler)](
            QWindow* at, const QMouseEvent& e) {
            if (!watched || watched->windowHandle() != at)
                return;
            const QPoint point = e.position().toPoint();
            QWidget* target = watched->childAt(point);
            if (!target)
                target = watched;
            // A click at (50, 30) in the window, over a direct child placed at (40, 20), reaches
            // the handler as (10, 10).
            const QMouseEvent event(e.type(), target->mapFrom(watched, e.position()), e.globalPosition(),
                e.button(), e.buttons(), e.modifiers());
            handler(target, event);
        });
}

BlockedClicks::~BlockedClicks()
{
    BlockedInput::endMouseWatch(this);
}
