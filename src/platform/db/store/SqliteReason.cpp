/*
 * Turns SQLite result codes and system errno values into German sentences, all resting on the
 * reason table in SqliteReasonText. FileErrnoReasonText maps most errno values to a SQLite code
 * and borrows that code's words, while DatabaseFileErrorText either leads into the reason with its
 * own words or replaces it. FileRefusalText joins the caller's text to the reason, except for a
 * full drive, which it hands to DatabaseFileErrorText.
 */
#include "platform/db/store/SqliteReason.h"

#include <sqlite3.h>

#include <cerrno>

QString SqliteReasonText(int resultCode)
{
    // The low byte of an extended code is its primary code: SQLITE_IOERR_WRITE, 778, gives 778 &
    // 0xff = 10, which is SQLITE_IOERR, so extended codes need no cases of their own.
    switch (resultCode & 0xff) {
    case SQLITE_CANTOPEN:
        return QStringLiteral("Die Datei ist nicht erreichbar.");
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_AUTH:
        return QStringLiteral("Es fehlt das Recht, die Datei zu ändern.");
    case SQLITE_FULL:
        return QStringLiteral("Auf dem Laufwerk ist kein Platz mehr frei.");
    case SQLITE_IOERR:
        return QStringLiteral("Das Laufwerk meldet einen Lese- oder Schreibfehler.");
    case SQLITE_NOMEM:
        return QStringLiteral("Der Arbeitsspeicher reicht nicht aus.");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("Ein anderer Arbeitsplatz ändert sie gerade.");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("Die Datei ist beschädigt.");
    default:
        // The number shown is the whole code, not the masked one: a violated unique constraint
        // reads 2067, not 19.
        return QStringLiteral("Unerwarteter Fehler Nr. %1.").arg(resultCode);
    }
}

QString FileRefusalText(const QString& what, int resultCode)
{
    if ((resultCode & 0xff) == SQLITE_FULL)
        return DatabaseFileErrorText(resultCode);
    return what + QStringLiteral(": ") + SqliteReasonText(resultCode);
}

QString FileErrnoReasonText(int errnoValue)
{
    switch (errnoValue) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: // beyond what the drive lets a file grow to
        return SqliteReasonText(SQLITE_FULL);
    case EACCES:
    case EPERM:
        return SqliteReasonText(SQLITE_PERM);
    case EROFS: // the drive itself, not the worker's rights
        return QStringLiteral("Das Laufwerk ist schreibgeschützt.");
    case ENOENT:
    case ENOTDIR:
    case ENODEV:
    case ENXIO:
    case ESTALE:
        return SqliteReasonText(SQLITE_CANTOPEN);
    case ENOMEM:
        return SqliteReasonText(SQLITE_NOMEM);
    default:
        return SqliteReasonText(SQLITE_IOERR);
    }
}

QString DatabaseFileErrorText(int extendedCode)
{
    switch (extendedCode & 0xff) {
    case SQLITE_READONLY:
        // Compared unmasked, because the mask turns 1032 into plain SQLITE_READONLY, 8. A caller
        // that passes only the primary code gets the write-protected sentence below.
        if (extendedCode == SQLITE_READONLY_DBMOVED)
            return QStringLiteral("Die Datenbankdatei wurde gelöscht oder ersetzt. Änderungen werden nicht "
                                  "mehr gespeichert.");
        return QStringLiteral("Die Datenbankdatei ist schreibgeschützt.");
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return QStringLiteral("Die Datenbankdatei ist schreibgeschützt.");
    case SQLITE_FULL:
        return QStringLiteral("Die Änderung kann nicht gespeichert werden: ")
            + SqliteReasonText(extendedCode);
    case SQLITE_CANTOPEN:
        // A share gone, a folder removed or one that may not be written.
        return QStringLiteral("Die Datenbankdatei ist nicht erreichbar oder darf nicht geändert werden.");
    default:
        return QStringLiteral("Die Datenbankdatei kann nicht gelesen oder geschrieben werden: ")
            + SqliteReasonText(extendedCode);
    }
}

QString DatabaseGoneText()
{
    return QStringLiteral("Die Datenbank ist nicht mehr vorhanden oder nicht erreichbar.\nÄnderungen werden "
                          "nicht mehr gespeichert.");
}
