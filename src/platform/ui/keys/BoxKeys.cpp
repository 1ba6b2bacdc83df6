/*
 * Collects the shortcut keys of a box's buttons and decides whether a key press belongs to the
 * box: a fixed set of navigation and closing keys, Alt combinations, or a plain key from that
 * list.
 */
#include "platform/ui/keys/BoxKeys.h"

#include <QAbstractButton>
#include <QKeySequence>
#include <QWidget>

QList<int> BoxKeys::accelerators(const QWidget* box)
{
    QList<int> keys;
    if (!box)
        return keys;
    for (const QAbstractButton* button : box->findChildren<QAbstractButton*>()) {
        const QKeySequence letter = button->shortcut();
        // Only the key is kept, without its modifiers: Alt+Y is stored as Y.
        if (!letter.isEmpty())
            keys << int(letter[0].key());
    }
    return keys;
}

bool BoxKeys::taken(int key, Qt::KeyboardModifiers modifiers, const QList<int>& accelerators)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Alt:
        return true;
    default:
        break;
    }
    const Qt::KeyboardModifiers held = modifiers & ~Qt::KeypadModifier;
    // Ctrl+Alt is left out, since AltGr arrives that way on Windows.
    if (held.testFlag(Qt::AltModifier) && !held.testFlag(Qt::ControlModifier))
        return true;
    return held == Qt::NoModifier && accelerators.contains(key);
}
