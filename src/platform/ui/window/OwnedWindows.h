#pragma once

#include <QPoint>
#include <QRect>

class QWidget;

// Every window of the program stands over the window it belongs to. A module window belongs to
// the main window: the window system keeps it above the main window (a dialog-like window of
// it), so a click on the main window never hides it. A dialog or message box belongs to the
// window that raised it and opens centred on it, unless its place was set; a dialog the user
// moved opens there again while the program runs. A tool window (a progress panel) stands over
// its window as a dialog does. The steps are taken by the window keeper of WindowFrame as windows
// are shown, resized, framed and hidden.
class OwnedWindows
{
public:
    // Follows the window manager where it stacks windows without the window system telling the
    // program (X11): tool windows are raised again over the window it hands the keyboard to.
    static void followWindowManager();

    // The program's main window; none before it exists.
    static void setMainWindow(QWidget* window);
    static QWidget* mainWindow();

    // The window a dialog belongs to: its parent's window, else the modal window shown last, else
    // the active window, else the window activated last that is still shown, else the main
    // window; null when none is shown. A box raised right after a modal run or as a window opens,
    // before the window system has told which window is active, so finds the window that raised it.
    // In place of a tool window (a progress panel) it takes the window the tool belongs to.
    static QWidget* ownerOf(const QWidget& dialog);
    // The frame top left that centres the window's frame on the owner's frame.
    static QPoint centredOver(const QWidget& window, const QWidget& owner);

    // The window's frame as far down as its controls reach: a maximised window of limited height
    // (the main window's bar) is no taller than that.
    static QRect barOf(const QWidget& window);
    // The main window's bar while it is shown; empty else.
    static QRect mainBar();
    // The part of the area where the window may stand: below the main window's bar when its frame
    // would cover that bar, else the whole area. The main window itself and message boxes (which
    // open over the window that raised them) may cover it.
    static QRect roomBesideMain(const QWidget& window, const QRect& frame, const QRect& area);

    // A window of the program became the active one: the tool windows and modeless dialogs that
    // belong to it are raised over it again, as after a click into it (the window system raised it).
    static void activated(QWidget& window);
    static void clicked(QWidget& window);
    // Before the window is fitted on the screen as it is shown: its stacking, and a dialog's place.
    static void shown(QWidget& window);
    // A dialog that changes its size before it is framed stays centred.
    static void resized(QWidget& window);
    static void framed(QWidget& window);
    static void hidden(QWidget& window);
};
