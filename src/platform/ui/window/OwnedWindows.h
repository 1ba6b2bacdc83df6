#pragma once

#include <QPoint>

class QWidget;

// Every window of the program stands over the window it belongs to. A module window belongs to
// the main window: the window system keeps it above the main window (a dialog-like window of
// it), so a click on the main window never hides it. A dialog or message box belongs to the
// window that raised it and opens centred on it, unless its place was set; a dialog the user
// moved opens there again while the program runs. The steps are taken by the window keeper of
// WindowFrame as windows are shown, resized, framed and hidden.
class OwnedWindows
{
public:
    // The program's main window; none before it exists.
    static void setMainWindow(QWidget* window);
    static QWidget* mainWindow();

    // The window a dialog belongs to: its parent's window, else the active window, else the main
    // window; null when none is shown.
    static QWidget* ownerOf(const QWidget& dialog);
    // The frame top left that centres the window's frame on the owner's frame.
    static QPoint centredOver(const QWidget& window, const QWidget& owner);

    // Before the window is fitted on the screen as it is shown: its stacking, and a dialog's place.
    static void shown(QWidget& window);
    // A dialog that changes its size before it is framed stays centred.
    static void resized(QWidget& window);
    static void framed(QWidget& window);
    static void hidden(QWidget& window);
};
