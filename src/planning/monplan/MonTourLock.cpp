/*
 * Maps a calendar month to a record number and keeps that record locked through the lock manager,
 * one month at a time.
 */
#include "planning/monplan/MonTourLock.h"

#include "core/data/RowValues.h"
#include "platform/db/locks/LockManager.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/Session.h"

namespace
{

// Months are locked as rows of a name no table has.
const QString kMonTourLockName = QStringLiteral("$TglMonat");

} // namespace

MonTourMonthLock::MonTourMonthLock()
    : locks_(LockManager::instance())
{
}

MonTourMonthLock::MonTourMonthLock(LockManager& locks)
    : locks_(locks)
{
}

MonTourMonthLock::~MonTourMonthLock()
{
    try {
        release();
    } catch (const std::exception&) {
        // The session is gone; its locks went with it.
    }
}

void MonTourMonthLock::acquire(int year, int month)
{
    // March 2024 gives 202403, so no two months share a key, and 0 is free to mean that nothing is
    // held.
    const long long key = year * 100LL + month;
    const QString folder = Session::instance().database(kTuloDB)->folder();
    if (key == key_ && folder == folder_)
        return;
    // The new lock comes first: if it throws, the old month is still held.
    locks_.lockRecord(folder, kMonTourLockName, key);
    release();
    folder_ = folder;
    key_ = key;
}

void MonTourMonthLock::release()
{
    if (key_ == 0)
        return;
    const long long key = key_;
    key_ = 0;
    locks_.unlockRecord(folder_, kMonTourLockName, key);
}
