#include "platform/ui/window/BlockedInput.h"

#include "platform/db/store/OtherWorkstationWait.h"
#include "platform/ui/keys/BoxKeys.h"
#include "platform/ui/keys/BoxReading.h"
#include "platform/ui/keys/ClosedWindowKeys.h"
#include "platform/ui/keys/TypedAtWindow.h"
#include "platform/ui/keys/WindowSystemInput.h"
#include "platform/ui/keys/WindowSystemKeyboard.h"
#include "platform/ui/keys/WindowSystemTime.h"
#include "platform/ui/window/KeysBehindClicks.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qwindowsysteminterface.h>
#include <qpa/qwindowsysteminterface_p.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

using WindowSystem = QWindowSystemInterfacePrivate;

namespace
{

QWindow* BlockingWindow(QWindow* window)
{
    QWindow* blocking = nullptr;
    if (window && QGuiApplicationPrivate::instance()->isWindowBlocked(window, &blocking))
        return blocking;
    return nullptr;
}

bool Shown(const QWindow* window)
{
    return window && window->isVisible();
}

// The toolkit tries a key's shortcuts when the window system hands the key in, among those of the
// window it was typed at, before the modal window that opened meanwhile was there or had the
// keyboard: typed for that window, the key gets that window's shortcuts (its buttons' letters)
// when its turn comes. The window is active for it, as the window manager will make it.
bool TakenAsShortcut(const WindowSystem::KeyEvent& key)
{
    if (key.keyType != QEvent::KeyPress)
        return false;
    QWindow* window = key.window;
    // Not isActive(): that holds for a window shown over the active one as soon as it is shown.
    if (QGuiApplication::focusWindow() != window && (key.modifiers & (Qt::AltModifier | Qt::ControlModifier)))
        QWindowSystemInterface::handleWindowActivated<QWindowSystemInterface::SynchronousDelivery>(
            window, Qt::ActiveWindowFocusReason);
    return QWindowSystemInterface::handleShortcutEvent(window, key.timestamp, key.key, key.modifiers,
        key.nativeScanCode, key.nativeVirtualKey, key.nativeModifiers, key.unicode, key.repeat,
        key.repeatCount);
}

// Sees every event of the window system in its turn, before the toolkit delivers it.
class BlockedInputHandler : public QWindowSystemEventHandler
{
public:
    bool sendEvent(WindowSystem::WindowSystemEvent* event) override
    {
        return order_.holds(event) || handle(event);
    }

    bool handle(WindowSystem::WindowSystemEvent* event)
    {
        if (IsTypedKey(*event)) {
            auto* key = static_cast<WindowSystem::KeyEvent*>(event);
            handOnHeld();
            const bool timed = typedAt(*key);
            readdress(*key);
            if (answerPending()) {
                held_.push_back(std::make_unique<WindowSystem::KeyEvent>(*key));
                return true;
            }
            if (QWindow* below = choiceTypedFor()) {
                key->window = below;
                held_.push_back(std::make_unique<WindowSystem::KeyEvent>(*key));
                return true;
            }
            if (refusedPending)
                return true;
            Box* box = boxBlocking(key->window);
            // Typing on at the window below, the worker is not reading the box.
            if (box && timed && key->keyType == QEvent::KeyPress)
                box->reading.readBefore(key->timestamp);
            if (box || (box = typedBeforeItsBox(*key, timed))) {
                if (!box->drops)
                    held_.push_back(std::make_unique<WindowSystem::KeyEvent>(*key));
                return true;
            }
            if (QWindow* blocking = BlockingWindow(key->window)) {
                key->window = blocking;
                if (TakenAsShortcut(*key))
                    return true;
            }
        } else if (event->type == WindowSystem::Mouse) {
            auto* mouse = static_cast<WindowSystem::MouseEvent*>(event);
            handOnHeld();
            if (mouse->buttonType == QEvent::MouseButtonPress && !mouse->nonClientArea)
                clickedWindow_ = mouse->window;
            const bool timed = InputOnX11() && mouse->buttonType == QEvent::MouseButtonPress;
            bool drop = refusedPending;
            if (drop || answerPending() || clickedBeforeItsBox(*mouse, timed, drop)) {
                if (!drop)
                    held_.push_back(std::make_unique<WindowSystem::MouseEvent>(*mouse));
                return true;
            }
            offerMouse(*mouse);
        } else if (event->type == WindowSystem::ActivatedWindow
            && (awaitsReturn(static_cast<WindowSystem::ActivatedWindowEvent*>(event)->activated)
                || keyboardStayed(static_cast<WindowSystem::ActivatedWindowEvent*>(event)->activated))) {
            return true;
        } else if (event->type == WindowSystem::Expose) {
            noteShown(*static_cast<WindowSystem::ExposeEvent*>(event));
        } else if (event->type == WindowSystem::ActivatedWindow && afterChoice) {
            const bool sent = QWindowSystemEventHandler::sendEvent(event);
            handOnHeld();
            return sent;
        } else if (event->type == WindowSystem::Close
            && offerClose(static_cast<WindowSystem::CloseEvent*>(event)->window)) {
            return true;
        }
        return QWindowSystemEventHandler::sendEvent(event);
    }

