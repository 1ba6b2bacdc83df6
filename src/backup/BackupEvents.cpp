/*
 * Delivers backup errors; a null events pointer counts like an empty callback.
 */
#include "backup/BackupEvents.h"

#include "core/base/Common.h"

void ReportBackupError(const BackupEvents* events, const QString& text)
{
    if (events && events->error) {
        events->error(text);
        return;
    }
    ShowErrorBox(text);
}
