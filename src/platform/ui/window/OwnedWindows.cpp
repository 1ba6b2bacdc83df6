#include "platform/ui/window/OwnedWindows.h"

#include "platform/ui/window/WindowFrame.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHash>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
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

// Where a dialog's frame was centred until it is framed.
const char* const kCentredAt = "verimoCentredAt";
// Where the dialog's frame stood once framed; a different place at hiding was the user's move.
const char* const kPlacedAt = "verimoPlacedAt";

QPointer<QWidget>& mainSlot()
{
    static QPointer<QWidget> main;
    return main;
}

// The window each dialog is centred on until it is framed; the owner may be gone by then.
QHash<const QWidget*, QPointer<QWidget>>& centreOn()
{
    static QHash<const QWidget*, QPointer<QWidget>> owners;
    return owners;
}

void CentreOn(QWidget& dialog, QWidget* owner)
{
    const char* const watched = "verimoCentreWatched";
    if (!dialog.property(watched).toBool()) {
        dialog.setProperty(watched, true);
        QObject::connect(&dialog, &QObject::destroyed, [key = &dialog] { centreOn().remove(key); });
    }
    centreOn().insert(&dialog, owner);
}

// Windows as they were activated, the last one last.
QList<QPointer<QWidget>>& activations()
{
    static QList<QPointer<QWidget>> windows;
    return windows;
}

// Places of dialogs the user moved, by the dialog's name.
QHash<QString, QPoint>& movedDialogs()
{
    static QHash<QString, QPoint> places;
    return places;
}

bool IsDialog(const QWidget& window)
{
    const Qt::WindowType type = window.windowType();
    return (type == Qt::Dialog || type == Qt::Sheet) && WindowFrame::hasFrame(window);
}

// Message boxes always open over the window that raised them.
bool KeepsMovedPlace(const QWidget& dialog)
{
    return IsDialog(dialog) && !qobject_cast<const QMessageBox*>(&dialog);
}

QString DialogKey(const QWidget& dialog)
{
    const QString name = dialog.objectName();
    return name.isEmpty() ? QString::fromLatin1(dialog.metaObject()->className()) : name;
}

// A menu, a tool tip or the desktop: no window of its own to own or to remember.
bool IsPassing(const QWidget& window)
{
    const Qt::WindowType type = window.windowType();
    return type == Qt::Popup || type == Qt::ToolTip || type == Qt::Desktop;
}

bool CanOwn(const QWidget* window, const QWidget& dialog)
{
    return window && window != &dialog && window->isVisible() && !IsPassing(*window);
}

// A box raised while a tool window (a progress panel) is active belongs to the tool's window: it
// opens centred there and leaves the panel's counts readable.
QWidget* OwnerSide(QWidget* window)
{
    while (window && window->windowType() == Qt::Tool && window->parentWidget())
        window = window->parentWidget()->window();
    return window;
}

// Raises the shown tool windows and modeless dialogs that stand over the window, directly or
// over one of its own windows. A window manager keeps a modal window (a module window run
// modally) above the modeless ones of its family whatever their stacking, so they are put back.
void RaiseOwned(const QWidget& window)
{
    const QWindow* handle = window.windowHandle();
    if (!handle)
        return;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = w->windowType();
        if (w == &window || !w->isVisible() || w->windowModality() != Qt::NonModal
            || (type != Qt::Tool && type != Qt::Dialog) || !WindowFrame::hasFrame(*w) || !w->windowHandle())
            continue;
        for (const QWindow* up = w->windowHandle()->transientParent(); up; up = up->transientParent())
            if (up == handle) {
                w->raise();
                break;
            }
    }
}

// The window is the other one or one of its own (a parent's window, and so on).
bool BelongsTo(const QWidget& window, const QWidget& other)
{
    for (const QWidget* w = &window; w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr)
        if (w == &other)
            return true;
    return false;
}

// The flags of a dialog-like window that keeps the title bar and buttons of the plain window.
Qt::WindowFlags ToolWindowFlags(Qt::WindowFlags flags)
{
    flags = (flags & ~Qt::WindowType_Mask) | Qt::Dialog;
    if (!flags.testFlag(Qt::CustomizeWindowHint))
        flags |= Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
            | Qt::WindowCloseButtonHint;
    return flags;
}

// A module window is kept above the main window by the window system: transient windows stand
// over the window they are transient for, and the system honours that only for dialog types.
void StackOverMain(QWidget& window)
{
    QWidget* main = mainSlot();
    QWindow* handle = window.windowHandle();
    if (!main || &window == main || !handle || !main->windowHandle() || !WindowFrame::hasFrame(window))
        return;
    if (!handle->transientParent())
        handle->setTransientParent(main->windowHandle());
    const Qt::WindowFlags flags = ToolWindowFlags(window.windowFlags());
    if (handle->flags() != flags)
        handle->setFlags(flags);
}

