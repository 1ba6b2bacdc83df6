#pragma once

class QWidget;

// Esc closes a window as its close button does (its close asks about a pending edit where it
// does): an Esc that the focused control and the controls around it leave alone reaches the
// window and closes it. A control that uses Esc itself (dropping a typed value, cancelling a
// grid's row, leaving a mode) keeps it. Qt's own dialogs keep their own Esc.
class EscapeClose
{
public:
    // From now on for every window of the program.
    static void install();
    // Esc does not close this window (the main window: it would end the program).
    static void keepOpen(QWidget& window);
    static bool closesOnEscape(const QWidget& window);
};
