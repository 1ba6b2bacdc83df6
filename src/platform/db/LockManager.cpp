/*
 * Keeps the table and record locks of the sessions in the Locks table of the registry's store, one
 * row per folder, table, kind, record and session with a count. acquire looks for conflicting rows
 * of other sessions and then adds its own; release counts it down. On top of that, Local keeps
 * in-process counts under a mutex, so records edited under an own table lock and repeated opens of
 * a table skip the store. Open registrations no longer needed are withdrawn later by
 * releaseLeftTables, which useTable installs as the registry's beat work.
 */
#include "platform/db/LockManager.h"

#include "platform/db/Errors.h"
#include "platform/db/SessionRegistry.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

#include <sqlite3.h>

#include <iterator>

namespace
{

struct Conflict {
    int session;
    int kind;
    QString user;
};

// Other sessions' entries that stand against a request of each kind (?4 = the row, where used).
const char* conflictSql(int kind)
{
    // Sorting by kind, highest first, lets a table lock be reported before a record lock when both
    // stand in the way. The numbers in the SQL must match the values of LockManager::Kind.
    switch (kind) {
    case 0: // record lock: the same row, a write lock or an exclusive open
        return "SELECT l.SessionNo, l.Kind, s.UserName FROM Locks l JOIN Sessions s ON s.SessionNo = "
               "l.SessionNo"
               " WHERE l.Folder = ?1 AND l.TableName = ?2 AND l.SessionNo <> ?3"
               " AND ((l.Kind = 0 AND l.RowId = ?4) OR l.Kind IN (2, 3)) ORDER BY l.Kind DESC";
    case 1: // open: an exclusive open
        return "SELECT l.SessionNo, l.Kind, s.UserName FROM Locks l JOIN Sessions s ON s.SessionNo = "
               "l.SessionNo"
               " WHERE l.Folder = ?1 AND l.TableName = ?2 AND l.SessionNo <> ?3 AND l.Kind = 3";
    case 2: // write lock: record locks, write locks, exclusive opens
        return "SELECT l.SessionNo, l.Kind, s.UserName FROM Locks l JOIN Sessions s ON s.SessionNo = "
               "l.SessionNo"
               " WHERE l.Folder = ?1 AND l.TableName = ?2 AND l.SessionNo <> ?3 AND l.Kind IN (0, 2, 3)"
               " ORDER BY l.Kind DESC";
    default: // exclusive: anything
        return "SELECT l.SessionNo, l.Kind, s.UserName FROM Locks l JOIN Sessions s ON s.SessionNo = "
               "l.SessionNo"
               " WHERE l.Folder = ?1 AND l.TableName = ?2 AND l.SessionNo <> ?3 ORDER BY l.Kind DESC";
    }
}

QList<Conflict> readConflicts(
    sqlite3* db, const char* sql, const QString& folder, const QString& table, int self, qint64 rowId)
{
    QList<Conflict> list;
    SessionRegistry::Query q(db, sql);
    q.bind(1, folder).bind(2, table).bind(3, self);
    if (q.parameterCount() >= 4)
        q.bind(4, rowId);
    while (q.step())
        list.append({int(q.integer(0)), int(q.integer(1)), q.text(2)});
    return list;
}

// The first conflict held by a live session; stale holders are dropped on the way.
std::optional<Conflict> liveConflict(SessionRegistry& registry, sqlite3* db, const QList<Conflict>& conflicts)
{
    // The list was read completely before this loop, so dropping a session does not disturb a
    // running select.
    for (const Conflict& c : conflicts) {
        if (!registry.dropIfStale(db, c.session))
            return c;
    }
    return std::nullopt;
}

} // namespace

// What this process knows without asking the store. The folder and table in the count keys have
// already passed folderKey and tableKey, so different spellings meet in one entry.
struct LockManager::Local {
    QMutex mutex;
    QHash<QString, QString> folderKeys; // as given -> canonical
    QHash<QString, int> tableLocks; // folder|table -> write and exclusive locks held
    QHash<QString, QHash<qint64, int>> recordLocks; // folder|table -> row -> count kept in memory
    struct Use {
        QString folder;
        QString table;
        int open = 0; // cursors of this session
        // Can exceed 1 when threads open the same table for the first time at once;
        // releaseLeftTables subtracts exactly this number.
        int written = 0; // registrations of this session in the store
    };
    QHash<QString, Use> uses; // folder|table
    quint64 generation = 0; // of the registry that holds the written registrations
    bool beatWorkSet = false;
};

namespace
{
QString LocalKey(const QString& folder, const QString& table)
{
    return folder + QLatin1Char('|') + table;
}
} // namespace

LockManager::LockManager(SessionRegistry& registry)
    : registry_(registry)
    , local_(std::make_unique<Local>())
{
}