// A tool window (a progress panel) shown over the window; null when none is shown.
QWindow* ShownToolOf(const QWidget& owner)
{
    QWindow* tool = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowType() == Qt::Tool && w->isVisible() && w->windowHandle()
            && w->windowHandle()->transientParent() == owner.windowHandle())
            tool = w->windowHandle();
    return tool;
}

void StackOverOwner(QWidget& dialog)
{
    QWindow* handle = dialog.windowHandle();
    QWidget* owner = OwnedWindows::ownerOf(dialog);
    if (!handle || !owner || !owner->windowHandle())
        return;
    // A window manager raises a modal window's family from the window it is transient for, and
    // stacks a modal module window over its modeless ones: a modal box transient for the module
    // window would put the window over its progress panel. Transient for the panel, the box keeps
    // the panel between the window and itself; it is still placed over the window.
    QWindow* tool = dialog.windowModality() != Qt::NonModal ? ShownToolOf(*owner) : nullptr;
    if (tool && (!handle->transientParent() || handle->transientParent() == owner->windowHandle()))
        handle->setTransientParent(tool);
    else if (!handle->transientParent())
        handle->setTransientParent(owner->windowHandle());
}

// A tool window (a progress panel) stands over its window as a dialog does: the window system
// keeps a tool window transient for it above it only when it is of a dialog type.
void StackToolOverOwner(QWidget& tool)
{
    QWindow* handle = tool.windowHandle();
    if (!handle || !WindowFrame::hasFrame(tool))
        return;
    StackOverOwner(tool);
    const Qt::WindowFlags flags = (handle->flags() & ~Qt::WindowType_Mask) | Qt::Dialog;
    if (handle->flags() != flags)
        handle->setFlags(flags);
}

QPoint CentredOnScreen(const QWidget& window)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return WindowFrame::frameTopLeft(window);
    return WindowFrame::centredIn(screen->availableGeometry(), WindowFrame::frame(window).size());
}

void PlaceDialog(QWidget& dialog)
{
    if (dialog.testAttribute(Qt::WA_Moved))
        return;
    if (KeepsMovedPlace(dialog)) {
        const auto moved = movedDialogs().constFind(DialogKey(dialog));
        if (moved != movedDialogs().cend()) {
            WindowFrame::placeFrame(dialog, *moved);
            return;
        }
    }
    QWidget* owner = OwnedWindows::ownerOf(dialog);
    const QPoint at = owner ? OwnedWindows::centredOver(dialog, *owner) : CentredOnScreen(dialog);
    CentreOn(dialog, owner);
    dialog.setProperty(kCentredAt, at);
    WindowFrame::placeFrame(dialog, at);
}

#if defined(VERIMO_XCB) && QT_CONFIG(xcb)

xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    const xcb_intern_atom_cookie_t cookie
        = xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// The window manager hands the keyboard to a window (WM_TAKE_FOCUS) also where the window system
