#include "platform/ui/window/WindowFrame.h"

#include "platform/ui/desktop/AppEventFilter.h"
#include "platform/ui/keys/ClosedWindowKeys.h"
#include "platform/ui/window/OwnedWindows.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QLayout>
#include <QList>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace
{

// Where the frame of a window not framed yet was asked to stand.
const char* const kWantedPlace = "verimoFramePlace";
// Where the program asked the frame of a window not framed yet to stand, before it was fitted: a
// window that takes its size as it is shown (a message box) is fitted there again.
const char* const kAskedPlace = "verimoAskedPlace";
// Set while the window is shown and the window system has framed it.
const char* const kFramed = "verimoFramed";
// The last frame the window had neither maximised nor minimised, its inside then, and the one
// before it (a maximised window may be resized before it says it is maximised).
const char* const kNormalFrame = "verimoNormalFrame";
const char* const kNormalInside = "verimoNormalInside";
const char* const kNormalBefore = "verimoNormalBefore";
// Where the program put a window whose place is not to be stored.
const char* const kUnstoredAt = "verimoUnstoredAt";

// The frame last seen on a window of each sizing. A window manager leaves the resize handle off a
// window that cannot be resized (a message box), so its frame is lower than a resizable window's:
// taken for the next module window, that one would reach below the screen once framed.
QMargins& assumedFrame(WindowFrame::Sizing sizing = WindowFrame::Sizing::Resizable)
{
    static QMargins resizable;
    static QMargins fixed;
    return sizing == WindowFrame::Sizing::Fixed ? fixed : resizable;
}

WindowFrame::Sizing SizingOf(const QWidget& window)
{
    return window.minimumSize() == window.maximumSize() ? WindowFrame::Sizing::Fixed
                                                        : WindowFrame::Sizing::Resizable;
}

// No frame seen yet on a window of fixed size: the one of a resizable window stands in.
QMargins AssumedFor(const QWidget& window)
{
    const QMargins& own = assumedFrame(SizingOf(window));
    return own.isNull() ? assumedFrame() : own;
}

// Places to take as windows are shown.
QHash<const QWidget*, std::function<void(QWidget&)>>& pendingPlaces()
{
    static QHash<const QWidget*, std::function<void(QWidget&)>> places;
    return places;
}

void TakePendingPlace(QWidget& window)
{
    const auto place = pendingPlaces().take(&window);
    if (place)
        place(window);
}

QPoint TopLeftOf(const QMargins& m)
{
    return {m.left(), m.top()};
}

QRect AvailableArea(const QPoint& at)
{
    const QScreen* screen = QGuiApplication::screenAt(at);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void NoteNormalFrame(QWidget& window)
{
    if (!WindowFrame::isNormal(window) || !WindowFrame::hasFrame(window))
        return;
    const QRect frame = WindowFrame::frame(window);
    const QVariant last = window.property(kNormalFrame);
    if (last.isValid() && last.toRect() == frame)
        return;
    window.setProperty(kNormalBefore, last);
    window.setProperty(kNormalFrame, frame);
    window.setProperty(kNormalInside, window.geometry());
}

// The window system may have resized the window to its maximised size just before telling it is
// maximised: that size was never its normal one.
void LeftNormalState(QWidget& window)
{
    if (WindowFrame::isFramed(window) && window.property(kNormalInside).toRect() == window.geometry()) {
        window.setProperty(kNormalFrame, window.property(kNormalBefore));
        window.setProperty(kNormalInside, QVariant());
    }
}

// The program moved the window: an unstored place follows it.
void NoteProgramPlace(QWidget& window)
{
    if (window.property(kUnstoredAt).isValid())
        window.setProperty(kUnstoredAt, WindowFrame::frameTopLeft(window));
}

void Fit(QWidget& window, const QMargins& frame, const QPoint& frameTopLeft);

// The field or cell windows stand off while a BesideAnchor lives, and its window.
struct Anchor {
    const QWidget* owner = nullptr;
    QRect rect;
};

Anchor& CurrentAnchor()
{
    static Anchor anchor;
    return anchor;
}

// The frame moved off the anchor where it covers it: above it where the area has room, else at
// its right or left; left where it is when the area has no such room.
QRect OffTheAnchor(const QWidget& window, QRect outer, const QRect& area)
{
    const Anchor& a = CurrentAnchor();
    if (!a.owner || a.owner == &window || !outer.intersects(a.rect))
        return outer;
    if (a.rect.top() - area.top() >= outer.height())
        outer.moveBottom(a.rect.top() - 1);
    else if (area.right() - a.rect.right() >= outer.width())
        outer.moveLeft(a.rect.right() + 1);
    else if (a.rect.left() - area.left() >= outer.width())
        outer.moveRight(a.rect.left() - 1);
    return outer;
}

// Shown, not framed yet, and sized anew: fitted at the place asked for, not where its former size
// had to stand.
void RefitAtAskedPlace(QWidget& window)
{
    const QVariant asked = window.property(kAskedPlace);
    if (!asked.isValid() || !window.isVisible() || WindowFrame::isFramed(window))
        return;
    const QMargins frame = WindowFrame::margins(window);
    if (window.geometry().topLeft() - TopLeftOf(frame) != window.property(kWantedPlace).toPoint())
        return; // put elsewhere since
    Fit(window, frame, asked.toPoint());
    window.setProperty(kWantedPlace, window.geometry().topLeft() - TopLeftOf(frame));
}

// Put below a maximised main window's bar: that place is not stored, and the window goes back to
// the place it wanted as it is next shown, unless it was moved meanwhile.
void KeepPlaceBelowMaximisedMain(QWidget& window, QPoint wanted)
{
    const QWidget* main = OwnedWindows::mainWindow();
    if (!main || WindowFrame::isNormal(*main) || window.property(kUnstoredAt).isValid())
        return;
    window.setProperty(kUnstoredAt, wanted);
    WindowFrame::placeWhenShown(window, [wanted](QWidget& shown) {
        if (WindowFrame::isPlaceUnstored(shown))
            WindowFrame::placeFrame(shown, wanted);
    });
}

// What the window's controls need, so that none is squeezed.
QSize LeastSize(const QWidget& window)
{
    QSize least = window.minimumSize();
    if (const QLayout* layout = window.layout())
        least = least.expandedTo(layout->totalMinimumSize());
    return least;
}

// Fits the window, its frame of the given margins wanted at the point.
void Fit(QWidget& window, const QMargins& frame, const QPoint& frameTopLeft)
{
    // A window never sized takes the size of its contents as it is shown, and is fitted then.
    if (!window.isVisible() && !window.testAttribute(Qt::WA_Resized))
        return;
    // The window manager sizes a maximised window; a new geometry would end that state.
    if (window.isMaximized() || window.isFullScreen())
        return;
    const QSize size = window.size();
    const QRect area = AvailableArea(QRect(frameTopLeft, size.grownBy(frame)).center());
    if (area.isEmpty())
        return;
    const QSize needed = LeastSize(window);
    QSize least = needed.boundedTo(area.size().shrunkBy(frame));
    QRect inside = WindowFrame::fitInto(frameTopLeft, size, least, frame, area);
    // Not over the main window's menu and buttons, where there is room below them.
    const QRect below = OwnedWindows::roomBesideMain(window, inside.marginsAdded(frame), area);
    if (below != area && below.height() >= needed.height() + frame.top() + frame.bottom()) {
        least = needed.boundedTo(below.size().shrunkBy(frame));
        inside = WindowFrame::fitInto(frameTopLeft, size, least, frame, below);
        KeepPlaceBelowMaximisedMain(window, frameTopLeft);
    }
    inside = OffTheAnchor(window, inside.marginsAdded(frame), area).marginsRemoved(frame);
    if (least != window.minimumSize())
        window.setMinimumSize(least);
    if (inside != window.geometry())
        window.setGeometry(inside);
    NoteProgramPlace(window);
}

// The watched object as a top-level widget, or null.
QWidget* WindowOf(QObject* watched)
{
    auto* widget = watched->isWidgetType() ? static_cast<QWidget*>(watched) : nullptr;
    return widget && widget->isWindow() ? widget : nullptr;
}

// Fits every window as it is shown and again once the window system has framed it; menus, tool
// tips and drop-down lists place themselves.
class OnScreenKeeper : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show:
            if (watched->isWidgetType())
                shown(*static_cast<QWidget*>(watched));
            break;
        case QEvent::Hide:
            if (QWidget* window = WindowOf(watched)) {
                OwnedWindows::hidden(*window);
                window->setProperty(kFramed, false);
            }
            break;
        case QEvent::Resize:
            if (QWidget* window = WindowOf(watched)) {
                OwnedWindows::resized(*window);
                RefitAtAskedPlace(*window);
                NoteNormalFrame(*window);
            }
            break;
        case QEvent::Move:
            if (QWidget* window = WindowOf(watched))
                NoteNormalFrame(*window);
            break;
        case QEvent::WindowStateChange:
            if (QWidget* window = WindowOf(watched)) {
                if (WindowFrame::isNormal(*window))
                    NoteNormalFrame(*window);
                else if (window->isMaximized() || window->isFullScreen())
                    LeftNormalState(*window);
            }
            break;
        case QEvent::WindowActivate:
            if (QWidget* window = WindowOf(watched))
                OwnedWindows::activated(*window);
            break;
        case QEvent::MouseButtonPress:
            // Once per click: as the window system hands the press to the window.
            if (watched->isWindowType())
                if (QWidget* window = QWidget::find(static_cast<QWindow*>(watched)->winId()))
                    OwnedWindows::clicked(*window->window());
            break;
        case QEvent::Expose:
            if (!awaiting_.isEmpty() && watched->isWindowType())
                exposed(*static_cast<QWindow*>(watched));
            break;
        default:
            break;
        }
        return false;
    }

