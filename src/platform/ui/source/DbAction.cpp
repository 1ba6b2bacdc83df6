#include "platform/ui/source/DbAction.h"

#include "platform/db/locks/SessionRegistry.h"
#include "platform/db/values/Errors.h"
#include "platform/ui/messages/LostSessionBox.h"
#include "platform/ui/messages/MessageBackend.h"
#include "platform/ui/messages/RefusalOnce.h"
#include "platform/ui/window/BlockedInput.h"

void ShowDbErrorBox(const QString& text)
{
    if (text == SessionLostText()) {
        TellLostSession(text);
        return;
    }
    ShowErrorRequest(text);
}

void ShowErrorRequest(const QString& text)
{
    MessageRequest request;
    request.kind = MessageKind::Error;
    request.title = QStringLiteral("Fehler");
    request.text = text;
    request.beep = true;
    CurrentMessageBackend().show(request);
}

namespace
{

// Another workstation holds what the input needed: the row, the table, the file.
bool HeldElsewhere(DbErrorCode code)
{
    return code == DbErrorCode::RecordLocked || code == DbErrorCode::TableLocked || code == DbErrorCode::Busy;
}

} // namespace

void ShowCurrentError(const std::function<void(const QString&)>& show)
{
    try {
        throw;
    } catch (const EAbort&) {
    } catch (const EDatabaseError& e) {
        // Nothing can be stored any more: the worker's window names what it held, once.
        if (e.code() == DbErrorCode::SessionLost) {
            TellLostSession(e.message());
            return;
        }
        // The keys typed on behind the refused input go with it, all of them: none lands in part.
        if (HeldElsewhere(e.code()))
            BlockedInput::refused();
        if (RefusalToTell(e))
            show(e.message());
    } catch (const std::exception& e) {
        show(QString::fromLocal8Bit(e.what()));
    }
}

bool RunDbAction(const std::function<void()>& action)
{
    const RefusalAction once;
    try {
        action();
        return true;
    } catch (const std::exception&) {
        ShowCurrentError();
    }
    return false;
}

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
