#pragma once

#include <QApplication>
#include <QString>
#include <QTest>
#include <QWidget>

// Types text into a widget as keys, umlauts included.
inline void TypeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 128) {
            QTest::keyClicks(widget, QString(c));
        } else {
            QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, QString(c), {});
            QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, QString(c), {});
        }
    }
}

// The widget with the keyboard focus, as a typing user meets it.
inline QWidget* Focused()
{
    return QApplication::focusWidget();
}

// Text typed where the focus is, one key after the other: the first key may open a cell editor
// that takes the next ones.
inline void TypeFocused(const QString& text)
{
    for (const QChar c : text)
        TypeText(Focused(), QString(c));
}

// One key pressed where the focus is; what it starts runs before the next key.
inline void PressFocused(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    if (QWidget* target = Focused())
        QTest::keyClick(target, Qt::Key(key), modifiers);
    QApplication::processEvents();
}
