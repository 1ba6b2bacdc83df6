#include "platform/ui/window/KeysBehindClicks.h"

#include "platform/ui/keys/TypedAtWindow.h"
#include "platform/ui/keys/WindowSystemButtons.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>

#include <algorithm>
#include <vector>

using WindowSystem = QWindowSystemInterfacePrivate;

namespace
{

constexpr Qt::MouseButtons kButtons = Qt::LeftButton | Qt::MiddleButton | Qt::RightButton;
// While a key waits for a click the window manager holds: soon handed on.
constexpr int kRetryMs = 15;

bool IsTyped(const KeysBehindClicks::Event* event)
{
    if (event->type != WindowSystem::Key)
        return false;
    const auto type = static_cast<const WindowSystem::KeyEvent*>(event)->keyType;
    return type == QEvent::KeyPress || type == QEvent::KeyRelease;
}

bool IsButton(const KeysBehindClicks::Event* event)
{
    if (event->type != WindowSystem::Mouse)
        return false;
    const auto type = static_cast<const WindowSystem::MouseEvent*>(event)->buttonType;
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease;
}

unsigned long TimeOf(const KeysBehindClicks::Event* event)
{
    return static_cast<const WindowSystem::InputEvent*>(event)->timestamp;
}

// A press or release in the toolkit's queue, not yet handed in, made before the time t.
bool ClickQueuedBefore(unsigned long t)
{
    auto& queue = WindowSystem::windowSystemEventQueue;
    std::vector<KeysBehindClicks::Event*> queued;
    while (KeysBehindClicks::Event* e = queue.takeFirstOrReturnNull())
        queued.push_back(e);
    const bool found = std::any_of(queued.begin(), queued.end(), [t](const KeysBehindClicks::Event* e) {
        return IsButton(e) && TypedAtWindow::earlier(TimeOf(e), t);
    });
    for (auto it = queued.rbegin(); it != queued.rend(); ++it)
        queue.prepend(*it);
    return found;
}

bool OnX11()
{
    static const bool x11 = QGuiApplication::platformName() == QLatin1String("xcb");
    return x11;
}

} // namespace

KeysBehindClicks::KeysBehindClicks(Deliver deliver)
    : deliver_(std::move(deliver))
{
}

bool KeysBehindClicks::holds(Event* event)
{
    if (!OnX11())
        return false;
    if (event->type == WindowSystem::Mouse) {
        auto* mouse = static_cast<WindowSystem::MouseEvent*>(event);
        seen_ = mouse->buttons;
        if (waiting_.empty())
            return false;
        // Before the keys typed after it.
        const auto later = std::find_if(waiting_.begin(), waiting_.end(), [mouse](const auto& w) {
            return IsTyped(w.get()) && TypedAtWindow::earlier(mouse->timestamp, TimeOf(w.get()));
        });
        waiting_.insert(later, std::make_unique<WindowSystem::MouseEvent>(*mouse));
        settle();
        return true;
    }
    if (!IsTyped(event))
        return false;
    auto* key = static_cast<WindowSystem::KeyEvent*>(event);
    if (waiting_.empty()) {
        if (keyDue(key->timestamp))
            return false;
        waiting_.push_back(std::make_unique<WindowSystem::KeyEvent>(*key));
        retryLater();
        return true;
    }
    waiting_.push_back(std::make_unique<WindowSystem::KeyEvent>(*key));
    settle();
    return true;
}

bool KeysBehindClicks::keyDue(unsigned long t) const
{
    if (ClickQueuedBefore(t))
        return false;
    const std::optional<Qt::MouseButtons> held = WindowSystemButtons();
    return !held || (*held & kButtons) == (seen_ & kButtons);
}

void KeysBehindClicks::settle()
{
    // Each event leaves the queue before it is delivered: input handled while it is (a window's
    // own event loop) goes on from the next one.
    while (!waiting_.empty()) {
        if (IsTyped(waiting_.front().get()) && !keyDue(TimeOf(waiting_.front().get())))
            break;
        const std::unique_ptr<Event> next = std::move(waiting_.front());
        waiting_.pop_front();
        deliver_(next.get());
    }
    retryLater();
}

void KeysBehindClicks::retryLater()
{
    if (waiting_.empty() || retrying_)
        return;
    retrying_ = true;
    QTimer::singleShot(kRetryMs, QCoreApplication::instance(), [this] {
        retrying_ = false;
        settle();
    });
}
