#include "platform/ui/window/MessageBoxScope.h"

#include "platform/ui/desktop/AppEventFilter.h"
#include "platform/ui/keys/RefusalFocus.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QPointer>
#include <QWidget>

namespace
{

// Holds back the activation events of the window below a message box: from the moment the box
// opens until that window is active again (or another window of the program is activated).
class ActivationHold : public QObject
{
public:
    using QObject::QObject;

    void boxOpened(bool box)
    {
        boxes_ += box ? 1 : 0;
        if (depth_++ > 0)
            return;
        QWidget* below = QApplication::activeWindow();
        if (below != window_) {
            window_ = below;
            returned_ = false;
        }
    }

    void boxClosed(bool box)
    {
        boxes_ -= box ? 1 : 0;
        if (--depth_ > 0)
            return;
        // Active already: its return was held back while the box closed.
        if (window_ && window_->isActiveWindow())
            window_ = nullptr;
    }

    bool showing() const { return boxes_ > 0; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::WindowActivate && type != QEvent::WindowDeactivate
            && type != QEvent::ActivationChange)
            return false;
        if (!window_ || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (!widget->isWindow())
            return false;
        if (widget != window_) {
            // The user went to another window of the program: its return is a real activation.
            if (type == QEvent::WindowActivate && depth_ == 0)
                window_ = nullptr;
            return false;
        }
        if (type == QEvent::ActivationChange) {
            // Qt sends it right after the window's activation: the hold ends with it.
            if (returned_)
                window_ = nullptr;
            return true;
        }
        if (type == QEvent::WindowActivate && depth_ == 0)
            returned_ = true;
        // The window's own handlers stay out of it; its controls still repaint in their
        // active or inactive look.
        for (QObject* child : widget->children()) {
            auto* w = qobject_cast<QWidget*>(child);
            if (w && w->isVisible() && !w->isWindow())
                QCoreApplication::sendEvent(w, event);
        }
        widget->update();
        return true;
    }

private:
    QPointer<QWidget> window_;
    int depth_ = 0; // boxes and what lies over the window like one
    int boxes_ = 0;
    bool returned_ = false;
};

ActivationHold* Hold()
{
    return AppEventFilter<ActivationHold>();
}

} // namespace

MessageBoxScope::MessageBoxScope()
{
    if (ActivationHold* hold = Hold())
        hold->boxOpened(true);
}

MessageBoxScope::~MessageBoxScope()
{
    if (ActivationHold* hold = Hold())
        hold->boxClosed(true);
}

WindowBelowKept::WindowBelowKept()
{
    if (ActivationHold* hold = Hold())
        hold->boxOpened(false);
}

WindowBelowKept::~WindowBelowKept()
{
    if (ActivationHold* hold = Hold())
        hold->boxClosed(false);
}

bool MessageBoxScope::isShowing()
{
    const ActivationHold* hold = Hold();
    return hold && hold->showing();
}

bool LeavesControl(const QWidget* control, const QFocusEvent* event)
{
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason
        || MessageBoxScope::isShowing() || IsReturningFocus())
        return false;
    // The focus is handed over before the control hears of it.
    const QWidget* now = QApplication::focusWidget();
    return !now || now->window() == control->window();
}
