#pragma once

class QLabel;
class QLineEdit;
class QWidget;

// True while the keyboard is in a field of the window (a line edit, spin or choice box, a cell's
// editor too): the worker types into it.
bool KeyboardInFieldOf(const QWidget& window);

// The room a line edit gives its text: inside its frame and text margins, less the margin the
// edit keeps on either side of the text.
int FieldTextRoom(const QLineEdit& edit);

// Widens the window until the texts of its fields (line edits outside lists, spin and choice
// boxes) are whole, as far as its screen has room, and keeps it on the screen. Never narrows it.
// Where it can grow no further (its screen is full, it is maximised), the fields with short texts
// give way to the cut ones, numbers and codes staying whole.
void WidenWindowForCutFields(QWidget& window);
// The same whenever the window is shown and, once the program has handled the change, whenever
// the text of one of its fields changes (a record read, a customer picked), but not while the
// keyboard is in one of its fields (KeyboardInFieldOf): the worker types into it.
void WidenWindowForCutFieldsAlways(QWidget& window);

// Shows the text of a one-line label whole, a path say: its shown window grows as far as its
// screen has room, and where that is not enough the label wraps (a path after its separators).
void ShowLabelWhole(QLabel& label);
