#pragma once

#include "core/base/Hook.h"

#include <QString>

// The backup front end as the full reorganisation uses it. Set to the program's backup at first
// use; tests put their own in and call ResetDbReorgHooks afterwards.
struct DbReorgHooks {
    // Backs the client's databases up (mode 0: into the backup folder) with the comment proposed.
    VERIMO_HOOK(void(int mode, const QString& comment), BackupDatabases);
    // 0 when the last backup run succeeded.
    VERIMO_HOOK(int(), GetLastBackupStatus);
};

DbReorgHooks& AppDbReorgHooks();
// Back to the program's backup front end.
void ResetDbReorgHooks();
