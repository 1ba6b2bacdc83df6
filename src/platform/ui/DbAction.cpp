/*
 * Shared helpers for database actions started from the user interface: one turns exceptions into
 * an error message and a bool, the other asks before a deletion. Both show their dialogs through
 * the current message backend.
 */
#include "platform/ui/DbAction.h"

#include "platform/db/Errors.h"
#include "platform/ui/MessageBackend.h"

namespace
{

void showError(const QString& text)
{
    MessageRequest request;
    request.kind = MessageKind::Error;
    request.title = QStringLiteral("Fehler");
    request.text = text;
    request.beep = true;
    CurrentMessageBackend().show(request);
}

} // namespace

// EAbort cancels silently: false, but no message. Exceptions outside the three handled types still
// reach the caller.
bool RunDbAction(const std::function<void()>& action)
{
    try {
        action();
        return true;
    } catch (const EAbort&) {
        return false;
    } catch (const EDatabaseError& e) {
        showError(e.message());
    } catch (const std::exception& e) {
        showError(QString::fromLocal8Bit(e.what()));
    }
    return false;
}

// Any answer but Ok counts as no.
bool AskDeleteRecord()
{
    MessageRequest ask;
    ask.kind = MessageKind::Question;
    ask.title = QStringLiteral("Bestätigung");
    ask.text = QStringLiteral("Datensatz löschen?");
    ask.buttons = MessageButtons::OkCancel;
    ask.defaultAnswer = MessageAnswer::Ok;
    return CurrentMessageBackend().show(ask) == MessageAnswer::Ok;
}