LockManager::~LockManager()
{
    // The beat work captures this, so it has to be taken out before the object goes; the registry
    // must therefore outlive the manager.
    if (local_->beatWorkSet)
        registry_.setBeatWork({});
}

LockManager& LockManager::instance()
{
    static LockManager manager(SessionRegistry::instance());
    return manager;
}

QString LockManager::folderKey(const QString& dbFolder)
{
    // Resolving links costs a system call per path element; the answer is stable for the run.
    static QMutex cacheMutex;
    static QHash<QString, QString> cache;
    {
        QMutexLocker lock(&cacheMutex);
        const auto hit = cache.constFind(dbFolder);
        if (hit != cache.constEnd())
            return *hit;
    }
    const QFileInfo fi(dbFolder);
    QString path = fi.canonicalFilePath();
    if (path.isEmpty())
        path = QDir::cleanPath(fi.absoluteFilePath());
#ifdef Q_OS_WIN
    path = path.toLower();
#endif
    // Only an existing folder is cached: a missing one has no canonical path, and once created it
    // may resolve through links to another key.
    if (!fi.canonicalFilePath().isEmpty()) {
        QMutexLocker lock(&cacheMutex);
        cache.insert(dbFolder, path);
    }
    return path;
}

QString LockManager::tableKey(const QString& table)
{
    // Trimmed first, so that the suffix test sees the real end of the name: "Kunden.DB " becomes
    // kunden.
    QString name = table.trimmed();
    if (name.endsWith(QLatin1String(".db"), Qt::CaseInsensitive))
        name.chop(3);
    return name.toLower();
}

void LockManager::acquire(const QString& dbFolder, const QString& table, Kind kind, qint64 rowId)
{
    const QString folder = folderKey(dbFolder);
    const QString name = tableKey(table);
    registry_.runInStore([&](sqlite3* db) {
        const int self = registry_.sessionNumber();
        const auto conflict
            = liveConflict(registry_, db, readConflicts(db, conflictSql(kind), folder, name, self, rowId));
        if (conflict) {
            // Two record locks on one row report the record; a foreign write or exclusive lock
            // reports a locked table. What remains, records or opens standing against a table
            // lock, reports a table in use.
            if (kind == RecordLock && conflict->kind == RecordLock)
                throw EDatabaseError(QStringLiteral("Datensatz ist gesperrt von %1.").arg(conflict->user),
                    DbErrorCode::RecordLocked);
            if (conflict->kind == WriteLock || conflict->kind == ExclusiveLock)
                throw EDatabaseError(
                    QStringLiteral("Tabelle %1 ist gesperrt von %2.").arg(table, conflict->user),
                    DbErrorCode::TableLocked);
            throw EDatabaseError(QStringLiteral("Tabelle %1 wird von %2 benutzt.").arg(table, conflict->user),
                DbErrorCode::TableLocked);
        }
        // Locks nest: a second request by the same session raises Count from 1 to 2 instead of
        // adding a row, so release must be called as often.
        SessionRegistry::Query(db,
            "INSERT INTO Locks (Folder, TableName, Kind, RowId, SessionNo, Count) VALUES (?, ?, ?, ?, ?, 1)"
            " ON CONFLICT (Folder, TableName, Kind, RowId, SessionNo) DO UPDATE SET Count = Count + 1")
            .bind(1, folder)
            .bind(2, name)
            .bind(3, qint64(kind))
            .bind(4, rowId)
            .bind(5, self)
            .exec();
    });
}

void LockManager::release(const QString& dbFolder, const QString& table, Kind kind, qint64 rowId)
{
    const QString folder = folderKey(dbFolder);
    const QString name = tableKey(table);
    registry_.runInStore([&](sqlite3* db) {
        const int self = registry_.sessionNumber();
        // The count goes down first and the row is deleted only at zero: with Count 2 the delete
        // finds nothing, with Count 1 it removes the row.
        for (const char* sql :
            {"UPDATE Locks SET Count = Count - 1 WHERE Folder = ? AND TableName = ? AND Kind = ?"
             " AND RowId = ? AND SessionNo = ?",
                "DELETE FROM Locks WHERE Folder = ? AND TableName = ? AND Kind = ? AND RowId = ? AND "
                "SessionNo = ?"
                " AND Count <= 0"}) {
            SessionRegistry::Query(db, sql)
                .bind(1, folder)
                .bind(2, name)
                .bind(3, qint64(kind))
                .bind(4, rowId)
                .bind(5, self)
                .exec();
        }
    });
}

