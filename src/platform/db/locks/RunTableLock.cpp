/*
 * Holds a write lock on one table for the lifetime of the object, if it can be had. When another
 * session is in the way, construction still succeeds with held_ false, and the destructor then
 * unlocks nothing.
 */
#include "platform/db/locks/RunTableLock.h"

#include "platform/db/locks/LockManager.h"
#include "platform/db/locks/SessionRegistry.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/EngineLog.h"
#include "platform/db/store/Session.h"
#include "platform/db/values/Errors.h"

RunTableLock::RunTableLock(const QString& databaseName, const QString& table)
    : table_(table)
{
    if (!SessionRegistry::instance().isStarted())
        return; // a single user locks nothing
    folder_ = Session::instance().database(databaseName)->folder();
    try {
        LockManager::instance().lockTable(folder_, table_, false);
        held_ = true;
    } catch (const EDatabaseError& e) {
        // Other errors leave the constructor; the destructor does not run then, and no lock was
        // taken that it would have to end.
        if (e.code() != DbErrorCode::TableLocked)
            throw;
    }
}

RunTableLock::~RunTableLock()
{
    if (!held_)
        return;
    try {
        LockManager::instance().unlockTable(folder_, table_, false);
    } catch (const EDatabaseError& e) {
        WriteEngineLog(e.message()); // the lock ends with the session at the latest
    }
}
