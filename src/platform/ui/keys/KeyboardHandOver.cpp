#include "platform/ui/keys/KeyboardHandOver.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

void AwaitKeyboard(QWidget* window)
{
    if (!window || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    QPointer<QWidget> shown(window);
    const auto arrived = [&shown] { return !shown || !shown->isVisible() || shown->isActiveWindow(); };
    if (arrived())
        return;
    QEventLoop wait;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &wait, &QEventLoop::quit);
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, &wait, [&] {
        if (arrived())
            wait.quit();
    });
    limit.start(1000);
    // Input stays queued; the window system's other events (the activation among them) come in.
    wait.exec(QEventLoop::ExcludeUserInputEvents);
}
