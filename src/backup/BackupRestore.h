#pragma once

#include "backup/BackupContainer.h"
#include "backup/BackupEvents.h"

#include <QFile>
#include <QString>

// Restores the container backupFolder/containerName into targetFolder. The container must pass
// CheckBackupDirectory. Every file is first inflated into a fresh folder beside the target and
// checked (its length and the zlib stream's own check), and the database of a working-data or
// archive container is checked as a whole (CheckRestoredData); only then does that folder, with
// the target's group and mode, replace the target, by the journaled folder swap (the target's subfolders are
// kept), so that an interruption leaves the old or the new folder. On any failure the target stays untouched
// and the error names the file concerned. True when every file was restored.
bool RestoreBackupContainer(const QString& backupFolder, const QString& containerName,
    const QString& targetFolder, const BackupEvents* events = nullptr);

// Inflates the files of directory from container (its position after the directory) into
// folder, in directory order, each with its stored last-write time. A file the drive refuses is
// told by its cause, without a path. True when all files were restored; false after the first
// failure.
bool RestoreBackupFile(QFile& container, const TheaderArray& directory, const QString& folder,
    const BackupEvents* events = nullptr);
