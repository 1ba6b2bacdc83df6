/*
 * Judges a key event by its key code, modifiers and text, in three independent tests that leave
 * the event as it is.
 */
#include "platform/ui/keys/TextKeys.h"

#include <QKeyEvent>
#include <QKeySequence>

bool KeyChangesText(const QKeyEvent* e)
{
    if (e->matches(QKeySequence::Paste) || e->matches(QKeySequence::Cut) || e->matches(QKeySequence::Undo)
        || e->matches(QKeySequence::Redo))
        return true;
    // These need naming because their text is no printable character: Return carries a carriage
    // return, which the test below would turn down.
    switch (e->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;
    default:
        break;
    }
    const QString text = e->text();
    return !text.isEmpty() && text.at(0).isPrint()
        && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

bool IsAltCommandKey(const QKeyEvent* e)
{
    // Ctrl+Alt is AltGr on some keyboards: that types text.
    const Qt::KeyboardModifiers m = e->modifiers();
    if (!(m & Qt::AltModifier) || (m & Qt::ControlModifier))
        return false;
    const int key = e->key();
    // The text test adds printable keys outside both ranges, such as Ä.
    return (key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)
        || (!e->text().isEmpty() && e->text().at(0).isPrint());
}

bool IsPickerKey(const QKeyEvent* event)
{
    // Dropping the keypad flag lets the exact comparison below refuse only real combinations such
    // as Alt+Shift+W.
    const Qt::KeyboardModifiers mods
        = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return mods == Qt::AltModifier && (event->key() == Qt::Key_W || event->key() == Qt::Key_K);
}
