#pragma once

#include <QString>

// Creates the archive table of working-time records in the archive database (alias or folder)
// when it does not exist yet, with the same definition as the working table. Returns true when
// it created the table. Engine errors reach the caller.
bool EnsureArchiveZeiterf(const QString& archiveDatabaseName);
