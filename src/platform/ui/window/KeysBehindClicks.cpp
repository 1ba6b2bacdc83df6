#include "platform/ui/window/KeysBehindClicks.h"

#include "platform/ui/keys/TypedAtWindow.h"
#include "platform/ui/keys/WindowSystemButtons.h"
#include "platform/ui/keys/WindowSystemInput.h"
#include "platform/ui/keys/WindowSystemMark.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>

#include <algorithm>
#include <optional>

using WindowSystem = QWindowSystemInterfacePrivate;

namespace
{

constexpr Qt::MouseButtons kButtons = Qt::LeftButton | Qt::MiddleButton | Qt::RightButton;
// While a key waits for a click, the window system is asked again this soon.
constexpr int kRetryMs = 15;

} // namespace

KeysBehindClicks::KeysBehindClicks(Deliver deliver)
    : deliver_(std::move(deliver))
{
}

bool KeysBehindClicks::holds(Event* event)
{
    if (!InputOnX11())
        return false;
    if (WindowSystemMark::isMark(*event)) {
        if (WindowSystemMark::isLast(*event) && mark_ == Mark::Sent)
            mark_ = Mark::Back;
        settle();
        return true;
    }
    if (event->type == WindowSystem::Mouse) {
        auto* mouse = static_cast<WindowSystem::MouseEvent*>(event);
        tellWherePressed(*mouse);
        seen_ = mouse->buttons;
        if (waiting_.empty())
            return false;
        // The window system tells the pointer in its order: a key typed before this event waits
        // for no later click.
        for (Waiting& w : waiting_)
            if (w.later && IsTypedKey(*w.event) && TypedAtWindow::earlier(typedAt(w), mouse->timestamp))
                w.awaits = {};
        // Before the keys typed after it: those that wait for this click, and those typed later.
        const auto after = std::find_if(waiting_.begin(), waiting_.end(), [mouse](const Waiting& w) {
            return IsTypedKey(*w.event)
                && ((w.awaits && !w.later) || TypedAtWindow::earlier(mouse->timestamp, typedAt(w)));
        });
        // Once its button is let go, the click is over for the keys behind it. A key typed after
        // the release by the window system's clock that was told the button held came with a
        // later press of it, or while the window manager held this click and the pointer with
        // it: the key waits for that press, if one comes, in its time.
        if (mouse->buttonType == QEvent::MouseButtonRelease)
            std::for_each(after, waiting_.end(), [mouse](Waiting& w) {
                w.later = (w.awaits & mouse->button) && TypedAtWindow::earlier(mouse->timestamp, typedAt(w));
                if (!w.later)
                    w.awaits &= ~mouse->button;
            });
        waiting_.insert(after, {std::make_unique<WindowSystem::MouseEvent>(*mouse), {}, false, false});
        settle();
        return true;
    }
    if (!IsTypedKey(*event))
        return false;
    auto* key = static_cast<WindowSystem::KeyEvent*>(event);
    const Qt::MouseButtons awaits = ButtonsOfState(key->nativeModifiers) & kButtons & ~seen_;
    // A key typed after a whole click, press and release, tells no button; it still overtook that
    // click while the window manager holds it, or has handed it on behind the key. It waits for
    // the click and takes its place among it by its time.
    const bool overtook = awaits || (waiting_.empty() && (heldUnseen() || clickMayCome(*key)));
    if (waiting_.empty() && !overtook)
        return false;
    if (waiting_.empty())
        mark_ = Mark::None;
    waiting_.push_back({std::make_unique<WindowSystem::KeyEvent>(*key), awaits, overtook, false});
    settle();
    return true;
}

bool KeysBehindClicks::clickMayCome(const WindowSystem::KeyEvent& key)
{
    QWindow* under = QGuiApplication::topLevelAt(QCursor::pos());
    return under && under != key.window;
}

bool KeysBehindClicks::heldUnseen() const
{
    const std::optional<Qt::MouseButtons> held = WindowSystemButtons();
    return held && (*held & kButtons & ~seen_);
}

unsigned long KeysBehindClicks::typedAt(const Waiting& w)
{
    return static_cast<const WindowSystem::InputEvent*>(w.event.get())->timestamp;
}

void KeysBehindClicks::tellWherePressed(WindowSystem::MouseEvent& mouse)
{
    // The window system tells every move before a release; one held from the program with its
    // press comes with the place the pointer has moved to since.
    if (mouse.buttonType == QEvent::MouseButtonRelease && pressedAt_.window
        && mouse.window == pressedAt_.window) {
        mouse.localPos = pressedAt_.local;
        mouse.globalPos = pressedAt_.global;
    }
    pressedAt_ = {};
    if (mouse.buttonType == QEvent::MouseButtonPress)
        pressedAt_ = {mouse.window, mouse.localPos, mouse.globalPos};
}

bool KeysBehindClicks::due(const Waiting& key)
{
    if (!key.overtook)
        return true;
    const std::optional<Qt::MouseButtons> held = WindowSystemButtons();
    if (!held)
        return true;
    // The window manager holds a click, or the user the button: one made after the click the key
    // waited for may hold keys typed before it.
    if (*held & key.awaits || *held & kButtons & ~seen_) {
        mark_ = Mark::None;
        return false;
    }
    // Let go of: what the window system sent before now, the click the key waited for among it,
    // has come in once a mark sent now is back, however slow the program. A click that has not
    // come by then was made on another window (the frame).
    if (mark_ == Mark::None)
        mark_ = WindowSystemMark::send() ? Mark::Sent : Mark::Back;
    return mark_ == Mark::Back;
}

void KeysBehindClicks::settle()
{
    // Each event leaves the queue before it is delivered, and the rest is tried again soon: input
    // whose delivery runs a window's own event loop (a text bar opened by a click) does not hold
    // up the input after it.
    while (!waiting_.empty()) {
        if (IsTypedKey(*waiting_.front().event) && !due(waiting_.front()))
            break;
        const std::unique_ptr<Event> next = std::move(waiting_.front().event);
        waiting_.pop_front();
        retryLater();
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