void LockManager::lockRecord(const QString& dbFolder, const QString& table, qint64 rowId)
{
    if (registry_.isStarted()) {
        const QString key = LocalKey(folderKey(dbFolder), tableKey(table));
        QMutexLocker lock(&local_->mutex);
        // While this session holds a write or exclusive lock on the table, other sessions cannot
        // lock its records, so the lock is only counted in memory.
        if (local_->tableLocks.value(key) > 0) {
            ++local_->recordLocks[key][rowId];
            return;
        }
    }
    acquire(dbFolder, table, RecordLock, rowId);
}

void LockManager::unlockRecord(const QString& dbFolder, const QString& table, qint64 rowId)
{
    if (registry_.isStarted()) {
        const QString key = LocalKey(folderKey(dbFolder), tableKey(table));
        QMutexLocker lock(&local_->mutex);
        auto rows = local_->recordLocks.find(key);
        // Counts in memory are used up first. A record locked before the table lock has its entry
        // in the store and falls through to release.
        if (rows != local_->recordLocks.end() && rows->contains(rowId)) {
            if (--(*rows)[rowId] <= 0)
                rows->remove(rowId);
            if (rows->isEmpty())
                local_->recordLocks.erase(rows);
            return;
        }
    }
    release(dbFolder, table, RecordLock, rowId);
}

void LockManager::lockTable(const QString& dbFolder, const QString& table, bool exclusive)
{
    // Counted below only after acquire succeeded; otherwise lockRecord would skip the store under
    // a lock that was refused.
    acquire(dbFolder, table, exclusive ? ExclusiveLock : WriteLock, 0);
    if (registry_.isStarted()) {
        QMutexLocker lock(&local_->mutex);
        ++local_->tableLocks[LocalKey(folderKey(dbFolder), tableKey(table))];
    }
}

void LockManager::unlockTable(const QString& dbFolder, const QString& table, bool exclusive)
{
    if (registry_.isStarted()) {
        const QString key = LocalKey(folderKey(dbFolder), tableKey(table));
        QHash<qint64, int> pending;
        {
            QMutexLocker lock(&local_->mutex);
            // Only the last of nested table locks hands its records over; until then the remaining
            // lock still covers them.
            if (--local_->tableLocks[key] <= 0) {
                local_->tableLocks.remove(key);
                pending = local_->recordLocks.take(key);
            }
        }
        // Rows still being edited keep their locks once the table lock no longer covers them.
        for (auto it = pending.cbegin(); it != pending.cend(); ++it)
            for (int i = 0; i < it.value(); ++i)
                acquire(dbFolder, table, RecordLock, it.key());
    }
    // Released after the records are registered, so no other session can take them in between. A
    // record with count 2 was acquired twice, which matches the two unlockRecord calls to come.
    release(dbFolder, table, exclusive ? ExclusiveLock : WriteLock, 0);
}

void LockManager::registerOpen(const QString& dbFolder, const QString& table)
{
    // Written straight to the store and not counted in uses; it shares the Locks row with
    // useTable's registration, so the two add up in Count.
    acquire(dbFolder, table, OpenTable, 0);
}

void LockManager::unregisterOpen(const QString& dbFolder, const QString& table)
{
    release(dbFolder, table, OpenTable, 0);
}

void LockManager::syncGeneration(quint64 generation)
{
    // The caller must hold the mutex. In a new generation the old registrations no longer count,
    // so written returns to 0 and the next useTable registers again; tables without an open cursor
    // are forgotten.
    if (local_->generation == generation)
        return;
    local_->generation = generation;
    for (auto it = local_->uses.begin(); it != local_->uses.end();) {
        it->written = 0;
        it = it->open > 0 ? std::next(it) : local_->uses.erase(it);
    }
}

void LockManager::useTable(const QString& dbFolder, const QString& table)
{
    if (!registry_.isStarted())
        return;
    const QString folder = folderKey(dbFolder);
    const QString name = tableKey(table);
    const QString key = LocalKey(folder, name);
    bool setWork = false;
    {
        QMutexLocker lock(&local_->mutex);
        syncGeneration(registry_.generation());
        const auto use = local_->uses.find(key);
        // A table with a registration needs no new one, even when open is 0 after leaveTable and
        // the beat has not yet run.
        if (use != local_->uses.end() && use->written > 0) {
            // A dropped session has lost its registrations: opens fail as they did before.
            if (registry_.isLost())
                registry_.ensureAlive();
            ++use->open;
            return;
        }
        setWork = !local_->beatWorkSet;
        local_->beatWorkSet = true;
    }
    // Called without the mutex, like acquire below, because releaseLeftTables takes that mutex
    // itself and it is not recursive.
    if (setWork)
        registry_.setBeatWork([this](sqlite3* db, int sessionNo) { releaseLeftTables(db, sessionNo); });
    acquire(dbFolder, table, OpenTable, 0);
    QMutexLocker lock(&local_->mutex);
    // The generation may have changed while the mutex was free, so it is compared again before the
    // new registration is counted.
    syncGeneration(registry_.generation());
    Local::Use& use = local_->uses[key];
    use.folder = folder;
    use.table = name;
    ++use.open;
    ++use.written;
}

