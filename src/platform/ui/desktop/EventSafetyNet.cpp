/*
 * Catches standard exceptions at event delivery and shows their texts one box at a time. notify
 * hands ShowEscapedError to ShowCurrentError; a static record shared by nested calls tells whether
 * a box is open and which texts wait.
 */
#include "platform/ui/desktop/EventSafetyNet.h"

#include "platform/ui/source/DbAction.h"

#include <QEvent>
#include <QScopeGuard>
#include <QStringList>

#include <exception>

namespace
{

struct EscapedErrors {
    bool showing = false;
    QStringList waiting;
};

EscapedErrors& escaped()
{
    static EscapedErrors errors;
    return errors;
}

} // namespace

SafetyNetApplication::SafetyNetApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

bool SafetyNetApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception&) {
        // A window whose closing failed stays open with what was typed in it.
        if (event->type() == QEvent::Close)
            event->ignore();
        ShowCurrentError(ShowEscapedError);
    }
    return false;
}

void ShowEscapedError(const QString& text)
{
    EscapedErrors& errors = escaped();
    if (errors.showing) {
        // With A on screen, arrivals B, B, C leave B and C waiting; the outer call shows them in
        // that order.
        if (!errors.waiting.contains(text))
            errors.waiting.append(text);
        return;
    }
    errors.showing = true;
    // Resets the flag even if the box throws; otherwise later errors would only queue.
    const auto done = qScopeGuard([&errors] { errors.showing = false; });
    QString next = text;
    for (;;) {
        ShowDbErrorBox(next);
        if (errors.waiting.isEmpty())
            break;
        next = errors.waiting.takeFirst();
    }
}
