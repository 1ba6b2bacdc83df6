#pragma once

#include <QString>

// Writes a consistent copy of the folder's database file into targetFolder, also while the
// program has it open. A folder without a database file gets nothing. A refusal of the drive or
// of another workstation is thrown as the engine's error; false when the copy's mode is refused.
bool SnapshotDatabaseFolder(const QString& dbFolder, const QString& targetFolder);
