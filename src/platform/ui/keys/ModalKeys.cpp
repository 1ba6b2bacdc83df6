#include "platform/ui/keys/ModalKeys.h"

#include "platform/ui/AppEventFilter.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

namespace
{

bool IsWithin(const QWidget* widget, const QWidget* window)
{
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w == window)
            return true;
    return false;
}

// Whether the modal window keeps the user from the window.
bool BlockedBy(const QWidget* window, const QWidget* modal)
{
    if (IsWithin(window, modal))
        return false;
    if (modal->windowModality() != Qt::WindowModal)
        return true;
    return modal->parentWidget() && IsWithin(modal->parentWidget(), window);
}

// Where keys for the modal window go: its control with the keyboard, else the window itself.
QWidget* KeyTarget(QWidget* modal)
{
    QWidget* focus = modal->focusWidget();
    return focus && focus->isEnabled() ? focus : modal;
}

class ModalKeysFilter : public QObject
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
        case QEvent::WindowActivate:
        case QEvent::Hide:
            // Handed on once the window has done what it does on its activation (a picker puts the
            // keyboard into its search field).
            if (!held_.empty() && widget == awaited_)
                QMetaObject::invokeMethod(this, &ModalKeysFilter::handOn, Qt::QueuedConnection);
            return false;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return take(widget, event);
        default:
            return false;
        }
    }

private:
    bool take(QWidget* widget, QEvent* event)
    {
        if (handingOn_)
            return false;
        // Keys reaching the awaited window itself before those held for it are handed on wait too.
        if (!held_.empty() && awaited_ && IsWithin(widget, awaited_)) {
            held_.push_back(std::unique_ptr<QEvent>(event->clone()));
            return true;
        }
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || QApplication::activePopupWidget() || !BlockedBy(widget->window(), modal))
            return false;
        std::unique_ptr<QEvent> copy(event->clone());
        if (held_.empty() && ready(modal)) {
            QApplication::sendEvent(KeyTarget(modal), copy.get());
            return true;
        }
        awaited_ = modal;
        held_.push_back(std::move(copy));
        return true;
    }

    // The window has the keyboard, or never takes it.
    static bool ready(const QWidget* modal)
    {
        return modal->isActiveWindow() || modal->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus);
    }

    void handOn()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && !ready(modal)) {
            // Another window opened meanwhile: the keys wait for that one.
            awaited_ = modal;
            return;
        }
        awaited_ = nullptr;
        std::vector<std::unique_ptr<QEvent>> keys = std::move(held_);
        held_.clear();
        handingOn_ = true;
        for (const std::unique_ptr<QEvent>& key : keys) {
            // Each key where the keyboard is after the one before (Return may have closed a picker).
            QWidget* now = QApplication::activeModalWidget();
            QWidget* target = now ? KeyTarget(now) : QApplication::focusWidget();
            if (target)
                QApplication::sendEvent(target, key.get());
        }
        handingOn_ = false;
    }

    std::vector<std::unique_ptr<QEvent>> held_;
    QPointer<QWidget> awaited_; // the modal window the held keys wait for
    bool handingOn_ = false;
};

} // namespace

void ModalKeys::install()
{
    AppEventFilter<ModalKeysFilter>();
}
