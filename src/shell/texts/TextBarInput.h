#pragma once

#include <QObject>
#include <QPointer>

#include <deque>
#include <functional>
#include <memory>

class BlockedClicks;
class WindowBelowKept;
namespace ClosedWindowKeys
{
class KeysWhileNoneActive;
}
class QEvent;
class QKeyEvent;
class QWidget;
class QWindow;

// What the user does at the window under an open text editor bar. Keys that reach that window
// (typed while the bar was still opening) go into the bar's editor, in their order. A click there
// ends the bar with its text; the click then lands where it was aimed, once the bar has closed,
// and everything typed or clicked after it follows it there in its order, shortcuts (F10) too,
// also what comes in while the held input is handed on. A field or cell that click gives the keyboard has
// its value selected once the click is over, so what is typed next replaces it, however late the
// window is active again or the button is let go. Keys typed at the bar after the click reach the
// window below, also where the bar has gone before they come in.
// Where the bar ends by its own means, what follows its end waits in the same way: the keys typed
// after its green check never reach the window before the bar's text is stored.
// The bar is part of the window below: the window's activation handlers do not run for it.
// The window's close box (or Alt+F4) while the bar is on top ends the bar with its text, as a click
// below does, and then closes the window as that close would have without the bar.
class TextBarInput : public QObject
{
public:
    // Watches the input of the window under the bar while the bar is the top modal window; finish
    // ends the bar.
    TextBarInput(QWidget* bar, QWidget* editor, std::function<void()> finish);
    ~TextBarInput() override;

    // The bar ends by its own means (its green check, Tab out of its editor, Esc, its close): what
    // the user does from now on is held, as after a click below, and handed on once the bar's caller
    // has written the text and put its window in order.
    void barEnding();

    // The bar has closed: the watch ends once a click that ended it has been handed on, after
    // everything the bar's caller does when it returns.
    static void barClosed(std::unique_ptr<TextBarInput> input);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Held {
        QPointer<QWidget> target; // a mouse event's widget; keys go where the keyboard is then
        std::unique_ptr<QEvent> event;
    };
    bool underBar(const QWidget* w) const;
    // A key that comes in after the click is not tried as a shortcut when the window system hands
    // it in, ahead of the held keys: it is held as typed and tried in its turn.
    bool keepShortcut(QWidget* w, QKeyEvent* key);
    // Whether the event, come in after the bar ended, waits for the held input.
    bool heldAfterEnd(const QEvent& event) const;
    // A copy of the event, handed on in its turn once the bar has closed.
    void hold(QWidget* target, const QEvent& event);
    // A click under the bar: held with what follows, the bar ended once the keys typed with it are in.
    void takeClick(QWidget* target, const QEvent& event);
    // The window manager closing the window below: the bar ends, the close follows in its turn.
    bool takeClose(QWindow* window);
    // The bar ends once the keys typed before what ended it are in.
    void leave();
    // Hands on what was held; false while the release of the click that ended the bar is still to
    // come.
    bool replay();
    // The click that ended the bar is over: the field it gave the keyboard has its value selected.
    void clickOver();
    // After the held input: the ending click's release, however late it comes, selects the value;
    // a key or click before it does so first.
    bool awaitRelease(QWidget* w, QEvent* event);

    QPointer<QWidget> bar_;
    QPointer<QWidget> editor_;
    QPointer<QWidget> under_; // the window the bar lies over
    std::function<void()> finish_;
    bool leaving_ = false; // a click under the bar ended it
    bool replayed_ = false; // the held input has been handed on
    bool pressHeld_ = false; // a press came in after the bar ended
    bool endedByBar_ = false; // the bar ended itself, not a click below
    QPointer<QWidget> clicked_; // where the ending click went, until it is over
    std::deque<Held> held_;
    const QEvent* handing_ = nullptr; // the held event being handed on now
    std::unique_ptr<BlockedClicks> blocked_; // the clicks the window system keeps from the window
    std::unique_ptr<WindowBelowKept> kept_;
    // Keys typed at the bar after the click that ended it reach the window below, though the bar
    // is gone when they come in and no window is active yet.
    std::unique_ptr<ClosedWindowKeys::KeysWhileNoneActive> keysBelow_;
};
