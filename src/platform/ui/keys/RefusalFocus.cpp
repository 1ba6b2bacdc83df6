#include "platform/ui/keys/RefusalFocus.h"

#include "platform/ui/desktop/AppEventFilter.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>

namespace
{

int returning = 0; // refused controls whose keyboard is on its way back
RefusalWatch* watching = nullptr; // the innermost watch

// Drops the click that is being delivered now: its press (to whichever widget of the chain sees
// it first) and the release to the same widget.
class ClickDrop : public QObject
{
public:
    using QObject::QObject;

    void arm()
    {
        armed_ = true;
        // The click is delivered right after the focus change that led to the refusal; a click
        // that never comes must not cost the next one.
        QTimer::singleShot(0, this, [this] { armed_ = false; });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
            if (!armed_ || !watched->isWidgetType())
                return false;
            armed_ = false;
            pressed_ = watched;
            return true;
        }
        if (type == QEvent::MouseButtonRelease && pressed_ && watched == pressed_) {
            pressed_ = nullptr;
            return true;
        }
        return false;
    }

private:
    bool armed_ = false;
    QPointer<QObject> pressed_;
};

ClickDrop* Drop()
{
    return AppEventFilter<ClickDrop>();
}

// A control on a page that is not shown (the user clicked another page's tab): its page comes
// to the front again.
void ShowPageOf(QWidget* control)
{
    for (QWidget* w = control; w && !w->isWindow(); w = w->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget());
        if (!stack || stack->currentWidget() == w)
            continue;
        if (auto* pages = qobject_cast<QTabWidget*>(stack->parentWidget()))
            pages->setCurrentWidget(w);
        else
            stack->setCurrentWidget(w);
    }
}

} // namespace

void ReturnFocusAfterRefusal(QWidget* control, Qt::FocusReason leftBy)
{
    if (watching && !watching->refused_)
        watching->refused_ = control;
    if (leftBy == Qt::MouseFocusReason) {
        if (ClickDrop* drop = Drop())
            drop->arm();
    }
    QPointer<QWidget> back = control;
    ++returning;
    QTimer::singleShot(0, qApp, [back] {
        if (back && !back->hasFocus() && back->window()->isVisible()) {
            ShowPageOf(back);
            if (back->isVisible())
                back->setFocus(Qt::OtherFocusReason);
        }
        --returning;
    });
}

bool IsReturningFocus()
{
    return returning > 0;
}

RefusalWatch::RefusalWatch()
    : outer_(watching)
{
    watching = this;
}

RefusalWatch::~RefusalWatch()
{
    watching = outer_;
}

QWidget* RefusalWatch::refused() const
{
    return refused_;
}
