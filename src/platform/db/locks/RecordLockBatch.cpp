/*
 * Tracks the row ids one run has locked and hands changes to LockManager in batches. Each locking
 * call first drops duplicates and rows already held, because the manager counts batch locks and
 * expects each row once; only rows not refused then enter held_. What is left there is released by
 * the destructor.
 */
#include "platform/db/locks/RecordLockBatch.h"

#include "platform/db/locks/LockManager.h"
#include "platform/db/locks/SessionRegistry.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/EngineLog.h"
#include "platform/db/table/BulkRows.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"

#include <QSet>

#include <utility>

// The delegated constructor runs before this body, so a null database needs the empty folder to
// get as far as the throw. The destructor then runs as well, but finds nothing held.
RecordLockBatch::RecordLockBatch(const Table& table)
    : RecordLockBatch(table.database() ? table.database()->folder() : QString(), table.tableName())
{
    if (!table.database())
        throw EDatabaseError(QStringLiteral("Die Tabelle %1 ist nicht geöffnet.").arg(table.tableName()));
}

RecordLockBatch::RecordLockBatch(const QString& dbFolder, const QString& table)
    : folder_(dbFolder)
    , table_(table)
{
}

RecordLockBatch::~RecordLockBatch()
{
    // An exception leaving a destructor would end the program.
    try {
        release();
    } catch (const EDatabaseError& e) {
        WriteEngineLog(e.message());
    }
}

QHash<qint64, QString> RecordLockBatch::lock(const QVector<qint64>& rows)
{
    const QVector<qint64> fresh = newRows(rows);
    const QHash<qint64, QString> refused = LockManager::instance().lockRecords(folder_, table_, fresh);
    for (const qint64 row : fresh)
        if (!refused.contains(row))
            held_.insert(row);
    return refused;
}

void RecordLockBatch::lockAll(const QVector<qint64>& rows)
{
    const QVector<qint64> fresh = newRows(rows);
    const QHash<qint64, QString> refused = LockManager::instance().lockRecords(folder_, table_, fresh);
    if (refused.isEmpty()) {
        for (const qint64 row : fresh)
            held_.insert(row);
        return;
    }
    QVector<qint64> taken;
    for (const qint64 row : fresh)
        if (!refused.contains(row))
            taken.append(row);
    // The free rows are already registered at this point and must be given back. Rows held before
    // the call stay held: with 1 held and 1, 2, 3 asked, 3 being refused, only 2 is unlocked.
    LockManager::instance().unlockRecords(folder_, table_, taken);
    // The first refused row in the caller's order names its holder.
    for (const qint64 row : rows)
        if (refused.contains(row))
            throw LockManager::recordLockedError(refused.value(row));
}

QHash<qint64, QString> RecordLockBatch::lockWhere(const QString& field, const QVariantList& values)
{
    // A single user locks nothing: no need to look for the rows.
    if (values.isEmpty() || !SessionRegistry::instance().isStarted())
        return {};
    return lock(BulkRows(folder_, table_).rowIdsWhere(field, values));
}

QHash<qint64, QString> RecordLockBatch::relockWhere(const QString& field, const QVariantList& values)
{
    if (!SessionRegistry::instance().isStarted())
        return {};
    // Unlike in lockWhere, empty values still go through, so the previous batch is released even
    // when no next one follows.
    return relock(
        values.isEmpty() ? QVector<qint64>() : BulkRows(folder_, table_).rowIdsWhere(field, values));
}

QHash<qint64, QString> RecordLockBatch::relock(const QVector<qint64>& rows)
{
    if (!SessionRegistry::instance().isStarted())
        return {};
    // Emptied first so that a row in both batches counts as new. With 1 and 2 held and 2 and 3
    // asked, 1 and 2 are released and 2 and 3 taken; otherwise 2 would be released without being
    // locked again.
    const QSet<qint64> previous = std::exchange(held_, {});
    const QVector<qint64> fresh = newRows(rows);
    QHash<qint64, QString> refused;
    try {
        refused = LockManager::instance().lockRecords(
            folder_, table_, fresh, QVector<qint64>(previous.cbegin(), previous.cend()));
    } catch (...) {
        held_ = previous; // the store holds them still
        throw;
    }
    for (const qint64 row : fresh)
        if (!refused.contains(row))
            held_.insert(row);
    return refused;
}

void RecordLockBatch::release()
{
    if (held_.isEmpty())
        return;
    // Emptied before the call, so a failed unlock is not repeated by the destructor.
    const QSet<qint64> rows = std::exchange(held_, {});
    LockManager::instance().unlockRecords(folder_, table_, QVector<qint64>(rows.cbegin(), rows.cend()));
}

QVector<qint64> RecordLockBatch::newRows(const QVector<qint64>& rows) const
{
    QVector<qint64> fresh;
    fresh.reserve(rows.size());
    QSet<qint64> seen;
    for (const qint64 row : rows)
        if (!held_.contains(row) && !seen.contains(row)) {
            seen.insert(row);
            fresh.append(row);
        }
    return fresh;
}