void LockManager::leaveTable(const QString& dbFolder, const QString& table)
{
    const QString key = LocalKey(folderKey(dbFolder), tableKey(table));
    QMutexLocker lock(&local_->mutex);
    const auto use = local_->uses.find(key);
    // Only the count drops; the store entry stays until the beat work runs, so closing and soon
    // reopening a table costs no write.
    if (use != local_->uses.end() && use->open > 0)
        --use->open;
}

void LockManager::releaseLeftTables(sqlite3* db, int sessionNo)
{
    QList<Local::Use> left;
    {
        QMutexLocker lock(&local_->mutex);
        syncGeneration(registry_.generation());
        for (auto it = local_->uses.begin(); it != local_->uses.end();) {
            // Entries are taken out under the mutex, but the store is updated without it. A
            // useTable in between finds no entry and acquires anew.
            if (it->open == 0) {
                if (it->written > 0)
                    left.append(*it);
                it = local_->uses.erase(it);
            } else {
                ++it;
            }
        }
    }
    if (left.isEmpty())
        return;
    try {
        SessionRegistry::Query(db, "BEGIN IMMEDIATE").exec();
        // written is subtracted rather than the row deleted outright: if a new open has raised
        // Count from 1 to 2 meanwhile, 1 is left and the row survives. The delete does not name
        // ?1, yet binding it works because SQLite counts parameters up to the highest index used.
        for (const Local::Use& use : left) {
            for (const char* sql : {"UPDATE Locks SET Count = Count - ?1 WHERE Folder = ?2 AND TableName = ?3"
                                    " AND Kind = 1 AND RowId = 0 AND SessionNo = ?4",
                     "DELETE FROM Locks WHERE Folder = ?2 AND TableName = ?3 AND Kind = 1 AND RowId = 0"
                     " AND SessionNo = ?4 AND Count <= 0"}) {
                SessionRegistry::Query(db, sql)
                    .bind(1, qint64(use.written))
                    .bind(2, use.folder)
                    .bind(3, use.table)
                    .bind(4, sessionNo)
                    .exec();
            }
        }
        SessionRegistry::Query(db, "COMMIT").exec();
    } catch (...) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        // Kept for the next beat: a registration is never dropped while it is still owed.
        QMutexLocker lock(&local_->mutex);
        for (const Local::Use& use : left) {
            Local::Use& back = local_->uses[LocalKey(use.folder, use.table)];
            back.folder = use.folder;
            back.table = use.table;
            // Added, not assigned, since useTable may have created the entry again in the
            // meantime.
            back.written += use.written;
        }
        throw;
    }
}

bool LockManager::isTableLockedByOther(const QString& dbFolder, const QString& table, bool forWrite)
{
    const QString folder = folderKey(dbFolder);
    const QString name = tableKey(table);
    if (registry_.isStarted()) {
        // Our own write or exclusive lock keeps every other one out (a dropped session fails at
        // its commit), so a post under it costs no registry read.
        QMutexLocker lock(&local_->mutex);
        if (local_->tableLocks.value(LocalKey(folder, name)) > 0)
            return false;
    }
    bool locked = false;
    registry_.runInStore([&](sqlite3* db) {
        // A write needs the same freedom as an open, plus no write lock.
        const char* sql = forWrite
            ? "SELECT l.SessionNo, l.Kind, s.UserName FROM Locks l JOIN Sessions s ON s.SessionNo = "
              "l.SessionNo"
              " WHERE l.Folder = ?1 AND l.TableName = ?2 AND l.SessionNo <> ?3 AND l.Kind IN (2, 3)"
            : conflictSql(OpenTable);
        // Record locks of other sessions do not count in either query, and a stale holder is
        // dropped as in acquire.
        locked
            = liveConflict(registry_, db, readConflicts(db, sql, folder, name, registry_.sessionNumber(), 0))
                  .has_value();
    });
    return locked;
}

void LockManager::releaseAll()
{
    {
        QMutexLocker lock(&local_->mutex);
        local_->tableLocks.clear();
        local_->recordLocks.clear();
        // Tables still open keep their open count but lose the registration, so the next useTable
        // writes a new one.
        for (auto it = local_->uses.begin(); it != local_->uses.end();) {
            it->written = 0;
            it = it->open > 0 ? std::next(it) : local_->uses.erase(it);
        }
    }
    registry_.runInStore([&](sqlite3* db) {
        SessionRegistry::Query(db, "DELETE FROM Locks WHERE SessionNo = ?")
            .bind(1, registry_.sessionNumber())
            .exec();
    });
}
