#include "shell/texts/TextBarInput.h"

#include "platform/ui/keys/ClosedWindowKeys.h"
#include "platform/ui/keys/HandedOnInput.h"
#include "platform/ui/window/BlockedClicks.h"
#include "platform/ui/window/BlockedInput.h"
#include "platform/ui/window/MessageBoxScope.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace
{

bool IsKey(const QEvent* e)
{
    return e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease;
}

bool IsClick(const QEvent* e)
{
    return e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick;
}

// The keyboard goes where a click puts it, as for a click of the user: to the first control from
// the clicked one up that takes the keyboard by a click.
void GiveClickFocus(QWidget* clicked)
{
    for (QWidget* w = clicked; w; w = w->parentWidget()) {
        if (w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus)) {
            w->setFocus(Qt::MouseFocusReason);
            return;
        }
        if (w->isWindow())
            return;
    }
}

} // namespace

TextBarInput::TextBarInput(QWidget* bar, QWidget* editor, std::function<void()> finish)
    : bar_(bar)
    , editor_(editor)
    , under_(bar && bar->parentWidget() ? bar->parentWidget()->window() : nullptr)
    , finish_(std::move(finish))
{
    qApp->installEventFilter(this);
    if (!under_)
        return;
    kept_ = std::make_unique<WindowBelowKept>();
    blocked_ = std::make_unique<BlockedClicks>(under_, [this](QWidget* target, const QMouseEvent& event) {
        if (leaving_) {
            if (heldAfterEnd(event))
                hold(target, event);
        } else if (IsClick(&event) && bar_ && QApplication::activeModalWidget() == bar_)
            takeClick(target, event);
    });
    BlockedInput::watchClose(this, [this](QWindow* window) { return takeClose(window); });
}

TextBarInput::~TextBarInput()
{
    BlockedInput::endCloseWatch(this);
    qApp->removeEventFilter(this);
}

void TextBarInput::barClosed(std::unique_ptr<TextBarInput> input)
{
    // Ended by the bar itself with nothing come in since: the window below goes on as it is.
    if (!input || !input->leaving_ || (input->endedByBar_ && input->held_.empty()))
        return;
    // After the caller has written the text and put its window in order.
    TextBarInput* kept = input.release();
    QTimer::singleShot(0, kept, [kept] {
        const bool over = kept->replay();
        kept->replayed_ = true;
        if (over) {
            qApp->removeEventFilter(kept);
            kept->deleteLater();
        }
    });
}

void TextBarInput::barEnding()
{
    if (leaving_ || !under_)
        return;
    leaving_ = true;
    endedByBar_ = true;
    keysBelow_ = std::make_unique<ClosedWindowKeys::KeysWhileNoneActive>(under_);
    if (bar_)
        ClosedWindowKeys::handBack(bar_, under_->windowHandle());
}

bool TextBarInput::underBar(const QWidget* w) const
{
    return w && under_ && w->window() == under_;
}

bool TextBarInput::eventFilter(QObject* watched, QEvent* event)
{
    if (!watched->isWidgetType() || event == handing_)
        return false;
    auto* w = static_cast<QWidget*>(watched);
    if (replayed_)
        return awaitRelease(w, event);
    if (event->type() == QEvent::ShortcutOverride && leaving_)
        return keepShortcut(w, static_cast<QKeyEvent*>(event));
    if (!(IsKey(event) || IsClick(event) || event->type() == QEvent::MouseButtonRelease))
        return false;
    if (leaving_) {
        // Everything after the click follows it: keys typed at the bar or under it, the mouse under it.
        if (!(underBar(w) || (IsKey(event) && bar_ && w->window() == bar_)) || !heldAfterEnd(*event))
            return false;
        hold(w, *event);
        return true;
    }
    // Only while the bar is the window on top; a box or dialog it opened has the input then.
    if (!underBar(w) || !bar_ || QApplication::activeModalWidget() != bar_)
        return false;
    if (IsKey(event)) {
        if (editor_) {
            std::unique_ptr<QEvent> copy(event->clone());
            QApplication::sendEvent(editor_, copy.get());
        }
        return true;
    }
    if (!IsClick(event))
        return false;
    takeClick(w, *event);
    return true;
}