private:
    void shown(QWidget& widget)
    {
        const Qt::WindowType type = widget.windowType();
        if (!widget.isWindow() || type == Qt::Popup || type == Qt::ToolTip || type == Qt::Desktop)
            return;
        widget.setProperty(kFramed, false);
        TakePendingPlace(widget);
        OwnedWindows::shown(widget);
        WindowFrame::fitOnScreen(widget);
        if (WindowFrame::hasFrame(widget) && !awaiting_.contains(&widget))
            awaiting_.append(&widget);
    }

    void exposed(QWindow& handle)
    {
        if (!handle.isExposed())
            return;
        awaiting_.removeAll(nullptr);
        for (qsizetype i = 0; i < awaiting_.size(); ++i) {
            const QPointer<QWidget> window = awaiting_[i];
            if (window->windowHandle() != &handle)
                continue;
            awaiting_.removeAt(i);
            if (window->isVisible())
                framed(*window, handle.frameMargins());
            return;
        }
    }

    static void framed(QWidget& window, const QMargins& shownFrame)
    {
        // A maximised window's frame lacks its borders.
        if (!shownFrame.isNull() && WindowFrame::isNormal(window))
            assumedFrame(SizingOf(window)) = shownFrame;
        window.setProperty(kFramed, true);
        const QMargins frame = WindowFrame::margins(window);
        const QVariant asked = window.property(kWantedPlace);
        const QPoint wanted
            = asked.isValid() ? asked.toPoint() : window.geometry().topLeft() - TopLeftOf(frame);
        window.setProperty(kWantedPlace, QVariant());
        window.setProperty(kAskedPlace, QVariant());
        if (!window.isMaximized() && !window.isFullScreen())
            Fit(window, frame, wanted);
        NoteNormalFrame(window);
        NoteProgramPlace(window);
        OwnedWindows::framed(window);
    }

    QList<QPointer<QWidget>> awaiting_;
};

} // namespace

