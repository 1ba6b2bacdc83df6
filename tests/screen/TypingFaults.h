#pragma once

// What is wrong with a shown window for a worker who types into it, on each of its pages: a field
// the keyboard cannot reach by Tab, a Tab that goes back against the reading order (to the left in
// its row, or up without going right to the next column of fields), and a long value typed into a
// field that grows or shrinks the window or moves or resizes any of its controls. What was typed is
// dropped again.
#include <QStringList>

class QWidget;

enum TypingCheck { TypingTabOrder = 1, TypingStandStill = 2, TypingAll = 3 };
QStringList TypingFaults(QWidget& window, int checks = TypingAll);

// True while TypingFaults types into a window: a window the typing opens (a leave handler's) is
// closed unchanged by the sweep.
bool TypingIntoWindow();

// Every window/field typed into so far.
QStringList TypedFields();
