#include "platform/ui/keys/KeyboardHandOver.h"

#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace
{

// Only against a window manager that never hands the keyboard over: the program would take no
// input at all. No machine takes this long to activate a window it shows.
constexpr int kUnansweredMs = 20000;

// Ends the wait when the window is hidden or closed before it had the keyboard.
class HideWatch : public QObject
{
public:
    HideWatch(QWidget* window, QEventLoop& wait)
        : wait_(wait)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Hide || event->type() == QEvent::WindowActivate)
            wait_.quit();
        return false;
    }

private:
    QEventLoop& wait_;
};

} // namespace

void AwaitKeyboard(QWidget* window)
{
    if (!window || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    QPointer<QWidget> shown(window);
    const auto arrived = [&shown] { return !shown || !shown->isVisible() || shown->isActiveWindow(); };
    if (arrived())
        return;
    QEventLoop wait;
    const HideWatch hidden(window, wait);
    QTimer unanswered;
    unanswered.setSingleShot(true);
    QObject::connect(&unanswered, &QTimer::timeout, &wait, &QEventLoop::quit);
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, &wait, [&] {
        if (arrived())
            wait.quit();
    });
    unanswered.start(kUnansweredMs);
    // Input stays queued; the window system's other events (the activation among them) come in.
    wait.exec(QEventLoop::ExcludeUserInputEvents);
}
