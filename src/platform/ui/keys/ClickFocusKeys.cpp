#include "platform/ui/keys/ClickFocusKeys.h"

#include "platform/ui/desktop/AppEventFilter.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace
{

class ClickFocusFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            noteClick(widget);
            return false;
        case QEvent::WindowActivate:
            // The clicked window has the keyboard, or the window manager gave it to another one.
            if (clicked_ && widget->isWindow())
                clicked_.clear();
            return false;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return redirect(widget, event);
        default:
            return false;
        }
    }

private:
    void noteClick(QWidget* widget)
    {
        QWidget* window = widget->window();
        QWidget* modal = QApplication::activeModalWidget();
        // Only a window the user can reach now: one a modal window blocks takes no click.
        const bool reachable = !modal || modal == window || modal->isAncestorOf(window);
        if (window == QApplication::activeWindow() || QApplication::activePopupWidget() || !reachable
            || (window->windowFlags() & Qt::WindowDoesNotAcceptFocus)) {
            clicked_.clear();
            return;
        }
        clicked_ = window;
        before_ = QApplication::activeWindow();
    }

    // A key of the window still active while the clicked one waits for the keyboard.
    bool redirect(QWidget* widget, QEvent* event)
    {
        if (!clicked_ || !clicked_->isVisible() || clicked_->isActiveWindow()) {
            clicked_.clear();
            return false;
        }
        // Only the keys of the window that had the keyboard at the click: a menu or a dialog the
        // click opened takes its own.
        if (!before_ || widget->window() != before_ || widget != QApplication::focusWidget()
            || QApplication::activePopupWidget())
            return false;
        QWidget* target = clicked_->focusWidget();
        if (!target || !target->isEnabled())
            return false;
        std::unique_ptr<QEvent> copy(event->clone());
        QApplication::sendEvent(target, copy.get());
        return true;
    }

    QPointer<QWidget> clicked_; // the window a click went to, not yet active
    QPointer<QWidget> before_; // the window active at that click
};

} // namespace

void ClickFocusKeys::install()
{
    AppEventFilter<ClickFocusFilter>();
}
