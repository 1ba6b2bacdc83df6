#include "platform/ui/window/BlockedClicks.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#if defined(VERIMO_XCB) && QT_CONFIG(xcb)
#include <QAbstractNativeEventFilter>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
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

// A button event as the window system reports it, from the core protocol or from the input
// extension (XI2), which the toolkit uses where the server has it.
struct ButtonEvent {
    bool press = false;
    xcb_button_t detail = 0;
    xcb_window_t window = 0;
    double x = 0; // in the window
    double y = 0;
    uint16_t state = 0;
};

// The input extension's device events as xcb delivers them: the generic event header, then (after
// the 32 bytes of every event) xcb's full sequence number before the rest of the event.
constexpr uint16_t kXiButtonPress = 4;
constexpr uint16_t kXiButtonRelease = 5;

template <typename T> T At(const void* event, std::size_t offset)
{
    T value;
    std::memcpy(&value, static_cast<const char*>(event) + offset, sizeof(T));
    return value;
}

class BlockedClickFilter : public QAbstractNativeEventFilter
{
public:
    BlockedClickFilter(QWidget* window, BlockedClicks::Handler handler, uint8_t inputExtension)
        : window_(window)
        , handler_(std::move(handler))
        , inputExtension_(inputExtension)
    {
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t" || !window_ || !window_->windowHandle())
            return false;
        ButtonEvent b;
        if (!read(message, b))
            return false;
        const Qt::MouseButton button = ButtonOf(b.detail);
        if (b.window != xcb_window_t(window_->winId()) || button == Qt::NoButton
            || !BlockedByModal(window_->windowHandle()))
            return false;
        const qreal ratio = window_->devicePixelRatioF();
        const QPoint at(qRound(b.x / ratio), qRound(b.y / ratio));
        QWidget* target = window_->childAt(at);
        if (!target)
            target = window_;
        const Qt::MouseButtons held = b.press ? Qt::MouseButtons(button) : Qt::NoButton;
        const QPointF local = target->mapFrom(window_, QPointF(at));
        const QMouseEvent event(b.press ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease, local,
            window_->mapToGlobal(QPointF(at)), button, held, ModifiersOf(b.state));
        handler_(target, event);
        return false;
    }

private:
    bool read(const void* message, ButtonEvent& b) const
    {
        const auto* generic = static_cast<const xcb_generic_event_t*>(message);
        const uint8_t kind = generic->response_type & 0x7f;
        if (kind == XCB_BUTTON_PRESS || kind == XCB_BUTTON_RELEASE) {
            // Press and release events share their layout.
            const auto* e = static_cast<const xcb_button_press_event_t*>(message);
            b = {kind == XCB_BUTTON_PRESS, e->detail, e->event, double(e->event_x), double(e->event_y),
                e->state};
            return true;
        }
        if (kind != XCB_GE_GENERIC || !inputExtension_
            || static_cast<const xcb_ge_generic_event_t*>(message)->extension != inputExtension_)
            return false;
        const uint16_t evtype = At<uint16_t>(message, 8);
        if (evtype != kXiButtonPress && evtype != kXiButtonRelease)
            return false;
        b.press = evtype == kXiButtonPress;
        b.detail = xcb_button_t(At<uint32_t>(message, 16));
        b.window = At<uint32_t>(message, 24);
        b.x = At<int32_t>(message, 44) / 65536.0;
        b.y = At<int32_t>(message, 48) / 65536.0;
        b.state = uint16_t(At<uint32_t>(message, 76)); // the effective modifiers
        return true;
    }

private:
    // Whether a modal window blocks the window: only then the window system layer drops the click.
    static bool BlockedByModal(QWindow* window)
    {
        return QGuiApplication::modalWindow() && QGuiApplication::modalWindow() != window;
    }

    QPointer<QWidget> window_;
    BlockedClicks::Handler handler_;
    uint8_t inputExtension_; // the input extension's opcode, 0 without it
};

uint8_t InputExtensionOpcode(xcb_connection_t* connection)
{
    const char* const name = "XInputExtension";
    const xcb_query_extension_cookie_t cookie
        = xcb_query_extension(connection, uint16_t(std::strlen(name)), name);
    xcb_query_extension_reply_t* reply = xcb_query_extension_reply(connection, cookie, nullptr);
    const uint8_t opcode = reply && reply->present ? reply->major_opcode : 0;
    std::free(reply);
    return opcode;
}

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
    watch_->filter = std::make_unique<BlockedClickFilter>(
        window, std::move(handler), InputExtensionOpcode(x11->connection()));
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
