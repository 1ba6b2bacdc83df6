#pragma once

#include "backup/BackupEvents.h"

#include <QString>

// A container of a client's working data ("CCB") or archive data ("CCA") is only of use with its
// database: before the unpacked folder replaces the client's, its Tables.sqlite must be there,
// open as a database of this program and pass SQLite's integrity check; the working data must
// also name a data version this program knows in Version.Dat. Containers of other kinds are
// taken as they are. False after the reason was reported, naming the container at containerPath.
bool CheckRestoredData(const QString& containerName, const QString& unpackedFolder,
    const QString& containerPath, const BackupEvents* events);