QRect WindowFrame::fitInto(
    QPoint frameTopLeft, QSize size, QSize least, const QMargins& frame, const QRect& area)
{
    const QSize room = area.size().shrunkBy(frame);
    const QSize fitted = size.expandedTo(least.boundedTo(room)).boundedTo(room);
    QRect outer(frameTopLeft, fitted.grownBy(frame));
    if (outer.right() > area.right())
        outer.moveRight(area.right());
    if (outer.bottom() > area.bottom())
        outer.moveBottom(area.bottom());
    if (outer.left() < area.left())
        outer.moveLeft(area.left());
    if (outer.top() < area.top())
        outer.moveTop(area.top());
    return outer.marginsRemoved(frame);
}

QMargins WindowFrame::margins(const QWidget& window)
{
    if (!WindowFrame::hasFrame(window))
        return {};
    // The window manager may tell a frame's margins only after the window is shown framed: until
    // then they are taken to be those seen last on a window of its sizing.
    if (WindowFrame::isFramed(window) && !window.windowHandle()->frameMargins().isNull())
        return window.windowHandle()->frameMargins();
    return AssumedFor(window);
}

QPoint WindowFrame::frameTopLeft(const QWidget& window)
{
    const QVariant wanted = window.property(kWantedPlace);
    if (wanted.isValid() && !WindowFrame::isFramed(window))
        return wanted.toPoint();
    return window.geometry().topLeft() - TopLeftOf(margins(window));
}

QRect WindowFrame::frame(const QWidget& window)
{
    return QRect(frameTopLeft(window), window.size().grownBy(margins(window)));
}

bool WindowFrame::isNormal(const QWidget& window)
{
    return !window.isMaximized() && !window.isMinimized() && !window.isFullScreen();
}