    // Held input whose window no box blocks any more goes there now, in its order. A held key
    // that opens a modal window (Alt+W the calendar) hands the keys after it on to that window from
    // its own loop: they were typed for it.
    void handOnHeld()
    {
        const int level = QThread::currentThread()->loopLevel();
        if ((handingOnAt_ >= 0 && level <= handingOnAt_) || choiceTypedFor() || answerPending())
            return;
        afterChoice.clear();
        const int outer = std::exchange(handingOnAt_, level);
        while (
            !held_.empty() && !boxBlocking(held_.front()->window) && !choiceTypedFor() && !answerPending()) {
            std::unique_ptr<WindowSystem::UserEvent> event = std::move(held_.front());
            held_.pop_front();
            if (event->type == WindowSystem::Mouse) {
                if (Shown(event->window))
                    QWindowSystemEventHandler::sendEvent(event.get());
                continue;
            }
            auto* key = static_cast<WindowSystem::KeyEvent*>(event.get());
            readdress(*key);
            if (QWindow* blocking = BlockingWindow(key->window))
                key->window = blocking;
            // First among the shortcuts of its window, as a key is tried when it comes in.
            if (TakenAsShortcut(*key))
                continue;
            QWindowSystemEventHandler::sendEvent(key);
        }
        handingOnAt_ = outer;
    }

    // The window a box or list lay over has the keyboard again as it goes, as the window manager
    // will make it; the manager's brief "no window active" on its way there is ignored, or the
    // window's activation handlers would run as if the user came back to it.
    void giveBack(QWindow* below)
    {
        if (!Shown(below) || BlockingWindow(below) || QGuiApplication::focusWindow() == below)
            return;
        QWindowSystemInterface::handleWindowActivated<QWindowSystemInterface::SynchronousDelivery>(
            below, Qt::ActiveWindowFocusReason);
        aheadOfManager = below;
    }

    QWindow* keyboardWindow() const
    {
        for (QWindow* now : {QGuiApplication::modalWindow(), QGuiApplication::focusWindow(), belowBox.data()})
            if (Shown(now))
                return now;
        return nullptr;
    }

    std::vector<std::pair<const void*, BlockedInput::MouseWatch>> watches;
    struct Box {
        const BlockedInput::Box* scope;
        QPointer<QWidget> box;
        QPointer<QWindow> below;
        bool shown = false; // the window system has shown it
        BoxReading reading; // whether the worker could have read it before a press
        bool drops = false; // it tells of a refused input: what was given behind that is dropped
    };
    std::vector<Box> boxes;
    QPointer<QWindow> belowBox; // the window that had the keyboard when the last box came up
    std::vector<std::pair<const void*, BlockedInput::CloseWatch>> closeWatches;
    struct Choice {
        const BlockedInput::Choice* scope;
        QPointer<QWidget> list;
        QPointer<QWindow> below; // the window that had the keyboard when the list came up
        bool closed = false;
        bool handedBack = false; // the window system's keyboard went back to it as the list closed
    };
    std::vector<Choice> choices;
    // The window keys wait for after a choice until the window system's keyboard, handed back to it,
    // has reached the toolkit.
    QPointer<QWindow> afterChoice;
    // The window a box lay over, given the keyboard as the box went, ahead of the window manager.
    QPointer<QWindow> aheadOfManager;
    // An input was refused and the box telling it has not come yet: input given now is dropped.
    bool refusedPending = false;

private:
    // The window a key coming in now was typed for, where it has to wait: a list of a choice has
    // closed and the choice is not yet taken, or the keyboard has not yet come back.
    QWindow* choiceTypedFor() const
    {
        for (const Choice& c : choices)
            if (c.closed && Shown(c.below))
                return c.below;
        if (Shown(afterChoice) && !Shown(QGuiApplication::focusWindow()))
            return afterChoice;
        return nullptr;
    }

