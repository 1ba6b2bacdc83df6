/*
 * Tests the standard key sequences first, then single editing keys, and last whether the key
 * yields a printable character.
 */
#include "platform/ui/TextKeys.h"

#include <QKeyEvent>
#include <QKeySequence>

bool KeyChangesText(const QKeyEvent* e)
{
    if (e->matches(QKeySequence::Paste) || e->matches(QKeySequence::Cut) || e->matches(QKeySequence::Undo)
        || e->matches(QKeySequence::Redo))
        return true;
    switch (e->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;
    default:
        break;
    }
    // Shift is not tested, so capitals count as typing; a key that yields no text does not.
    const QString text = e->text();
    return !text.isEmpty() && text.at(0).isPrint()
        && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}
