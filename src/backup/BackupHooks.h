#pragma once

#include "core/base/Hook.h"

// What the backup window needs of the data module; the program assigns these at start-up.
// Switching the refresh off and on goes through AppHooks().dataModule.
struct BackupHooks {
    // The data module's background refresh switch as it is now.
    VERIMO_HOOK(bool(), GetAutoRefresh);
    // Closes every open table of the working database and remembers them in their order.
    VERIMO_HOOK(void(), CloseWorkTables);
    // Opens the remembered tables again in the same order; one that fails stays closed.
    VERIMO_HOOK(void(), ReopenWorkTables);
};

BackupHooks& AppBackupHooks();
