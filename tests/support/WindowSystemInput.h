#pragma once

#include <QPoint>
#include <QString>
#include <Qt>

class QWindow;

// Input as the window system hands it in: addressed to the window that had the keyboard or lay
// under the mouse when it was made, queued behind what is already queued and delivered by the
// event loop, the toolkit deciding then which control gets it. Input queued one after another
// before the program handles the first stands for input made faster than a slow machine takes it.

// A key pressed and released, with the modifier keys held.
void QueueWindowKey(
    QWindow* window, int key, const QString& text = {}, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Text typed key by key (letters and digits).
void QueueWindowText(QWindow* window, const QString& text);
// A click of the left mouse button at a point of the window.
void QueueWindowClick(QWindow* window, const QPoint& at);
// The window manager making the window the active one.
void QueueWindowActivation(QWindow* window);
// The window manager closing the window: its close box, Alt+F4.
void QueueWindowClose(QWindow* window);
// Input the window system handed in that the program has not taken yet.
bool WindowSystemInputQueued();
