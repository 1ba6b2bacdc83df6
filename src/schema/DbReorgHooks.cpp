/*
 * Binds the backup hooks to the program's backup functions at first use and again on reset.
 */
#include "schema/DbReorgHooks.h"

#include "backup/BackupFrontEnd.h"
#include "backup/Datsich.h"

namespace
{

DbReorgHooks& hooks()
{
    static DbReorgHooks instance;
    return instance;
}

} // namespace

DbReorgHooks& AppDbReorgHooks()
{
    static const bool initialised = [] {
        ResetDbReorgHooks();
        return true;
    }();
    (void)initialised;
    return hooks();
}

void ResetDbReorgHooks()
{
    // Goes through hooks() because AppDbReorgHooks() would re-enter its own static initialiser.
    hooks().BackupDatabases = [](int mode, const QString& comment) { BackupDatabases(mode, comment); };
    hooks().GetLastBackupStatus = [] { return GetLastBackupStatus(); };
}