bool TextBarInput::keepShortcut(QWidget* w, QKeyEvent* key)
{
    // The key being handed on is tried as a shortcut in its turn.
    const auto* handed = handing_ && IsKey(handing_) ? static_cast<const QKeyEvent*>(handing_) : nullptr;
    if (handed && handed->key() == key->key() && handed->timestamp() == key->timestamp())
        return false;
    if (!(underBar(w) || (bar_ && w->window() == bar_)))
        return false;
    // A later key is no shortcut yet: taken as typed, it waits behind the keys before it.
    key->accept();
    return true;
}

bool TextBarInput::heldAfterEnd(const QEvent& event) const
{
    // The release of a press made before the bar ended (the one that opened it) is no input after it.
    return event.type() != QEvent::MouseButtonRelease || pressHeld_;
}

void TextBarInput::hold(QWidget* target, const QEvent& event)
{
    if (IsClick(&event))
        pressHeld_ = true;
    held_.push_back({target, std::unique_ptr<QEvent>(event.clone())});
}

void TextBarInput::takeClick(QWidget* target, const QEvent& event)
{
    hold(target, event);
    leave();
}

bool TextBarInput::takeClose(QWindow* window)
{
    if (replayed_ || !under_ || window != under_->windowHandle() || !bar_
        || QApplication::activeModalWidget() != bar_)
        return false;
    held_.push_back({under_, std::make_unique<QCloseEvent>()});
    if (!leaving_)
        leave();
    return true;
}

void TextBarInput::leave()
{
    leaving_ = true;
    keysBelow_ = std::make_unique<ClosedWindowKeys::KeysWhileNoneActive>(under_);
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The bar may have closed and gone meanwhile.
            if (finish_ && bar_) {
                ClosedWindowKeys::handBack(bar_, under_ ? under_->windowHandle() : nullptr);
                finish_();
            }
        },
        Qt::QueuedConnection);
}

bool TextBarInput::replay()
{
    blocked_.reset();
    // The click gave the window system's keyboard to the window below while the bar was up. Still
    // within the kept window, so its activation handlers leave the keyboard where the click puts it.
    ClosedWindowKeys::takeBack(under_);
    const HandedOnInput handingOn;
    bool ending = true; // the click that ended the bar
    // Input that comes in while the held input is handed on (a handler may let the toolkit run)
    // is held behind it: all is handled in the order given.
    while (!held_.empty()) {
        Held h = std::move(held_.front());
        held_.pop_front();
        handing_ = h.event.get();
        if (IsKey(h.event.get())) {
            clickOver();
            ClosedWindowKeys::handOn(under_, static_cast<QKeyEvent*>(h.event.get()));
        } else if (h.event->type() == QEvent::Close) {
            // As the window closes by its close box: it may keep itself open (a refused post).
            if (h.target)
                h.target->close();
        } else if (h.target) {
            const bool press = h.event->type() == QEvent::MouseButtonPress;
            if (press) {
                clickOver();
                GiveClickFocus(h.target);
            }
            QApplication::sendEvent(h.target, h.event.get());
            if (press && ending)
                clicked_ = h.target;
            ending = false;
            // Its own release, not one the toolkit sends the control that opened the bar.
            if (h.event->type() == QEvent::MouseButtonRelease && h.target == clicked_)
                clickOver();
        }
        handing_ = nullptr;
    }
    kept_.reset();
    keysBelow_.reset();
    // The ending click's release is still to come: the watch ends with it.
    return !clicked_;
}

void TextBarInput::clickOver()
{
    // As in a cell, the value is typed over: the caret's place would depend on when the window
    // got its text ready.
    if (auto* field = qobject_cast<QLineEdit*>(clicked_.data());
        field && under_ && under_->focusWidget() == field)
        field->selectAll();
    clicked_ = nullptr;
}

bool TextBarInput::awaitRelease(QWidget* w, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease && underBar(w)) {
        // Its own handling first: the line edit's release would undo the selection.
        handing_ = event;
        QApplication::sendEvent(w, event);
        handing_ = nullptr;
        clickOver();
    } else if (IsKey(event) || event->type() == QEvent::ShortcutOverride || IsClick(event)) {
        clickOver();
    }
    if (clicked_)
        return false;
    qApp->removeEventFilter(this);
    deleteLater();
    return event->type() == QEvent::MouseButtonRelease && underBar(w);
}
