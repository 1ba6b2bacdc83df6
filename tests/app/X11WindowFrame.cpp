/*
 * Answers questions about windows and the screen by asking the X server directly. Each function
 * opens its own Connection, reads window manager properties through Cardinals() or geometry
 * through Xlib, and returns an empty or false result when something cannot be read. Nothing is
 * kept between calls, so two answers may describe different moments.
 */
#include "X11WindowFrame.h"

#include "X11ErrorsCaught.h"

#include <QImage>
#include <QList>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace
{

// One connection for one question; a window gone meanwhile leaves the answer empty.
class Connection
{
public:
    explicit Connection(const QByteArray& display)
        : display_(XOpenDisplay(display.constData()))
    {
    }
    ~Connection()
    {
        if (display_)
            XCloseDisplay(display_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ::Display* get() const { return display_; }

private:
    // Declared before display_ so that the error handler is in place before the connection opens
    // and is restored only after the destructor has closed it.
    const X11ErrorsCaught errors_;
    ::Display* display_;
};

// The 32-bit values of a property; empty when the window does not have it.
QList<unsigned long> Cardinals(::Display* display, ::Window window, const char* name, Atom type)
{
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, rest = 0;
    unsigned char* data = nullptr;
    QList<unsigned long> values;
    // The length 1024 counts 32-bit units, so at most 1024 values are read.
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1024, False, type,
            &actualType, &format, &count, &rest, &data)
            == Success
        && data) {
        // Xlib hands format 32 data over as an array of long, even where long has 64 bits, hence
        // the cast to unsigned long. A property of another type yields no values.
        if (actualType == type && format == 32)
            for (unsigned long i = 0; i < count; ++i)
                values << reinterpret_cast<unsigned long*>(data)[i];
        XFree(data);
    }
    return values;
}

} // namespace

bool WindowManagerRunning(const QByteArray& display)
{
    const Connection c(display);
    return c.get()
        && !Cardinals(c.get(), DefaultRootWindow(c.get()), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).isEmpty();
}

QRect FrameOnScreen(const QByteArray& display, unsigned long window)
{
    const Connection c(display);
    if (!c.get())
        return {};
    const QList<unsigned long> extents = Cardinals(c.get(), window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
    XWindowAttributes attributes{};
    int x = 0, y = 0;
    ::Window child = 0;
    // Without a window manager that sets the four extents there is no frame to report, and a
    // window that is unmapped, or has an unmapped ancestor, has no place on the screen.
    if (extents.size() != 4 || !XGetWindowAttributes(c.get(), window, &attributes)
        || attributes.map_state != IsViewable
        || !XTranslateCoordinates(c.get(), window, DefaultRootWindow(c.get()), 0, 0, &x, &y, &child))
        return {};
    // left, right, top, bottom
    const int left = int(extents[0]), right = int(extents[1]), top = int(extents[2]),
              bottom = int(extents[3]);
    // x and y are the corner of the inside, so the frame grows outwards from it: an 800x600 inside
    // at (105, 130) with extents 5, 5, 30, 5 gives (100, 100) and 810x635.
    return QRect(x - left, y - top, attributes.width + left + right, attributes.height + top + bottom);
}

QRect InsideOnScreen(const QByteArray& display, unsigned long window)
{
    const Connection c(display);
    XWindowAttributes attributes{};
    int x = 0, y = 0;
    ::Window child = 0;
    // Needs no frame extents, so this also works when no window manager runs.
    if (!c.get() || !XGetWindowAttributes(c.get(), window, &attributes) || attributes.map_state != IsViewable
        || !XTranslateCoordinates(c.get(), window, DefaultRootWindow(c.get()), 0, 0, &x, &y, &child))
        return {};
    return QRect(x, y, attributes.width, attributes.height);
}

QList<unsigned long> StackingOrder(const QByteArray& display)
{
    const Connection c(display);
    if (!c.get())
        return {};
    // The window manager keeps this list from the bottom window to the top one.
    return Cardinals(c.get(), DefaultRootWindow(c.get()), "_NET_CLIENT_LIST_STACKING", XA_WINDOW);
}

QList<unsigned long> DesktopWindows(const QByteArray& display)
{
    const Connection c(display);
    if (!c.get())
        return {};
    const Atom desktop = XInternAtom(c.get(), "_NET_WM_WINDOW_TYPE_DESKTOP", False);
    QList<unsigned long> found;
    for (unsigned long window :
        Cardinals(c.get(), DefaultRootWindow(c.get()), "_NET_CLIENT_LIST_STACKING", XA_WINDOW)) {
        // A window that has gone since the list was read, or that names no type, gives an empty
        // list here and is passed over.
        if (Cardinals(c.get(), window, "_NET_WM_WINDOW_TYPE", XA_ATOM).contains(desktop))
            found << window;
    }
    return found;
}

bool MaximisedOnScreen(const QByteArray& display, unsigned long window)
{
    const Connection c(display);
    if (!c.get())
        return false;
    const QList<unsigned long> state = Cardinals(c.get(), window, "_NET_WM_STATE", XA_ATOM);
    // Both directions are required; a window stretched only in height or only in width does not
    // count.
    return state.contains(XInternAtom(c.get(), "_NET_WM_STATE_MAXIMIZED_VERT", False))
        && state.contains(XInternAtom(c.get(), "_NET_WM_STATE_MAXIMIZED_HORZ", False));
}

QImage ScreenImage(const QByteArray& display)
{
    const Connection c(display);
    XWindowAttributes attributes{};
    if (!c.get() || !XGetWindowAttributes(c.get(), DefaultRootWindow(c.get()), &attributes))
        return {};
    XImage* image = XGetImage(c.get(), DefaultRootWindow(c.get()), 0, 0, unsigned(attributes.width),
        unsigned(attributes.height), AllPlanes, ZPixmap);
    if (!image)
        return {};
    QImage shot(attributes.width, attributes.height, QImage::Format_RGB32);
    // Going through XGetPixel leaves row padding and byte order to Xlib. The value is used as
    // 0xRRGGBB and made opaque: 0x336699 becomes 0xff336699.
    for (int y = 0; y < attributes.height; ++y)
        for (int x = 0; x < attributes.width; ++x)
            shot.setPixel(x, y, uint(XGetPixel(image, x, y)) | 0xff000000u);
    // Frees the pixel data along with the structure; shot holds its own copy.
    XDestroyImage(image);
    return shot;
}