    // The toolkit takes the activation from its window when the window system's report that the
    // keyboard came back to it is read after the toolkit's own short wait for it (a slow machine,
    // a window of ours that went from over it): while the window system's keyboard is in the
    // active window, it was never gone, and its activation handlers must not run again.
    static bool keyboardStayed(QWindow* activated)
    {
        QWindow* active = QGuiApplication::focusWindow();
        return !Shown(activated) && Shown(active) && InputOnX11() && WindowSystemKeyboardWindow() == active;
    }

    // On its way back to the window it was given ahead of it, the window manager takes the keyboard
    // from the box to no window for a moment: the window keeps it, or its activation handlers would
    // run as if the user came back to it (the document editor's puts the keyboard into its lines).
    // Another window of the program taking the keyboard ends the wait.
    bool awaitsReturn(QWindow* activated)
    {
        if (!aheadOfManager)
            return false;
        if (activated == aheadOfManager || Shown(activated)) {
            aheadOfManager = nullptr;
            return false;
        }
        return true;
    }

    // A box has been answered and its caller has not yet done what the answer asks (moved on by the
    // Tab that brought the box up, say): input waits for it, the input held before the box first.
    bool answerPending() const
    {
        return std::any_of(boxes.begin(), boxes.end(),
            [](const Box& b) { return b.shown && (!b.box || !b.box->isVisible()); });
    }

    // The box whose window is the one given, if any.
    Box* boxOf(const QWindow* handle)
    {
        const auto box = std::find_if(boxes.begin(), boxes.end(),
            [handle](const Box& b) { return b.box && b.box->windowHandle() == handle; });
        return handle && box != boxes.end() ? &*box : nullptr;
    }

    // The box that blocks the window, if any.
    Box* boxBlocking(QWindow* window) { return boxOf(BlockingWindow(window)); }

    // Whether a key was typed before a box came up is the window system's call: it gave the key
    // to the window that had its keyboard then, though the toolkit may send it to the box.
    // True where the window system handed the key in, and so stamped it with its own time.
    static bool typedAt(WindowSystem::KeyEvent& key)
    {
        QWindow* at = TypedAtWindow::of(key.timestamp, key.nativeScanCode, key.keyType == QEvent::KeyPress);
        if (at && at != key.window && Shown(at) && (BlockingWindow(at) || BlockingWindow(key.window)))
            key.window = at;
        return at != nullptr;
    }

    // A key given to a box goes where the keys typed before the box went, after them: pressed
    // before the worker could have read the box (BoxReading), or one the box does not take (a
    // letter typed on after a pause continues the word). A release goes where its press went: the
    // release of the key that brought the box up comes to the box, but answers nothing. A box that
    // tells of a refusal keeps what is given to it once read: what follows the refused input is not
    // applied in part. That box, if so.
    Box* typedBeforeItsBox(WindowSystem::KeyEvent& key, bool timed)
    {
        Box* box = boxOf(key.window);
        if (!box)
            return nullptr;
        const bool typedOn = timed
            && !(key.keyType == QEvent::KeyPress ? box->reading.readBefore(key.timestamp)
                                                 : box->reading.read());
        if (!Shown(box->below)
            || (!typedOn
                && (box->drops || BoxKeys::taken(key.key, key.modifiers, BoxKeys::accelerators(box->box)))))
            return nullptr;
        key.window = box->below;
        return box;
    }

    // The window system tells a window's showing in its turn among the input: input it told before
    // was given before the window was there.
    void noteShown(const WindowSystem::ExposeEvent& e)
    {
        Box* box = e.isExposed ? boxOf(e.window) : nullptr;
        if (!box || box->shown)
            return;
        box->shown = true;
        // Shown to the worker once the program paints it: a slow program shows it late.
        box->reading.shown(WindowSystemTime());
    }

    // A click on a window a box blocks made before the worker could have read the box was made for
    // that window: it goes there after the box, in its order among the keys, with the rest of its
    // mouse events up to the button's release. `drop` tells that the box tells of a refused input.
    bool clickedBeforeItsBox(const WindowSystem::MouseEvent& e, bool timed, bool& drop)
    {
        if (e.window && e.window == pressHeldOn_) {
            drop = pressDropped_;
            if (e.buttonType == QEvent::MouseButtonRelease && !e.buttons)
                pressHeldOn_ = nullptr;
            return true;
        }
        if (!timed || e.nonClientArea)
            return false;
        Box* box = boxBlocking(e.window);
        if (!box || box->reading.readBefore(e.timestamp))
            return false;
        pressHeldOn_ = e.window;
        pressDropped_ = drop = box->drops;
        return true;
    }

