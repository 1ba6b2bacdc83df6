#pragma once

#include <QString>

class Database;

// Scratch tables: tables of the working database that one run of an import, an export, a list or a
// print fills and drops again. Their names tell the session that made them, so a run killed
// before it dropped its table leaves a table the next start or client activation can recognise.

// A table name that no table of the working database has yet: "Tmppr", this session's number (the
// process id without a session), "_", a counter of three or more digits and the extension. The
// caller creates the table in TuloDB under that name.
QString GetTempTableName(const QString& extension);

// Drops the scratch tables of the database whose run has ended without dropping them: those of a
// session the registry no longer lists, and those of this session's number that this program did
// not name (an earlier program with the same number left them). Returns how many were dropped; a
// table that cannot be dropped is logged and stays for the next time.
int DropOrphanedScratchTables(Database& db);
