#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>

class QWidget;

// A window's place is the place of its frame, as the window manager draws it around the inside
// (title bar, borders). The window system knows the frame only once it has framed the shown
// window; before that the frame is taken to be as wide as the last frame seen on a window of its
// sizing (the login dialog's or the main window's; a box's for a window of fixed size), and once
// the window is framed it is put where its frame was asked to stand, inside the available screen.
// Without a window manager the frame is nothing.
class WindowFrame
{
public:
    // The inside of a window whose frame should start at frameTopLeft, fitted into area: its
    // size at most what the area leaves inside the frame and at least `least` where there is
    // room, its frame moved inside the area.
    static QRect fitInto(
        QPoint frameTopLeft, QSize size, QSize least, const QMargins& frame, const QRect& area);

    // The frame's margins around the inside: the window system's once the window is framed,
    // else the last ones seen; none for windows without a frame (tool tips, menus, splash).
    static QMargins margins(const QWidget& window);
    // The frame's top left: where it was asked to stand until the window is framed.
    static QPoint frameTopLeft(const QWidget& window);
    // The frame on the screen: its top left and the inside grown by the margins; a maximised
    // window's as it stands now.
    static QRect frame(const QWidget& window);
    // Neither maximised, minimised nor full screen.
    static bool isNormal(const QWidget& window);
    // The frame the window has when it is neither maximised nor minimised: the last one it had
    // shown so, else the place and size it was given before.
    static QRect normalFrame(const QWidget& window);
    // The top left of a frame of the size centred in the area.
    static QPoint centredIn(const QRect& area, QSize frameSize);
    // Puts the window's frame at the point (moved inside the screen once it is shown).
    static void placeFrame(QWidget& window, QPoint frameTopLeft);
    // The same for a place the program derived from a passing state of another window (a
    // maximised main window): it is not stored (FormPlacement) while the window stays there.
    static void placeFrameUnstored(QWidget& window, QPoint frameTopLeft);
    // True while the window stands where placeFrameUnstored put it.
    static bool isPlaceUnstored(const QWidget& window);
    // Runs `place` as the window is next shown, unless its frame is placed otherwise first: for a
    // place beside another window, whose frame is known only once that one is shown.
    static void placeWhenShown(QWidget& window, std::function<void(QWidget&)> place);

    // True for windows the window system draws a frame around.
    static bool hasFrame(const QWidget& window);
    // True while the window is shown and framed by the window system.
    static bool isFramed(const QWidget& window);

    // Makes the window no larger than the available area of its screen (the primary one when it
    // stands on none) and moves its frame inside that area. A maximised window is left to the
    // window system.
    static void fitOnScreen(QWidget& window);
    // From now on every window of the program is fitted when it is shown and again once the
    // window system has framed it, wherever its place and size came from; windows stand over the
    // window they belong to (OwnedWindows).
    static void keepWindowsOnScreen();

    // The margins taken for a window not framed yet, until a framed window of the same sizing
    // shows the real ones: a window of fixed size may get a lower frame than a resizable one.
    enum class Sizing { Resizable, Fixed };
    static void setAssumedMargins(const QMargins& margins, Sizing sizing = Sizing::Resizable);
    static QMargins assumedMargins(Sizing sizing = Sizing::Resizable);

    // While one lives, the windows the program shows stand off a field or cell on the screen (a
    // picker opened for it): asked to stand below it, a window the screen has no room for there
    // stands above it, else beside it, rather than over it. The window of the field is left alone.
    class BesideAnchor
    {
    public:
        BesideAnchor(const QWidget& owner, const QRect& globalAnchor);
        ~BesideAnchor();
        BesideAnchor(const BesideAnchor&) = delete;
        BesideAnchor& operator=(const BesideAnchor&) = delete;
        // Where a window's frame is asked to stand: below the anchor, at its left.
        QPoint below() const;

    private:
        QRect anchor_;
        const QWidget* formerOwner_;
        QRect formerAnchor_;
    };
};
