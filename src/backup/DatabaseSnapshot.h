#pragma once

#include <QString>

// Writes a consistent copy of the folder's database file into targetFolder, also while the
// program has it open. A folder without a database file gets nothing. False on failure.
bool SnapshotDatabaseFolder(const QString& dbFolder, const QString& targetFolder);
