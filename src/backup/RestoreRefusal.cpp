/*
 * Builds the refusal messages by appending fixed German sentences to the caller's reason; the
 * damage sentence goes in before the shared ending.
 */
#include "backup/RestoreRefusal.h"

QString RestoreRefusedText(const QString& reason)
{
    return reason
        + QStringLiteral("\nDie Datenrestauration wird abgebrochen!\nDer bisherige Datenbestand bleibt "
                         "unverändert.");
}

QString DamagedBackupText(const QString& reason)
{
    return RestoreRefusedText(reason + QStringLiteral("\nDie Sicherungsdatei ist beschädigt."));
}
