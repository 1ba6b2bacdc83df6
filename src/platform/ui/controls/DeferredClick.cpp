#include "platform/ui/controls/DeferredClick.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>

DeferredClick::DeferredClick(QObject* parent)
    : QObject(parent)
    , timer_(new QTimer(this))
{
    setObjectName(QStringLiteral("DeferredClick"));
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, [this] {
        // Taken out first: the command may open a modal window in which further clicks come.
        const std::function<void()> command = std::move(command_);
        command_ = nullptr;
        if (command)
            command();
    });
}

bool DeferredClick::feed(QEvent* event, std::function<void()> click, const std::function<void()>& doubleClick)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease
        && type != QEvent::MouseButtonDblClick)
        return false;
    if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
        return false;
    if (type == QEvent::MouseButtonPress) {
        // A release that went to a window opened by the double click never came here.
        inDoubleClick_ = false;
    } else if (type == QEvent::MouseButtonDblClick) {
        timer_->stop();
        command_ = nullptr;
        inDoubleClick_ = true;
        doubleClick();
    } else if (inDoubleClick_) {
        inDoubleClick_ = false;
    } else {
        command_ = std::move(click);
        timer_->start(QApplication::doubleClickInterval());
    }
    return true;
}

bool DeferredClick::isWaiting() const
{
    return timer_->isActive();
}