    // A key addressed to a window that has closed or gone meanwhile goes where the keyboard is now.
    void readdress(WindowSystem::KeyEvent& key) const
    {
        if (key.nullWindow() || Shown(key.window))
            return;
        if (QWindow* now = ClosedWindowKeys::keysOfGoneWindowTo())
            key.window = now;
        // No window has the keyboard yet (the window manager is still handing it on): the keys
        // typed after a click are for the window clicked.
        else if (Shown(clickedWindow_))
            key.window = clickedWindow_;
    }

    bool watching(const void* owner) const
    {
        return std::any_of(
            watches.begin(), watches.end(), [owner](const auto& w) { return w.first == owner; });
    }

    void offerMouse(const WindowSystem::MouseEvent& e) const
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

    KeysBehindClicks order_{[this](WindowSystem::WindowSystemEvent* event) { handle(event); }};
    std::deque<std::unique_ptr<WindowSystem::UserEvent>> held_;
    QPointer<QWindow> pressHeldOn_; // the window of a held press, until its release
    QPointer<QWindow> clickedWindow_; // of the last press handed in
    bool pressDropped_ = false; // that press is dropped, and the rest of its click with it
    int handingOnAt_ = -1; // the event loop level handing held input on, -1 for none
};

BlockedInputHandler& Handler()
{
    static BlockedInputHandler handler;
    return handler;
}

} // namespace

bool BlockedInput::install()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    // The handler reads the toolkit's private event layouts, which hold only for its own release.
    if (qstrcmp(qVersion(), QT_VERSION_STR) != 0)
        return false;
    WindowSystem::installWindowSystemEventHandler(&Handler());
    // Qt keeps a handler installed before.
    if (WindowSystem::eventHandler != &Handler())
        return false;
    SetOtherWorkstationWaitRefused(&BlockedInput::refused);
    return true;
}

QWindow* BlockedInput::keyboardWindow()
{
    return Handler().keyboardWindow();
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

BlockedInput::Box::Box(QWidget* box)
{
    BlockedInputHandler& handler = Handler();
    handler.belowBox = QGuiApplication::focusWindow();
    handler.boxes.push_back({this, box, handler.belowBox});
    handler.boxes.back().drops = std::exchange(handler.refusedPending, false);
}

BlockedInput::Box::~Box()
{
    auto& boxes = Handler().boxes;
    const auto own
        = std::find_if(boxes.begin(), boxes.end(), [this](const auto& b) { return b.scope == this; });
    QPointer<QWindow> below = own != boxes.end() && own->shown ? own->below : nullptr;
    std::erase_if(boxes, [this](const auto& b) { return b.scope == this; });
    // The window the box lay over has the keyboard again for what its caller does with the answer:
    // the Tab that brought the box up goes on to the next field as Tab does, selecting its value for
    // the keys typed there.
    Handler().giveBack(below);
    // After what the box's caller does with the answer, unless input comes first.
    QTimer::singleShot(0, qApp, [] { Handler().handOnHeld(); });
}

BlockedInput::Choice::Choice(QWidget* list)
{
    QWindow* below = QGuiApplication::focusWindow();
    if (below && list && below == list->windowHandle())
        below = nullptr;
    Handler().choices.push_back({this, list, below});
    // Keys held for the window below that were typed after the key that opened the list are the
    // list's: they reach it once it is there, from its own loop.
    QTimer::singleShot(0, qApp, [] { Handler().handOnHeld(); });
}

BlockedInput::Choice::~Choice()
{
    BlockedInputHandler& handler = Handler();
    QPointer<QWindow> below;
    for (const auto& c : handler.choices)
        if (c.scope == this && c.closed) {
            below = c.below;
            if (c.handedBack)
                handler.afterChoice = c.below;
        }
    std::erase_if(handler.choices, [this](const auto& c) { return c.scope == this; });
    // The control that opened the list has the keyboard again before the caller takes the choice,
    // whatever the window manager does on its way back to the window.
    if (InputOnX11())
        handler.giveBack(below);
    // After the caller has taken the choice, unless input comes first.
    QTimer::singleShot(0, qApp, [] { Handler().handOnHeld(); });
}

void BlockedInput::Choice::closing(const QWidget* list)
{
    for (auto& c : Handler().choices)
        if (c.list == list && !c.closed) {
            c.closed = true;
            c.handedBack = ClosedWindowKeys::handBack(list, c.below);
        }
}

void BlockedInput::refused()
{
    Handler().refusedPending = true;
    // A refusal no box tells of drops what was given until the program takes input again.
    QTimer::singleShot(0, qApp, [] { Handler().refusedPending = false; });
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
