#include "core/data/OpenFailureBox.h"

#include "core/base/Common.h"
#include "core/base/Syslog.h"
#include "core/data/CommonDB.h"
#include "platform/db/values/Errors.h"

bool IsFileRefusal(const std::exception& error)
{
    const auto* db = dynamic_cast<const EDatabaseError*>(&error);
    if (!db)
        return false;
    switch (db->code()) {
    case DbErrorCode::Io:
    case DbErrorCode::Busy:
    case DbErrorCode::SessionLost:
    case DbErrorCode::Replaced:
        return true;
    default:
        return false;
    }
}

void ShowOpenFailure(const std::exception& error, const QString& table)
{
    // The worker reads a refusal of the files without a file's name: it is the same for every one.
    if (IsFileRefusal(error))
        ShowErrorBox(ExceptionText(error));
    else
        ShowErrorBox(QStringLiteral("Beim Öffnen einer Datei ist ein Fehler aufgetreten!\rMessage: ")
            + ExceptionText(error) + QStringLiteral("\r") + table);
    WriteSyslog(table + QStringLiteral(": ERROR OPEN"));
}
