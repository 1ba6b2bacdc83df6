/*
 * Puts key, mouse, activation and close events into Qt's window-system queue. Asynchronous
 * delivery makes each call return before the event is handled, so a test can queue several and
 * then let the event loop run.
 */
#include "support/WindowSystemInput.h"

#include <QEvent>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

void QueueWindowKey(QWindow* window, int key, const QString& text, Qt::KeyboardModifiers modifiers)
{
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
            window, type, key, modifiers, text);
}

void QueueWindowText(QWindow* window, const QString& text)
{
    // '7' becomes Key_0 + 7 and 'c' Key_A + 2; upper case shows only in the text, as no Shift is
    // passed.
    for (const QChar c : text)
        QueueWindowKey(window,
            c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_A + (c.toUpper().unicode() - 'A'), QString(c));
}

void QueueWindowClick(QWindow* window, const QPoint& at)
{
    const QPoint global = window->mapToGlobal(at);
    // The first button argument is what is still held after the event: left on the press, none on
    // the release.
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(window, at,
            global, type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::LeftButton, type);
}

void QueueWindowActivation(QWindow* window)
{
    QWindowSystemInterface::handleWindowActivated<QWindowSystemInterface::AsynchronousDelivery>(
        window, Qt::ActiveWindowFocusReason);
}

void QueueWindowClose(QWindow* window)
{
    QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::AsynchronousDelivery>(window);
}

bool WindowSystemInputQueued()
{
    return QWindowSystemInterface::windowSystemEventsQueued() > 0;
}
