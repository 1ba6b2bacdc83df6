#pragma once

#include <QList>
#include <Qt>

class QWidget;

// The keys a message box takes as its own: those that answer it (Return, Enter, Space, Escape,
// an Alt letter, a letter of one of its buttons as J of "&Ja") and those that move between its
// buttons. The box drops any other key without a sign: a letter typed at it, however late, is
// meant for the field it came up over.
namespace BoxKeys
{
// The keys of the box's buttons' letters ("&Ja": J).
QList<int> accelerators(const QWidget* box);

// Whether the box takes the key pressed with these modifiers; a capital (Shift and a letter) is
// text, not an answer.
bool taken(int key, Qt::KeyboardModifiers modifiers, const QList<int>& accelerators);
} // namespace BoxKeys