// tells the program of no change: a click on the main window's title bar goes to the modal
// module window over it, which the window manager has just raised over its own tool windows (it
// stacks the modal ones of a family over the others). Its tool windows are raised again.
class FocusOffers : public QAbstractNativeEventFilter
{
public:
    FocusOffers(xcb_atom_t protocols, xcb_atom_t takeFocus)
        : protocols_(protocols)
        , takeFocus_(takeFocus)
    {
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return false;
        const auto* offer = static_cast<const xcb_client_message_event_t*>(message);
        if (offer->type != protocols_ || offer->format != 32 || offer->data.data32[0] != takeFocus_)
            return false;
        if (QWidget* window = QWidget::find(offer->window)) {
            // After the window system has taken the message in.
            QMetaObject::invokeMethod(
                window, [window] { OwnedWindows::clicked(*window->window()); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    xcb_atom_t protocols_;
    xcb_atom_t takeFocus_;
};

#endif

} // namespace

void OwnedWindows::followWindowManager()
{
#if defined(VERIMO_XCB) && QT_CONFIG(xcb)
    static FocusOffers* offers = nullptr;
    // A program without a window system (a plain core application) has nothing to follow.
    auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    const auto* x11 = gui ? gui->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // Another platform (offscreen) has no connection.
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (offers || !connection)
        return;
    offers = new FocusOffers(Atom(connection, "WM_PROTOCOLS"), Atom(connection, "WM_TAKE_FOCUS"));
    gui->installNativeEventFilter(offers);
#endif
}

void OwnedWindows::setMainWindow(QWidget* window)
{
    mainSlot() = window;
}

QWidget* OwnedWindows::mainWindow()
{
    return mainSlot();
}

QWidget* OwnedWindows::ownerOf(const QWidget& dialog)
{
    if (const QWidget* parent = dialog.parentWidget())
        return parent->window();
    // While a modal window is up only it and its own windows take input: one of them raised the
    // dialog, the modal one where the window system has not activated it yet.
    QWidget* modal = QApplication::activeModalWidget();
    if (QWidget* active = OwnerSide(QApplication::activeWindow());
        CanOwn(active, dialog) && (!modal || BelongsTo(*active, *modal)))
        return active;
    if (CanOwn(modal, dialog))
        return modal;
    // Between two windows (one closed, the next not active yet): the last active one still shown.
    QList<QPointer<QWidget>>& shown = activations();
    shown.removeAll(nullptr);
    for (qsizetype i = shown.size() - 1; i >= 0; --i)
        if (CanOwn(shown[i], dialog) && !qobject_cast<QMessageBox*>(shown[i].data()))
            return OwnerSide(shown[i]);
    QWidget* main = mainSlot();
    return CanOwn(main, dialog) ? main : nullptr;
}

QRect OwnedWindows::barOf(const QWidget& window)
{
    QRect bar = WindowFrame::frame(window);
    if (window.maximumHeight() < QWIDGETSIZE_MAX) {
        const QMargins frame = WindowFrame::margins(window);
        bar.setHeight(qMin(bar.height(), window.maximumHeight() + frame.top() + frame.bottom()));
    }
    return bar;
}

QRect OwnedWindows::mainBar()
{
    const QWidget* main = mainSlot();
    if (!main || !main->isVisible() || main->isMinimized())
        return {};
    return barOf(*main);
}

QRect OwnedWindows::roomBesideMain(const QWidget& window, const QRect& frame, const QRect& area)
{
    if (&window == mainSlot() || qobject_cast<const QMessageBox*>(&window) || !WindowFrame::hasFrame(window))
        return area;
    const QRect bar = mainBar();
    if (bar.isEmpty() || !frame.intersects(bar) || bar.bottom() < area.top())
        return area;
    QRect below = area;
    below.setTop(bar.bottom() + 1);
    return below;
}

void OwnedWindows::activated(QWidget& window)
{
    if (IsPassing(window))
        return;
    QList<QPointer<QWidget>>& shown = activations();
    shown.removeAll(nullptr);
    shown.removeAll(&window);
    shown.append(&window);
    // The last few are enough to find the one below a closed window.
    while (shown.size() > 16)
        shown.removeFirst();
    RaiseOwned(window);
}

void OwnedWindows::clicked(QWidget& window)
{
    RaiseOwned(window);
}

QPoint OwnedWindows::centredOver(const QWidget& window, const QWidget& owner)
{
    return WindowFrame::centredIn(WindowFrame::frame(owner), WindowFrame::frame(window).size());
}

void OwnedWindows::shown(QWidget& window)
{
    const Qt::WindowType type = window.windowType();
    if (type == Qt::Window) {
        StackOverMain(window);
    } else if (type == Qt::Tool) {
        StackToolOverOwner(window);
    } else if (IsDialog(window)) {
        StackOverOwner(window);
        PlaceDialog(window);
    }
}

void OwnedWindows::resized(QWidget& window)
{
    const auto entry = centreOn().constFind(&window);
    if (entry == centreOn().cend() || WindowFrame::isFramed(window))
        return;
    // Put elsewhere since: that place stays.
    const QMargins frame = WindowFrame::margins(window);
    if (window.geometry().topLeft() - QPoint(frame.left(), frame.top())
        != window.property(kCentredAt).toPoint()) {
        centreOn().remove(&window);
        return;
    }
    // An owner deleted meanwhile leaves the dialog centred on the screen.
    const QWidget* owner = entry->data();
    const QPoint at = owner ? centredOver(window, *owner) : CentredOnScreen(window);
    window.setProperty(kCentredAt, at);
    WindowFrame::placeFrame(window, at);
}

void OwnedWindows::framed(QWidget& window)
{
    centreOn().remove(&window);
    if (KeepsMovedPlace(window))
        window.setProperty(kPlacedAt, WindowFrame::frameTopLeft(window));
}

void OwnedWindows::hidden(QWidget& window)
{
    centreOn().remove(&window);
    const QVariant placedAt = window.property(kPlacedAt);
    window.setProperty(kPlacedAt, QVariant());
    if (!placedAt.isValid() || !KeepsMovedPlace(window))
        return;
    const QPoint now = WindowFrame::frameTopLeft(window);
    if (now != placedAt.toPoint())
        movedDialogs().insert(DialogKey(window), now);
}