QRect WindowFrame::normalFrame(const QWidget& window)
{
    if (WindowFrame::isNormal(window))
        return frame(window);
    const QMargins assumed = AssumedFor(window);
    QRect normal = window.property(kNormalFrame).toRect();
    if (!normal.isValid()) {
        const QRect inside = window.normalGeometry();
        normal = inside.isValid() ? inside.marginsAdded(assumed)
                                  : QRect(frameTopLeft(window), window.size().grownBy(assumed));
    }
    // Never narrower than its controls need.
    normal.setSize(normal.size().expandedTo(window.minimumSize().grownBy(assumed)));
    return normal;
}

QPoint WindowFrame::centredIn(const QRect& area, QSize frameSize)
{
    return area.topLeft()
        + QPoint((area.width() - frameSize.width()) / 2, (area.height() - frameSize.height()) / 2);
}

void WindowFrame::placeFrame(QWidget& window, QPoint frameTopLeft)
{
    pendingPlaces().remove(&window);
    window.setProperty(kUnstoredAt, QVariant());
    const QMargins frame = margins(window);
    if (window.testAttribute(Qt::WA_Resized) || window.isVisible())
        window.setGeometry(QRect(frameTopLeft + TopLeftOf(frame), window.size()));
    else
        window.move(frameTopLeft + TopLeftOf(frame));
    if (WindowFrame::isFramed(window)) {
        window.setProperty(kWantedPlace, QVariant());
        window.setProperty(kAskedPlace, QVariant());
        Fit(window, frame, frameTopLeft);
    } else {
        window.setProperty(kWantedPlace, frameTopLeft);
        window.setProperty(kAskedPlace, frameTopLeft);
    }
    NoteNormalFrame(window);
}

WindowFrame::BesideAnchor::BesideAnchor(const QWidget& owner, const QRect& globalAnchor)
    : anchor_(globalAnchor)
    , formerOwner_(CurrentAnchor().owner)
    , formerAnchor_(CurrentAnchor().rect)
{
    CurrentAnchor() = {&owner, globalAnchor};
}

WindowFrame::BesideAnchor::~BesideAnchor()
{
    CurrentAnchor() = {formerOwner_, formerAnchor_};
}

QPoint WindowFrame::BesideAnchor::below() const
{
    return {anchor_.left(), anchor_.bottom() + 1};
}

void WindowFrame::placeFrameUnstored(QWidget& window, QPoint frameTopLeft)
{
    placeFrame(window, frameTopLeft);
    window.setProperty(kUnstoredAt, WindowFrame::frameTopLeft(window));
}

bool WindowFrame::isPlaceUnstored(const QWidget& window)
{
    const QVariant at = window.property(kUnstoredAt);
    return at.isValid() && at.toPoint() == frameTopLeft(window);
}

void WindowFrame::placeWhenShown(QWidget& window, std::function<void(QWidget&)> place)
{
    if (!pendingPlaces().contains(&window))
        QObject::connect(&window, &QObject::destroyed, [key = &window] { pendingPlaces().remove(key); });
    pendingPlaces().insert(&window, std::move(place));
}

bool WindowFrame::hasFrame(const QWidget& window)
{
    const Qt::WindowType type = window.windowType();
    if (!window.isWindow() || type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen
        || type == Qt::Desktop)
        return false;
    return !window.windowFlags().testFlag(Qt::FramelessWindowHint);
}

bool WindowFrame::isFramed(const QWidget& window)
{
    return window.isVisible() && window.windowHandle() && window.property(kFramed).toBool();
}

void WindowFrame::fitOnScreen(QWidget& window)
{
    if (window.isMaximized() || window.isFullScreen())
        return;
    const QPoint wanted = frameTopLeft(window);
    const QMargins frame = margins(window);
    Fit(window, frame, wanted);
    if (window.property(kWantedPlace).isValid())
        window.setProperty(kWantedPlace, window.geometry().topLeft() - TopLeftOf(frame));
    NoteProgramPlace(window);
    NoteNormalFrame(window);
}

void WindowFrame::keepWindowsOnScreen()
{
    AppEventFilter<OnScreenKeeper>();
    OwnedWindows::followWindowManager();
    ClosedWindowKeys::install();
}

void WindowFrame::setAssumedMargins(const QMargins& margins, Sizing sizing)
{
    assumedFrame(sizing) = margins;
}

QMargins WindowFrame::assumedMargins(Sizing sizing)
{
    return assumedFrame(sizing);
}
