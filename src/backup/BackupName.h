#pragma once

#include <QString>

// The running number of the next container of the day: one above the highest number among the
// names stem + "*." + extension in folder (0 when there is none). stem is the prefix, the date
// and "v", as in "FB14.12.2026v".
int NextBackupNumber(const QString& folder, const QString& stem, const QString& extension);

// The container name stem + number (three digits at least) + "." + extension.
QString BackupNameOf(const QString& stem, int number, const QString& extension);

// Takes the name of a new container in folder for this program alone: its file is created
// exclusively (empty, until the finished container takes its place), from the number `from` on
// or the next free one above the highest of the day, whichever is higher, so that two
// workstations saving at once never get the same name. Empty with a German reason in error when
// the day's 1000 numbers are used up or no file can be created in folder.
QString ClaimBackupName(
    const QString& folder, const QString& stem, const QString& extension, int from, QString* error);
