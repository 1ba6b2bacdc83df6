#pragma once

#include <QString>

class Field;
class QWidget;

// What a user typed into a control (a field's edit, a grid's cell editor), written into its field.
//
// A value the field cannot hold (a word in a number, a date that does not exist, a number beyond
// the field's range) is refused with the engine's text and the way back to the stored value. It
// is answered once: while the control keeps that text, a further write of it (the next button, a
// click elsewhere, a post) is refused without a box (EAbort), the control holding the text
// selected with the keyboard. A key that changes the control's text ends that silence.
void WriteTypedText(Field& field, const QString& text, QWidget* control);

// Refuses the typed text of the control with the message, answered once as above.
[[noreturn]] void RefuseTypedText(QWidget* control, const QString& text, const QString& message);
