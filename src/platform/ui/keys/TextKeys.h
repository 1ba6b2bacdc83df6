#pragma once

class QKeyEvent;

// Whether a key press in a text control changes its text (typing, deleting, line breaks,
// clipboard and undo keys); such a key puts the bound table into edit state first.
bool KeyChangesText(const QKeyEvent* event);

// A letter or digit pressed with Alt: a command of the window (Alt+W opens a field's picker, Alt+K
// its calendar), never text. Qt's text controls would type the letter where no shortcut takes it.
bool IsAltCommandKey(const QKeyEvent* event);

// Alt+W (picker) or Alt+K (calendar): the keys of the key tables that the focused control takes
// before a label's mnemonic of the same letter.
bool IsPickerKey(const QKeyEvent* event);
