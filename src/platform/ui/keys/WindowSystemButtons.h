#pragma once

#include <QtGlobal>

#include <optional>

// The mouse buttons the window system holds down now, asked of it directly. A press the window
// manager has taken first (to raise or activate the window it was made on) counts though the
// program has not had it yet, and so does a release it keeps behind that press: the keys typed
// after the click reach the program before the click itself. None known on another platform.
std::optional<Qt::MouseButtons> WindowSystemButtons();

// The buttons an X11 state mask holds down (a key's state: the buttons down as it was typed).
Qt::MouseButtons ButtonsOfState(quint32 state);
