#pragma once

#include "core/Hook.h"

#include <QString>

// The backup front end as the full reorganisation uses it; the program assigns these at start-up.
struct DbReorgHooks {
    // Backs the client's databases up (mode 0: into the backup folder) with the comment proposed.
    VERIMO_HOOK(void(int mode, const QString& comment), BackupDatabases);
    // 0 when the last backup run succeeded.
    VERIMO_HOOK(int(), GetLastBackupStatus);
};

DbReorgHooks& AppDbReorgHooks();
