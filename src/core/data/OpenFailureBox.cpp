#include "core/data/OpenFailureBox.h"

#include "core/base/Common.h"
#include "core/base/Syslog.h"
#include "core/data/CommonDB.h"
#include "platform/db/values/Errors.h"
#include "platform/ui/messages/RefusalOnce.h"

bool IsFileRefusal(const std::exception& error)
{
    const auto* db = dynamic_cast<const EDatabaseError*>(&error);
    return db && (db->code() == DbErrorCode::SessionLost || IsToldOnce(db->code()));
}

void ShowOpenFailure(const std::exception& error, const QString& table)
{
    // The worker reads a refusal of the files without a file's name: it is the same for every one.
    // Told once: the action that opened the table meets the same refusal again.
    if (IsFileRefusal(error)) {
        if (RefusalToTell(static_cast<const EDatabaseError&>(error)))
            ShowErrorBox(ExceptionText(error));
    } else
        ShowErrorBox(QStringLiteral("Beim Öffnen einer Datei ist ein Fehler aufgetreten!\rMessage: ")
            + ExceptionText(error) + QStringLiteral("\r") + table);
    WriteSyslog(table + QStringLiteral(": ERROR OPEN"));
}
