#include "backup/BackupEvents.h"

#include "platform/ui/MessageBackend.h"

void ReportBackupError(const BackupEvents* events, const QString& text)
{
    if (events && events->error) {
        events->error(text);
        return;
    }
    MessageRequest request;
    request.kind = MessageKind::Error;
    request.title = QStringLiteral("Fehler");
    request.text = text;
    request.beep = true;
    CurrentMessageBackend().show(request);
}
