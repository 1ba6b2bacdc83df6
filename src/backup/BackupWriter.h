#pragma once

#include "backup/BackupEvents.h"

#include <QString>

#include <functional>

// Writes a consistent copy of the database files of dbFolder into targetFolder (an empty
// folder). The files it writes are packed in place of the same-named files of dbFolder; a folder
// without a database gets no files. False when the copy failed; an EDatabaseError it throws
// tells why in the worker's words.
using DatabaseSnapshotHook = std::function<bool(const QString& dbFolder, const QString& targetFolder)>;

// Installed by the program at start-up (the table engine's online backup). Without it the files
// are packed as they lie, and a database whose journal still holds data is refused.
void SetDatabaseSnapshotHook(DatabaseSnapshotHook hook);

// "Die Datensicherung wurde nicht erstellt." and the drive's reason: a backup the drive refused.
QString BackupNotWrittenText(const QString& reason);

// Packs every file of sourceFolder that matches mask into a new container at containerPath.
// Engine lock files (".LCK") and the database's own journal files ("-wal", "-shm", "-journal")
// are never packed. The bodies are compressed in parallel; the bytes written do not depend on it.
// True when the container was written completely; otherwise no container is left behind (an
// older file of that name stays as it was). The database snapshot is made in a private work folder
// beside the container; those that killed backups left there are removed first.
bool WriteBackupFile(const QString& mask, const QString& sourceFolder, const QString& containerPath,
    const QString& comment, int dataVersion, const BackupEvents* events = nullptr);
