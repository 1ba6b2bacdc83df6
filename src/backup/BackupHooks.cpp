/*
 * Holds the program's one BackupHooks instance, created on first use.
 */
#include "backup/BackupHooks.h"

BackupHooks& AppBackupHooks()
{
    static BackupHooks hooks;
    return hooks;
}
