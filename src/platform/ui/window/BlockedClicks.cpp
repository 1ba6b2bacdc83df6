#include "platform/ui/window/BlockedClicks.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#if defined(VERIMO_XCB) && QT_CONFIG(xcb)
#include <QAbstractNativeEventFilter>

#include <xcb/xcb.h>
#endif

namespace
{

#if defined(VERIMO_XCB) && QT_CONFIG(xcb)

Qt::MouseButton ButtonOf(xcb_button_t detail)
{
    switch (detail) {
    case 1:
        return Qt::LeftButton;
    case 2:
        return Qt::MiddleButton;
    case 3:
        return Qt::RightButton;
    default:
        return Qt::NoButton;
    }
}

Qt::KeyboardModifiers ModifiersOf(uint16_t state)
{
    Qt::KeyboardModifiers m;
    if (state & XCB_MOD_MASK_SHIFT)
        m |= Qt::ShiftModifier;
    if (state & XCB_MOD_MASK_CONTROL)
        m |= Qt::ControlModifier;
    if (state & XCB_MOD_MASK_1)
        m |= Qt::AltModifier;
    return m;
}

class BlockedClickFilter : public QAbstractNativeEventFilter
{
public:
    BlockedClickFilter(QWidget* window, BlockedClicks::Handler handler)
        : window_(window)
        , handler_(std::move(handler))
    {
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t" || !window_ || !window_->windowHandle())
            return false;
        const auto* generic = static_cast<const xcb_generic_event_t*>(message);
        const uint8_t kind = generic->response_type & 0x7f;
        if (kind != XCB_BUTTON_PRESS && kind != XCB_BUTTON_RELEASE)
            return false;
        // Press and release events share their layout.
        const auto* e = static_cast<const xcb_button_press_event_t*>(message);
        const Qt::MouseButton button = ButtonOf(e->detail);
        if (e->event != xcb_window_t(window_->winId()) || button == Qt::NoButton
            || !BlockedByModal(window_->windowHandle()))
            return false;
        const qreal ratio = window_->devicePixelRatioF();
        const QPoint at(qRound(e->event_x / ratio), qRound(e->event_y / ratio));
        QWidget* target = window_->childAt(at);
        if (!target)
            target = window_;
        const bool press = kind == XCB_BUTTON_PRESS;
        const Qt::MouseButtons held = press ? Qt::MouseButtons(button) : Qt::NoButton;
        const QPointF local = target->mapFrom(window_, QPointF(at));
        const QMouseEvent event(press ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease, local,
            QPointF(e->root_x / ratio, e->root_y / ratio), button, held, ModifiersOf(e->state));
        handler_(target, event);
        return false;
    }

private:
    // Whether a modal window blocks the window: only then the window system layer drops the click.
    static bool BlockedByModal(QWindow* window)
    {
        return QGuiApplication::modalWindow() && QGuiApplication::modalWindow() != window;
    }

    QPointer<QWidget> window_;
    BlockedClicks::Handler handler_;
};

#endif

} // namespace

struct BlockedClicks::Watch {
#if defined(VERIMO_XCB) && QT_CONFIG(xcb)
    std::unique_ptr<BlockedClickFilter> filter;
#endif
};

BlockedClicks::BlockedClicks(QWidget* window, Handler handler)
    : watch_(std::make_unique<Watch>())
{
#if defined(VERIMO_XCB) && QT_CONFIG(xcb)
    auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    const auto* x11 = gui ? gui->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!window || !x11 || !x11->connection())
        return;
    watch_->filter = std::make_unique<BlockedClickFilter>(window, std::move(handler));
    gui->installNativeEventFilter(watch_->filter.get());
#else
    Q_UNUSED(window);
    Q_UNUSED(handler);
#endif
}

BlockedClicks::~BlockedClicks()
{
#if defined(VERIMO_XCB) && QT_CONFIG(xcb)
    if (watch_->filter)
        qGuiApp->removeNativeEventFilter(watch_->filter.get());
#endif
}
