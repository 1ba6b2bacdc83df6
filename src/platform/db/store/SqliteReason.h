#pragma once

#include <QString>

// The one place where SQLite's result codes become what the worker reads: plain German, without
// path, file, table or field name; SQLite's own English message belongs in the log only.

// Why a file refused (the end of a sentence naming the file), e.g. for the lock store.
QString SqliteReasonText(int resultCode);

// The sentence for another file of the program refusing, `what` naming it and its use ("Die
// Sitzungsliste … kann nicht bearbeitet werden"). A full drive is told as for the database file:
// the worker makes room whichever file met it.
QString FileRefusalText(const QString& what, int resultCode);
// The same words for a refusal the system gave a plain file (its errno): a full drive, a missing
// right, a folder gone, a read or write fault (also where the system gave no cause, 0).
QString FileErrnoReasonText(int errnoValue);

// The whole sentence for the client's database file refusing a read or write; `extendedCode` is
// SQLite's extended result code (a file deleted under the connection is told apart).
QString DatabaseFileErrorText(int extendedCode);

// The client's database file no longer at its place (its folder renamed or removed, its share
// gone) while the program works on it.
QString DatabaseGoneText();
