/*
 * Keeps a session's record, open, write and exclusive locks in an SQLite table shared with other
 * sessions, and refuses requests that collide with a live one of theirs. Folder and table names
 * become keys, then a request is settled in memory where a table lock, a batch or a running write
 * transaction already covers it, and otherwise goes through inStore. The memory side is guarded by
 * one mutex, which must be free when inStore is entered because inStore locks it. Locks and
 * releases made inside a write transaction are parked, so writeTransactionEnds must run before it
 * ends and writeTransactionEnded afterwards.
 */
#include "platform/db/locks/LockManager.h"

#include "platform/db/locks/SessionRegistry.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/EngineLog.h"
#include "platform/db/store/Session.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/values/Errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QObject>
#include <QSet>

#include <sqlite3.h>

#include <iterator>
#include <mutex>

namespace
{

// The kind uses the numbers of the Kind column, and the member order matches the braces in
// readConflicts and storeBatch.
struct Conflict {
    int session;
    int kind;
    QString user;
};

// Other sessions' entries that stand against a request of each kind (?4 = the row, where used).
const char* conflictSql(int kind)
{
    // Descending kind decides which holder is named. If one session has the row (0) and another a
    // write lock (2), the write lock comes first and the request is reported as a locked table.
    switch (kind) {
    case 0: // record lock: the same row, a write lock or an exclusive open
        return "SELECT l.SessionNo, l.Kind, s.UserName FROM Locks l JOIN Sessions s ON s.SessionNo = "
               "l.SessionNo"
               " WHERE l.Folder = ?1 AND l.TableName = ?2 AND l.SessionNo <> ?3"
               " AND ((l.Kind = 0 AND l.RowId = ?4) OR l.Kind IN (2, 3)) ORDER BY l.Kind DESC";
    // Record locks and write locks do not keep another session from opening the table.
    case 1: // open: an exclusive open
        return "SELECT l.SessionNo, l.Kind, s.UserName FROM Locks l JOIN Sessions s ON s.SessionNo = "
               "l.SessionNo"
               " WHERE l.Folder = ?1 AND l.TableName = ?2 AND l.SessionNo <> ?3 AND l.Kind = 3";
    // Kind 1 is left out, so a table that others merely have open can still be write locked.
    case 2: // write lock: record locks, write locks, exclusive opens
        return "SELECT l.SessionNo, l.Kind, s.UserName FROM Locks l JOIN Sessions s ON s.SessionNo = "
               "l.SessionNo"
               " WHERE l.Folder = ?1 AND l.TableName = ?2 AND l.SessionNo <> ?3 AND l.Kind IN (0, 2, 3)"
               " ORDER BY l.Kind DESC";
    // With no filter on the kind, a mere open elsewhere is enough to refuse this, which is why
    // cursors have to be registered in the store at all.
    default: // exclusive: anything
        return "SELECT l.SessionNo, l.Kind, s.UserName FROM Locks l JOIN Sessions s ON s.SessionNo = "
               "l.SessionNo"
               " WHERE l.Folder = ?1 AND l.TableName = ?2 AND l.SessionNo <> ?3 ORDER BY l.Kind DESC";
    }
}

// Copies the whole result into a list, so the query is finished before liveConflict starts to drop
// stale sessions and their locks.
QList<Conflict> readConflicts(
    sqlite3* db, const char* sql, const QString& folder, const QString& table, int self, qint64 rowId)
{
    QList<Conflict> list;
    SessionRegistry::Query q(db, sql);
    q.bind(1, folder).bind(2, table).bind(3, self);
    // Only the record lock statement has a fourth parameter; SQLite rejects a bind to an index the
    // statement does not have.
    if (q.parameterCount() >= 4)
        q.bind(4, rowId);
    while (q.step())
        list.append({int(q.integer(0)), int(q.integer(1)), q.text(2)});
    return list;
}

// The engine's error for a request of `kind` that another session's entry stands against.
[[noreturn]] void throwConflict(int kind, const Conflict& conflict)
{
    // The record error is kept for a clash on the same row. A record request stopped by kind 2 or
    // 3 reports a locked table, and a write or exclusive request that meets a record lock or an
    // open falls through to the last message.
    if (kind == 0 && conflict.kind == 0)
        throw LockManager::recordLockedError(conflict.user);
    if (conflict.kind == 2 || conflict.kind == 3)
        throw EDatabaseError(QStringLiteral("Die Daten sind gerade von %1 gesperrt.").arg(conflict.user),
            DbErrorCode::TableLocked);
    throw EDatabaseError(QStringLiteral("Die Daten werden gerade von %1 benutzt.").arg(conflict.user),
        DbErrorCode::TableLocked);
}

// The first conflict held by a live session; stale holders are dropped on the way.
std::optional<Conflict> liveConflict(SessionRegistry& registry, sqlite3* db, const QList<Conflict>& conflicts)
{
    // The search ends at the first live holder, so stale ones further down the list stay until a
    // later request meets them.
    for (const Conflict& c : conflicts) {
        if (!registry.dropIfStale(db, c.session))
            return c;
    }
    return std::nullopt;
}

} // namespace

// The mutex is not recursive. syncGeneration, syncBatches, takeOwed, takeEndingBatchRows,
// unlockInBatch, unlockInTransaction and queueWriteOwed expect it to be held already, while
// methods that lock it themselves must be called without it.
struct LockManager::Local {
    QMutex mutex;
    QHash<QString, QString> folderKeys; // as given -> canonical
    QHash<QString, int> tableLocks; // folder|table -> write and exclusive locks held
    QHash<QString, QHash<qint64, int>> recordLocks; // folder|table -> row -> count kept in memory
    // Example: a row in two batches that was then locked once for an edit is {2, 1} here, while
    // its Count in the store is still 1.
    struct BatchRow {
        int batches = 0; // batches holding the row; the store holds one lock for all of them
        int locks = 0; // lockRecord calls on it since, kept in memory
    };
    QHash<QString, QHash<qint64, BatchRow>> batchRows; // folder|table -> row
    quint64 batchGeneration = 0; // of the registry that holds the batch registrations
    // The two counts drift apart on purpose: leaving a table lowers only the cursors, and the
    // store entry stays until a heartbeat finds no cursor left.
    struct Use {
        QString folder;
        QString table;
        int open = 0; // cursors of this session
        int written = 0; // registrations of this session in the store
        bool owed = false; // checked, to be registered with the next store write
    };
    QHash<QString, Use> uses; // folder|table
    quint64 generation = 0; // of the registry that holds the written registrations
    bool beatWorkSet = false;
    bool writeQueued = false;
    int holds = 0; // HoldOwedWrites alive
    QObject context; // the queued write of what is owed ends with the manager
    struct TxTable {
        QString folder;
        QString name;
        QString table; // as the caller named it, for messages
        QHash<qint64, int> rows; // row -> locks held
    };
    QHash<QString, TxTable> txLocks; // folder|table -> locks inside the database's write transaction
    using Ending = LockManager::Ending;
    QHash<QString, QList<Ending>> endingAfterTx; // folder -> store locks released once its transaction ends
    // Folder -> store locks whose release a rollback undid: still held, taken back by a row typed
    // again (reclaimRecord), the others released at the end of the action.
    QHash<QString, QList<Ending>> undoneReleases;
};

// A copy of what is owed, taken out of the uses so that the store can be written without holding
// the mutex. The generation lets the outcome be ignored if the registry was started anew
// meanwhile.
struct LockManager::Owed {
    quint64 generation = 0;
    QList<QPair<QString, QString>> opens; // folder and table keys
};

namespace
{
// An empty table gives the bare prefix of a folder. The bar keeps folders apart: "c:/data|" does
// not match "c:/data2|kunden".
QString LocalKey(const QString& folder, const QString& table)
{
    return folder + QLatin1Char('|') + table;
}

// Runs a statement on one lock: folder, table, kind, row and session are its five parameters.
void ExecOnLock(sqlite3* db, const char* sql, const QString& folder, const QString& name, qint64 kind,
    qint64 rowId, int self)
{
    // Plain question marks are numbered from left to right, so a statement passed in must name the
    // columns in exactly this order.
    SessionRegistry::Query(db, sql)
        .bind(1, folder)
        .bind(2, name)
        .bind(3, kind)
        .bind(4, rowId)
        .bind(5, self)
        .exec();
}
} // namespace

// A manager built on a registry other than the program's own gets no database from ownDatabase, so
// its locks are never tied to a write transaction.
LockManager::LockManager(SessionRegistry& registry)
    : registry_(registry)
    , local_(std::make_unique<Local>())
{
}

LockManager::~LockManager()
{
    // The work given to the heartbeat captures this manager and must not outlive it.
    if (local_->beatWorkSet)
        registry_.setBeatWork({});
}

LockManager& LockManager::instance()
{
    static LockManager manager(SessionRegistry::instance());
    return manager;
}

// The result is part of the key in the shared store, so different spellings of one folder have to
// end in the same text. Links are resolved, and on Windows case is dropped as well.
QString LockManager::folderKey(const QString& dbFolder)
{
    // Resolving links costs a system call per path element; the answer is stable for the run.
    static QMutex cacheMutex;
    static QHash<QString, QString> cache;
    {
        // The cache is unlocked again before the file system is asked. Two threads may then
        // resolve the same folder at once, and the later insert simply replaces the earlier one.
        QMutexLocker lock(&cacheMutex);
        const auto hit = cache.constFind(dbFolder);
        if (hit != cache.constEnd())
            return *hit;
    }
    const QFileInfo fi(dbFolder);
    QString path = fi.canonicalFilePath();
    // Qt returns an empty canonical path for a folder that does not exist; the cleaned absolute
    // path stands in for it.
    if (path.isEmpty())
        path = QDir::cleanPath(fi.absoluteFilePath());
#ifdef Q_OS_WIN
    path = path.toLower();
#endif
    // A path that could not be resolved is not cached, because the folder may be created later and
    // then resolve to something else.
    if (!fi.canonicalFilePath().isEmpty()) {
        QMutexLocker lock(&cacheMutex);
        cache.insert(dbFolder, path);
    }
    return path;
}

// " Kunden.DB " becomes "kunden". Trimming comes first, since trailing blanks would hide the
// extension, and extensions other than .db stay part of the name.
QString LockManager::tableKey(const QString& table)
{
    QString name = table.trimmed();
    if (name.endsWith(QLatin1String(".db"), Qt::CaseInsensitive))
        name.chop(3);
    return name.toLower();
}

// Check and insert run in the same store call, and a conflict leaves it by exception before
// anything is inserted. The session's own entries never count as conflicts.
void LockManager::acquire(const QString& dbFolder, const QString& table, Kind kind, qint64 rowId)
{
    const QString folder = folderKey(dbFolder);
    const QString name = tableKey(table);
    inStore([&](sqlite3* db, int self) {
        const auto conflict
            = liveConflict(registry_, db, readConflicts(db, conflictSql(kind), folder, name, self, rowId));
        if (conflict)
            throwConflict(kind, *conflict);
        // The session is part of the unique key, so locking again raises Count instead of adding a
        // row: two calls leave one entry with Count 2, which needs two releases.
        ExecOnLock(db,
            "INSERT INTO Locks (Folder, TableName, Kind, RowId, SessionNo, Count) VALUES (?, ?, ?, ?, ?, 1)"
            " ON CONFLICT (Folder, TableName, Kind, RowId, SessionNo) DO UPDATE SET Count = Count + 1",
            folder, name, kind, rowId, self);
    });
}

// Undoes one acquire with the same arguments. Where no entry matches, both statements touch
// nothing and the call has no effect.
void LockManager::release(const QString& dbFolder, const QString& table, Kind kind, qint64 rowId)
{
    const QString folder = folderKey(dbFolder);
    const QString name = tableKey(table);
    inStore([&](sqlite3* db, int self) {
        // The order matters: the count goes down first, then the entry is deleted if it has
        // reached zero. Count 2 becomes 1 and stays, 1 becomes 0 and goes.
        for (const char* sql :
            {"UPDATE Locks SET Count = Count - 1 WHERE Folder = ? AND TableName = ? AND Kind = ?"
             " AND RowId = ? AND SessionNo = ?",
                "DELETE FROM Locks WHERE Folder = ? AND TableName = ? AND Kind = ? AND RowId = ? AND "
                "SessionNo = ?"
                " AND Count <= 0"})
            ExecOnLock(db, sql, folder, name, kind, rowId, self);
    });
}

EDatabaseError LockManager::recordLockedError(const QString& holder)
{
    return EDatabaseError(
        QStringLiteral("Datensatz ist gesperrt von %1.").arg(holder), DbErrorCode::RecordLocked);
}

// Tries the ways that avoid a separate store write first and falls back to acquire. A refusal
// arrives as an exception, so a normal return means the lock is held; each call needs its own
// unlockRecord.
void LockManager::lockRecord(const QString& dbFolder, const QString& table, qint64 rowId)
{
    if (registry_.isStarted()) {
        const QString key = LocalKey(folderKey(dbFolder), tableKey(table));
        {
            QMutexLocker lock(&local_->mutex);
            // Our write or exclusive lock already keeps other sessions off the rows, so counting
            // is enough. unlockTable turns the counts into store locks if the table lock ends
            // first.
            if (local_->tableLocks.value(key) > 0) {
                ++local_->recordLocks[key][rowId];
                return;
            }
        }
        // The mutex has been let go here because these three lock it themselves. The batch is
        // asked first, as its rows already have a lock in the store.
        if (lockInBatch(key, rowId) || lockInTransaction(dbFolder, table, rowId)
            || lockUnderFileLock(dbFolder, table, rowId))
            return;
    }
    acquire(dbFolder, table, RecordLock, rowId);
}

// Callers take null to mean that there is no transaction to tie the lock to.
std::shared_ptr<Database> LockManager::ownDatabase(const QString& dbFolder) const
{
    if (&registry_ != &SessionRegistry::instance())
        return nullptr;
    return Session::instance().openedDatabase(dbFolder);
}

// Returns false only without a database or inside a running transaction, and then the caller
// acquires the lock itself. A refusal is thrown by acquire.
bool LockManager::lockUnderFileLock(const QString& dbFolder, const QString& table, qint64 rowId)
{
    const std::shared_ptr<Database> db = ownDatabase(dbFolder);
    if (!db || db->inTransaction())
        return false;
    // Waits for another program's write transaction: a lock it holds in memory is in the store,
    // or ended, once it has committed. The commit writes the lock taken here.
    Transaction tx(db);
    // Inside the new transaction, false means that some other entry stands against the row.
    // acquire then either throws or drops the stale holder and writes the lock at once.
    if (!lockInTransaction(dbFolder, table, rowId))
        acquire(dbFolder, table, RecordLock, rowId);
    tx.commit();
    return true;
}

// The row must stay locked for others while its changes can still be undone, so a release inside a
// transaction is only noted here. False tells the caller to release at once.
bool LockManager::releaseAfterTransaction(const QString& dbFolder, const QString& table, qint64 rowId)
{
    const std::shared_ptr<Database> db = ownDatabase(dbFolder);
    if (!db || !db->inTransaction())
        return false;
    QMutexLocker lock(&local_->mutex);
    // Each call adds its own entry, so a row unlocked twice has its Count lowered twice later.
    local_->endingAfterTx[folderKey(dbFolder)].append({tableKey(table), rowId});
    return true;
}

void LockManager::writeTransactionEnded(const QString& dbFolder)
{
    QList<Local::Ending> ending;
    const QString folder = folderKey(dbFolder);
    {
        QMutexLocker lock(&local_->mutex);
        if (local_->endingAfterTx.isEmpty())
            return;
        // Takes out only this folder's list. After a rollback writeTransactionEnds has already
        // moved it to undoneReleases, so those locks are not released here.
        ending = local_->endingAfterTx.take(folder);
    }
    releaseInStore(folder, ending);
}

// The store entry was never lowered for an undone release, so removing the note is all it takes to
// hold the lock again. One call cancels one release, and false means the caller has to lock the
// row anew.
bool LockManager::reclaimRecord(const QString& dbFolder, const QString& table, qint64 rowId)
{
    QMutexLocker lock(&local_->mutex);
    const auto undone = local_->undoneReleases.find(folderKey(dbFolder));
    if (undone == local_->undoneReleases.end())
        return false;
    const QString name = tableKey(table);
    for (auto it = undone->begin(); it != undone->end(); ++it) {
        if (it->name == name && it->rowId == rowId) {
            undone->erase(it);
            return true;
        }
    }
    return false;
}

void LockManager::releaseUndone()
{
    QHash<QString, QList<Local::Ending>> undone;
    {
        QMutexLocker lock(&local_->mutex);
        // The lists are swapped out under the mutex and released after it is free, because
        // releaseInStore goes through inStore, which locks it again.
        undone.swap(local_->undoneReleases);
    }
    for (auto it = undone.cbegin(); it != undone.cend(); ++it)
        releaseInStore(it.key(), it.value());
}

void LockManager::releaseInStore(const QString& folder, const QList<Ending>& ending)
{
    if (ending.isEmpty())
        return;
    try {
        // All the releases share one store call. Each entry is lowered and then deleted at zero,
        // just as in release.
        inStore([&](sqlite3* db, int self) {
            for (const Local::Ending& e : std::as_const(ending))
                for (const char* sql :
                    {"UPDATE Locks SET Count = Count - 1 WHERE Folder = ? AND TableName = ? AND "
                     "Kind = ? AND RowId = ? AND SessionNo = ?",
                        "DELETE FROM Locks WHERE Folder = ? AND TableName = ? AND Kind = ? AND RowId = ? AND "
                        "SessionNo = ? AND Count <= 0"})
                    ExecOnLock(db, sql, folder, e.name, RecordLock, e.rowId, self);
        });
    } catch (const EDatabaseError& e) {
        // The transaction is over by now and can no longer be refused, so an engine error is
        // logged and not passed on.
        WriteEngineLog(e.message());
    }
}

// Looks for the lock in the places lockRecord may have left it, memory before store, and ends
// exactly one of them.
void LockManager::unlockRecord(const QString& dbFolder, const QString& table, qint64 rowId)
{
    if (registry_.isStarted()) {
        const QString key = LocalKey(folderKey(dbFolder), tableKey(table));
        QMutexLocker lock(&local_->mutex);
        auto rows = local_->recordLocks.find(key);
        if (rows != local_->recordLocks.end() && rows->contains(rowId)) {
            // A row at zero has to leave the map: its mere presence would make the next unlock end
            // here, although that lock may be one in the store.
            if (--(*rows)[rowId] <= 0)
                rows->remove(rowId);
            if (rows->isEmpty())
                local_->recordLocks.erase(rows);
            return;
        }
        // Both are called with the mutex still held, as they require.
        if (unlockInBatch(key, rowId) || unlockInTransaction(key, rowId))
            return;
        // releaseAfterTransaction and release both lock the mutex again, so it has to be free from
        // here on.
        lock.unlock();
        if (releaseAfterTransaction(dbFolder, table, rowId))
            return;
    }
    release(dbFolder, table, RecordLock, rowId);
}

// Only reads, so stale holders count as conflicts too. False therefore means "not plainly free",
// and callers leave the decision to acquire or to the path without a transaction.
bool LockManager::freeOfOthers(const QString& folder, const QString& name, Kind kind, qint64 rowId)
{
    bool free = true;
    registry_.readInStore([&](sqlite3* db) {
        free = readConflicts(db, conflictSql(kind), folder, name, registry_.sessionNumber(), rowId).isEmpty();
    });
    return free;
}

// Keeps the lock in memory until the transaction ends, after one read that shows the row free.
// False means no transaction or an entry of another session, and nothing has been noted then.
bool LockManager::lockInTransaction(const QString& dbFolder, const QString& table, qint64 rowId)
{
    const std::shared_ptr<Database> db = ownDatabase(dbFolder);
    if (!db || !db->inTransaction())
        return false;
    const QString folder = folderKey(dbFolder);
    const QString name = tableKey(table);
    const QString key = LocalKey(folder, name);
    {
        QMutexLocker lock(&local_->mutex);
        const auto held = local_->txLocks.find(key);
        // A row already held in this transaction is counted up without asking the store again.
        if (held != local_->txLocks.end() && held->rows.contains(rowId)) {
            ++held->rows[rowId];
            return true;
        }
    }
    if (!freeOfOthers(folder, name, RecordLock, rowId))
        return false; // refused, or a stale holder to drop, as without the transaction
    // The mutex was free during the store read, so the table's entry is looked up afresh. A new
    // row starts at zero and becomes 1.
    QMutexLocker lock(&local_->mutex);
    Local::TxTable& held = local_->txLocks[key];
    held.folder = folder;
    held.name = name;
    held.table = table;
    ++held.rows[rowId];
    return true;
}

// A lock both taken and ended inside the transaction disappears here and never reaches the store.
// False means that the lock is not one of this transaction's.
bool LockManager::unlockInTransaction(const QString& key, qint64 rowId)
{
    // with local_->mutex held
    const auto held = local_->txLocks.find(key);
    if (held == local_->txLocks.end() || !held->rows.contains(rowId))
        return false;
    if (--held->rows[rowId] <= 0)
        held->rows.remove(rowId);
    if (held->rows.isEmpty())
        local_->txLocks.erase(held);
    return true;
}

// Brings the locks kept in memory into the store, for a rollback too, since a row may still be
// edited after it. On a commit a conflict is thrown, so the caller learns of it before its data is
// final.
void LockManager::writeTransactionEnds(const QString& dbFolder, bool committing)
{
    QList<Local::TxTable> held;
    {
        QMutexLocker lock(&local_->mutex);
        if (!committing) {
            // The releases are undone with the writes: a row typed again still holds its lock.
            const QString folder = folderKey(dbFolder);
            QList<Local::Ending> undone = local_->endingAfterTx.take(folder);
            if (!undone.isEmpty()) {
                local_->undoneReleases[folder].append(undone);
                // The queued writeOwed calls releaseUndone first, so reclaimRecord has until
                // control returns to the event loop to take a row back.
                queueWriteOwed();
            }
        }
        if (local_->txLocks.isEmpty())
            return;
        // Limits the move to the folder whose transaction ends; locks of other folders stay in
        // memory.
        const QString prefix = LocalKey(folderKey(dbFolder), QString());
        for (auto it = local_->txLocks.begin(); it != local_->txLocks.end();) {
            if (it.key().startsWith(prefix)) {
                // Copied before the erase, which makes the iterator's entry invalid.
                held.append(*it);
                it = local_->txLocks.erase(it);
            } else {
                ++it;
            }
        }
    }
    if (held.isEmpty())
        return;
    try {
        inStore([&](sqlite3* db, int self) {
            // The held count is added in one step: a row locked three times here, with Count 1
            // already in the store, ends at 4.
            SessionRegistry::Query insert(db,
                "INSERT INTO Locks (Folder, TableName, Kind, RowId, SessionNo, Count) VALUES (?1, ?2, 0, ?3, "
                "?4, "
                "?5) ON CONFLICT (Folder, TableName, Kind, RowId, SessionNo) DO UPDATE SET Count = Count + "
                "?5");
            for (const Local::TxTable& t : std::as_const(held)) {
                for (auto row = t.rows.cbegin(); row != t.rows.cend(); ++row) {
                    // Others could not see the lock while it was only in memory, so each row is
                    // checked again before it is written.
                    const auto conflict = liveConflict(registry_, db,
                        readConflicts(db, conflictSql(RecordLock), t.folder, t.name, self, row.key()));
                    if (conflict)
                        throwConflict(RecordLock, *conflict);
                    insert.bind(1, t.folder).bind(2, t.name).bind(3, row.key()).bind(4, self);
                    insert.bind(5, qint64(row.value())).exec();
                    // A stepped statement has to be reset before it can be bound and run for the
                    // next row.
                    insert.reset();
                }
            }
        });
    } catch (const EDatabaseError& e) {
        // A rollback goes ahead whatever the store says, so the error is only logged there.
        if (committing)
            throw;
        WriteEngineLog(e.message());
    }
}

void LockManager::syncBatches()
{
    // Registrations of an earlier start of the registry are gone from the store.
    if (local_->batchGeneration != registry_.generation()) {
        local_->batchRows.clear();
        local_->batchGeneration = registry_.generation();
    }
}

// True means that a batch's store lock covers the row, and only a count was raised. The mutex is
// let go before ensureAlive is called.
bool LockManager::lockInBatch(const QString& key, qint64 rowId)
{
    {
        QMutexLocker lock(&local_->mutex);
        syncBatches();
        const auto rows = local_->batchRows.find(key);
        if (rows == local_->batchRows.end())
            return false;
        const auto row = rows->find(rowId);
        if (row == rows->end())
            return false;
        if (!registry_.isLost()) {
            ++row->locks;
            return true;
        }
    }
    // A dropped session has lost its registrations: an edit fails at once, not at the post.
    registry_.ensureAlive();
    // Reached when ensureAlive did not throw; lockRecord then goes on to its other ways.
    return false;
}

// Ends only a lock counted since the batch. The batch's own store lock stays until lockRecords is
// called with the row in releasing.
bool LockManager::unlockInBatch(const QString& key, qint64 rowId)
{
    syncBatches();
    const auto rows = local_->batchRows.find(key);
    if (rows == local_->batchRows.end())
        return false;
    const auto row = rows->find(rowId);
    // None taken since the batch: the lock to end is one from before it, in the store.
    if (row == rows->end() || row->locks == 0)
        return false;
    --row->locks;
    return true;
}

// Swaps one batch of rows for another in a single store call. The result maps each refused row to
// the user who holds it; the others are held. A live table lock of another session refuses
// everything by exception.
QHash<qint64, QString> LockManager::lockRecords(const QString& dbFolder, const QString& table,
    const QVector<qint64>& rows, const QVector<qint64>& releasing)
{
    QHash<qint64, QString> refused;
    // With the registry not started the result is empty as well, so in that case it does not prove
    // that anything is locked.
    if ((rows.isEmpty() && releasing.isEmpty()) || !registry_.isStarted())
        return refused;
    const QString folder = folderKey(dbFolder);
    const QString name = tableKey(table);
    const QString key = LocalKey(folder, name);
    QHash<qint64, int> ending; // released rows no batch holds any more -> locks taken since
    QVector<qint64> stillHeld; // released rows another batch still holds
    QVector<qint64> wanted; // rows no batch of this session holds yet
    QVector<qint64> counted; // rows another batch holds, counted once more
    {
        QMutexLocker lock(&local_->mutex);
        syncBatches();
        // Releases come before new rows. A row in both lists whose last batch ends goes to ending
        // and then to wanted; with no lock taken since, its store Count drops to 0, is deleted and
        // is inserted again as 1.
        takeEndingBatchRows(key, releasing, ending, stillHeld);
        // Under our own table lock the new rows need no locks of their own, so only the releases
        // are carried out.
        if (local_->tableLocks.value(key) == 0) {
            QHash<qint64, Local::BatchRow>& held = local_->batchRows[key];
            QSet<qint64> seen;
            wanted.reserve(rows.size());
            for (const qint64 row : rows) {
                if (seen.contains(row))
                    continue;
                seen.insert(row);
                const auto it = held.find(row);
                if (it != held.end()) {
                    // The store has one lock for all batches of a row, so a further batch is
                    // counted in memory only.
                    ++it->batches;
                    counted.append(row);
                } else {
                    wanted.append(row);
                }
            }
            // The brackets above create an entry for an unknown table; an empty one is not left
            // behind.
            if (held.isEmpty())
                local_->batchRows.remove(key);
        }
    }
    // All changes were counts in memory, so the store is not visited.
    if (wanted.isEmpty() && ending.isEmpty())
        return refused;
    quint64 generation = 0;
    try {
        storeBatch(folder, name, wanted, ending, refused, generation);
    } catch (...) {
        // Nothing of it reached the store: the memory is put back as it was.
        QMutexLocker lock(&local_->mutex);
        // After a new start of the registry the old counts mean nothing, and there is nothing to
        // put back. The mutex was free meanwhile, which is why rows are looked up again before
        // their counts change.
        if (local_->batchGeneration == registry_.generation()) {
            QHash<qint64, Local::BatchRow>& held = local_->batchRows[key];
            for (const qint64 row : std::as_const(counted))
                if (held.contains(row))
                    --held[row].batches;
            for (const qint64 row : std::as_const(stillHeld))
                if (held.contains(row))
                    ++held[row].batches;
            // A released row returns as one batch with its later locks: a value of 1 in ending
            // gives {1, 1}.
            for (auto it = ending.cbegin(); it != ending.cend(); ++it)
                held.insert(it.key(), {1, it.value()});
            if (held.isEmpty())
                local_->batchRows.remove(key);
        }
        throw;
    }
    QMutexLocker lock(&local_->mutex);
    syncBatches();
    if (local_->batchGeneration != generation)
        return refused; // the registry started anew meanwhile: nothing of it is held
    if (!wanted.isEmpty()) {
        QHash<qint64, Local::BatchRow>& held = local_->batchRows[key];
        // Rows enter the memory only after the store has accepted them, each with one batch and no
        // later locks.
        for (const qint64 row : std::as_const(wanted))
            if (!refused.contains(row))
                held.insert(row, {1, 0});
    }
    return refused;
}

// Needs the mutex held. Duplicates and rows in no batch are ignored. Two batches become one and
// the row goes to stillHeld; one becomes zero and the row goes to ending with its later locks.
void LockManager::takeEndingBatchRows(
    const QString& key, const QVector<qint64>& rows, QHash<qint64, int>& ending, QVector<qint64>& stillHeld)
{
    const auto held = local_->batchRows.find(key);
    if (held == local_->batchRows.end())
        return;
    QSet<qint64> seen;
    for (const qint64 row : rows) {
        if (seen.contains(row))
            continue;
        seen.insert(row);
        const auto it = held->find(row);
        if (it == held->end())
            continue;
        if (--it->batches > 0) {
            stillHeld.append(row); // another batch still holds it
            continue;
        }
        ending.insert(row, it->locks);
        held->erase(it);
    }
    if (held->isEmpty())
        local_->batchRows.erase(held);
}

// Releases first, then looks for table locks of others, then inserts row by row. A locked table
// throws, while a single locked row is only added to refused.
void LockManager::storeBatch(const QString& folder, const QString& name, const QVector<qint64>& wanted,
    const QHash<qint64, int>& ending, QHash<qint64, QString>& refused, quint64& generation)
{
    inStore([&](sqlite3* db, int self) {
        // Read inside the store call, so it names the start of the registry under which the rows
        // were written; lockRecords compares it later.
        generation = registry_.generation();
        if (!ending.isEmpty()) {
            // A row locked again since its batch (an edit not posted yet) keeps that lock.
            SessionRegistry::Query update(db,
                "UPDATE Locks SET Count = Count + ?1 WHERE Folder = ?2 AND TableName = ?3 AND Kind = 0"
                " AND RowId = ?4 AND SessionNo = ?5");
            for (auto it = ending.cbegin(); it != ending.cend(); ++it) {
                // The store has 1 for the batch and must end at the locks taken since, so the
                // difference is that number minus 1. From 0 follows -1 and the entry is deleted
                // below; 3 adds 2 and leaves Count 3.
                if (it.value() == 1)
                    continue; // the batch's lock becomes the one taken since
                update.bind(1, qint64(it.value() - 1)).bind(2, folder).bind(3, name).bind(4, it.key());
                update.bind(5, self).exec();
                update.reset();
            }
            // One statement removes all entries of this session and table that the loop brought to
            // zero.
            SessionRegistry::Query(db,
                "DELETE FROM Locks WHERE Folder = ?1 AND TableName = ?2 AND Kind = 0 AND SessionNo = ?3"
                " AND Count <= 0")
                .bind(1, folder)
                .bind(2, name)
                .bind(3, self)
                .exec();
        }
        if (wanted.isEmpty())
            return;
        // Other sessions' locks on the table: a few rows they edit, or their batches.
        QList<Conflict> tableLocks;
        QHash<qint64, Conflict> rowHolders;
        {
            // One query for the whole table replaces one per wanted row. The block ends it before
            // stale sessions are dropped from the tables it reads.
            SessionRegistry::Query q(db,
                "SELECT l.SessionNo, l.Kind, l.RowId, s.UserName FROM Locks l JOIN Sessions s ON s.SessionNo "
                "= "
                "l.SessionNo WHERE l.Folder = ?1 AND l.TableName = ?2 AND l.SessionNo <> ?3 AND l.Kind IN "
                "(0, 2, 3)");
            q.bind(1, folder).bind(2, name).bind(3, self);
            const QSet<qint64> wantedSet(wanted.cbegin(), wanted.cend());
            while (q.step()) {
                const Conflict c{int(q.integer(0)), int(q.integer(1)), q.text(3)};
                if (c.kind != RecordLock)
                    tableLocks.append(c);
                else if (wantedSet.contains(q.integer(2)))
                    rowHolders.insert(q.integer(2), c);
            }
        }
        // Stale holders are dropped with their locks; each session is asked once.
        QHash<int, bool> alive;
        // The answer is remembered per session, so many rows held by one session cost a single
        // dropIfStale call.
        const auto isAlive = [&](int session) {
            const auto known = alive.constFind(session);
            if (known != alive.cend())
                return *known;
            const bool live = !registry_.dropIfStale(db, session);
            alive.insert(session, live);
            return live;
        };
        // Leaving by exception also gives up the releases above; lockRecords then restores its
        // memory to match.
        for (const Conflict& c : std::as_const(tableLocks))
            if (isAlive(c.session))
                throwConflict(RecordLock, c);
        SessionRegistry::Query insert(db,
            "INSERT INTO Locks (Folder, TableName, Kind, RowId, SessionNo, Count) VALUES (?1, ?2, 0, ?3, ?4, "
            "1)"
            " ON CONFLICT (Folder, TableName, Kind, RowId, SessionNo) DO UPDATE SET Count = Count + 1");
        for (const qint64 row : std::as_const(wanted)) {
            const auto holder = rowHolders.constFind(row);
            // A row whose holder turns out to be stale is treated as free and inserted.
            if (holder != rowHolders.cend() && isAlive(holder->session)) {
                refused.insert(row, holder->user);
                continue;
            }
            insert.bind(1, folder).bind(2, name).bind(3, row).bind(4, self).exec();
            insert.reset();
        }
    });
}

// With no new rows nothing can be refused, so the result needs no look.
void LockManager::unlockRecords(const QString& dbFolder, const QString& table, const QVector<qint64>& rows)
{
    lockRecords(dbFolder, table, {}, rows);
}

void LockManager::lockTable(const QString& dbFolder, const QString& table, bool exclusive)
{
    // Comes before the count: if the lock is refused, the exception leaves tableLocks untouched
    // and record locks keep going to the store. Table kinds use row 0.
    acquire(dbFolder, table, exclusive ? ExclusiveLock : WriteLock, 0);
    if (registry_.isStarted()) {
        QMutexLocker lock(&local_->mutex);
        ++local_->tableLocks[LocalKey(folderKey(dbFolder), tableKey(table))];
    }
}

// The exclusive flag must be the one given to lockTable, since it selects the store entry to
// lower.
void LockManager::unlockTable(const QString& dbFolder, const QString& table, bool exclusive)
{
    if (registry_.isStarted()) {
        const QString key = LocalKey(folderKey(dbFolder), tableKey(table));
        QHash<qint64, int> pending;
        {
            QMutexLocker lock(&local_->mutex);
            // Write and exclusive locks share this count. With both held it goes from 2 to 1, and
            // the record locks stay in memory until the second one ends.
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
    // The table lock goes last, after the row locks are in the store, so no other session can get
    // in between.
    release(dbFolder, table, exclusive ? ExclusiveLock : WriteLock, 0);
}

// Writes the registration at once and is not tracked in uses, so heartbeats do not remove it;
// unregisterOpen has to.
void LockManager::registerOpen(const QString& dbFolder, const QString& table)
{
    acquire(dbFolder, table, OpenTable, 0);
}

void LockManager::unregisterOpen(const QString& dbFolder, const QString& table)
{
    release(dbFolder, table, OpenTable, 0);
}

// Needs the mutex held. A new start of the registry makes the written and owed marks void, but
// tables with open cursors keep their entry so that leaveTable still finds its count.
void LockManager::syncGeneration(quint64 generation)
{
    if (local_->generation == generation)
        return;
    local_->generation = generation;
    for (auto it = local_->uses.begin(); it != local_->uses.end();) {
        it->written = 0;
        it->owed = false;
        it = it->open > 0 ? std::next(it) : local_->uses.erase(it);
    }
}

// Checks an open by reading alone and leaves the registration to the next store write, which keeps
// opening a table cheap. Throws if another live session has it open exclusively; each successful
// call needs one leaveTable.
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
        // The table is already registered or about to be, so a further cursor is only counted.
        if (use != local_->uses.end() && (use->written > 0 || use->owed)) {
            // A dropped session has lost its registrations: opens fail as they did before.
            if (registry_.isLost())
                registry_.ensureAlive();
            ++use->open;
            return;
        }
        // Flag and test share the mutex, so one caller alone installs the heartbeat work, and does
        // so after the mutex is free.
        setWork = !local_->beatWorkSet;
        local_->beatWorkSet = true;
    }
    if (setWork)
        registry_.setBeatWork([this](sqlite3* db, int sessionNo) { releaseLeftTables(db, sessionNo); });
    const bool free = freeOfOthers(folder, name, OpenTable, 0);
    if (!free)
        acquire(dbFolder, table, OpenTable, 0); // refuses it, or drops a stale holder and registers
    QMutexLocker lock(&local_->mutex);
    syncGeneration(registry_.generation());
    Local::Use& use = local_->uses[key];
    use.folder = folder;
    use.table = name;
    ++use.open;
    // In this case acquire has already written the registration, so it counts as written and
    // nothing is owed.
    if (!free) {
        ++use.written;
    } else if (use.written == 0) {
        // Owed only if no other call has registered the table while the mutex was free.
        use.owed = true;
        queueWriteOwed();
    }
}

// The store entry stays for now. A table opened again before the next heartbeat finds it still
// registered and needs no new write.
void LockManager::leaveTable(const QString& dbFolder, const QString& table)
{
    const QString key = LocalKey(folderKey(dbFolder), tableKey(table));
    QMutexLocker lock(&local_->mutex);
    const auto use = local_->uses.find(key);
    if (use != local_->uses.end() && use->open > 0)
        --use->open;
}

// Needs the mutex held. Clears the owed marks as it collects them, so a failed write has to go to
// giveBackOwed and a successful one to owedWritten.
LockManager::Owed LockManager::takeOwed()
{
    syncGeneration(registry_.generation());
    Owed owed;
    owed.generation = local_->generation;
    for (auto it = local_->uses.begin(); it != local_->uses.end();) {
        if (!it->owed) {
            ++it;
            continue;
        }
        it->owed = false;
        if (it->open > 0) {
            owed.opens.append({it->folder, it->table});
            ++it;
        } else {
            // Left before it was written: no one needs to see it any more.
            it = it->written > 0 ? std::next(it) : local_->uses.erase(it);
        }
    }
    return owed;
}

// Must run inside a store call. A list from an earlier start of the registry is not written, since
// its session entry no longer applies.
void LockManager::writeOwed(sqlite3* db, int self, const Owed& owed)
{
    if (owed.opens.isEmpty() || owed.generation != registry_.generation())
        return;
    SessionRegistry::Query insert(db,
        "INSERT INTO Locks (Folder, TableName, Kind, RowId, SessionNo, Count) VALUES (?1, ?2, 1, 0, ?3, 1)"
        " ON CONFLICT (Folder, TableName, Kind, RowId, SessionNo) DO UPDATE SET Count = Count + 1");
    for (const auto& [folder, table] : owed.opens) {
        insert.bind(1, folder).bind(2, table).bind(3, self).exec();
        insert.reset();
    }
}

void LockManager::owedWritten(const Owed& owed)
{
    QMutexLocker lock(&local_->mutex);
    if (owed.generation != local_->generation)
        return;
    for (const auto& [folder, table] : owed.opens) {
        // The entry may have been erased while the store was written. Creating it again with no
        // cursor but one registration lets the heartbeat find and remove the store entry.
        Local::Use& use = local_->uses[LocalKey(folder, table)];
        use.folder = folder;
        use.table = table;
        ++use.written; // a use left meanwhile is unregistered by the next heartbeat
    }
}

void LockManager::giveBackOwed(const Owed& owed)
{
    QMutexLocker lock(&local_->mutex);
    if (owed.generation != local_->generation)
        return;
    for (const auto& [folder, table] : owed.opens) {
        const auto use = local_->uses.find(LocalKey(folder, table));
        // Skips uses that are gone and those that another path has registered meanwhile; marking
        // them would register the table twice.
        if (use != local_->uses.end() && use->written == 0)
            use->owed = true;
    }
    queueWriteOwed();
}

// Runs a piece of store work together with the opens still owed, so they cost no write of their
// own. Call it without the mutex held; exceptions of the work, conflicts included, reach the
// caller.
void LockManager::inStore(const std::function<void(sqlite3*, int)>& work)
{
    Owed owed;
    {
        QMutexLocker lock(&local_->mutex);
        owed = takeOwed();
    }
    try {
        if (registry_.runInStore([&](sqlite3* db) {
                const int self = registry_.sessionNumber();
                // Both parts share one store call, so when the work throws, the owed opens are
                // taken as unwritten too and given back.
                writeOwed(db, self, owed);
                work(db, self);
            }))
            owedWritten(owed);
    } catch (...) {
        giveBackOwed(owed);
        throw;
    }
}

void LockManager::queueWriteOwed()
{
    // One queued call serves all requests made before it runs. Without an application object there
    // is no event loop to run it, and what is owed waits for the next store write or heartbeat.
    if (local_->writeQueued || !QCoreApplication::instance())
        return;
    local_->writeQueued = true;
    QMetaObject::invokeMethod(
        &local_->context, [this] { writeOwed(); }, Qt::QueuedConnection);
}

void LockManager::writeOwed()
{
    // Done before the mutex is taken, since it locks it itself, and even while owed writes are on
    // hold.
    releaseUndone();
    Owed owed;
    {
        QMutexLocker lock(&local_->mutex);
        // Cleared before the test for holds; otherwise the last hold's end would take the write as
        // still queued and skip it.
        local_->writeQueued = false;
        if (local_->holds > 0)
            return; // the last hold's end queues it again
        owed = takeOwed();
    }
    if (owed.opens.isEmpty() || registry_.isLost())
        return;
    try {
        if (registry_.runInStore([&](sqlite3* db) { writeOwed(db, registry_.sessionNumber(), owed); }))
            owedWritten(owed);
    } catch (const EDatabaseError& e) {
        // Kept for the next write: a registration is never dropped while its table is open.
        WriteEngineLog(e.message());
        giveBackOwed(owed);
    }
}

// Heartbeat work: removes registrations of tables without a cursor and writes owed ones. It gets
// the connection passed in and so runs its own transaction instead of going through inStore.
void LockManager::releaseLeftTables(sqlite3* db, int sessionNo)
{
    QList<Local::Use> left;
    Owed owed;
    {
        QMutexLocker lock(&local_->mutex);
        owed = takeOwed();
        for (auto it = local_->uses.begin(); it != local_->uses.end();) {
            if (it->open == 0) {
                // Only uses that reached the store need a release there; the others are just
                // forgotten.
                if (it->written > 0)
                    left.append(*it);
                it = local_->uses.erase(it);
            } else {
                ++it;
            }
        }
    }
    if (left.isEmpty() && owed.opens.isEmpty())
        return;
    try {
        // The program's other connection to the store waits for this write as for its own.
        const std::lock_guard<OwnStoreTurns> turn(registry_.ownTurns());
        try {
            // Takes SQLite's write lock at the start, so the transaction cannot fail later on the
            // step from reading to writing.
            SessionRegistry::Query(db, "BEGIN IMMEDIATE").exec();
            writeOwed(db, sessionNo, owed);
            for (const Local::Use& use : left) {
                for (const char* sql :
                    {"UPDATE Locks SET Count = Count - ?1 WHERE Folder = ?2 AND TableName = ?3"
                     " AND Kind = 1 AND RowId = 0 AND SessionNo = ?4",
                        "DELETE FROM Locks WHERE Folder = ?2 AND TableName = ?3 AND Kind = 1 AND RowId = 0"
                        " AND SessionNo = ?4 AND Count <= 0"}) {
                    // Subtracts all of this use's registrations at once. With two written and a
                    // Count of 3, one entry made through registerOpen remains.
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
            // The plain call ignores its own outcome, so the error that led here is the one passed
            // on.
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    } catch (...) {
        // Has to come before the locker below, because it locks the same mutex.
        giveBackOwed(owed);
        // Kept for the next beat: a registration is never dropped while it is still owed.
        QMutexLocker lock(&local_->mutex);
        for (const Local::Use& use : left) {
            Local::Use& back = local_->uses[LocalKey(use.folder, use.table)];
            back.folder = use.folder;
            back.table = use.table;
            // Added and not assigned, since the table may have been opened and registered again
            // meanwhile.
            back.written += use.written;
        }
        throw;
    }
    // Reached only after the commit, so the opens are counted as written once they really are.
    owedWritten(owed);
}

bool LockManager::holdsTableLock(const QString& folder, const QString& name) const
{
    // Our own write or exclusive lock keeps every other one out (a dropped session fails at its
    // commit), so a post under it costs no registry read.
    if (!registry_.isStarted())
        return false;
    QMutexLocker lock(&local_->mutex);
    return local_->tableLocks.value(LocalKey(folder, name)) > 0;
}

// For writing, a write lock or an exclusive open of another session counts; for reading, only an
// exclusive open does.
bool LockManager::isTableLockedByOther(const QString& dbFolder, const QString& table, bool forWrite)
{
    if (forWrite)
        return !firstTableLockedByOther(dbFolder, {table}).isEmpty();
    const QString folder = folderKey(dbFolder);
    const QString name = tableKey(table);
    if (holdsTableLock(folder, name))
        return false;
    bool locked = false;
    // Uses the writing store call although it only asks a question, because liveConflict may drop
    // stale holders.
    registry_.runInStore([&](sqlite3* db) {
        locked = liveConflict(registry_, db,
            readConflicts(db, conflictSql(OpenTable), folder, name, registry_.sessionNumber(), 0))
                     .has_value();
    });
    return locked;
}

// Returns the name as the caller spelled it, the first in the order given, or an empty string if
// all are free.
QString LockManager::firstTableLockedByOther(const QString& dbFolder, const QStringList& tables)
{
    const QString folder = folderKey(dbFolder);
    QStringList asked;
    // Tables under our own lock are left out, as no other session can have one there; if none
    // remain, the store is not visited.
    for (const QString& table : tables)
        if (!holdsTableLock(folder, tableKey(table)))
            asked.append(table);
    if (asked.isEmpty())
        return {};
    QString locked;
    registry_.runInStore([&](sqlite3* db) {
        // A write needs the same freedom as an open, plus no write lock.
        const char* sql
            = "SELECT l.SessionNo, l.Kind, s.UserName FROM Locks l JOIN Sessions s ON s.SessionNo = "
              "l.SessionNo"
              " WHERE l.Folder = ?1 AND l.TableName = ?2 AND l.SessionNo <> ?3 AND l.Kind IN (2, 3)";
        for (const QString& table : asked)
            if (liveConflict(registry_, db,
                    readConflicts(db, sql, folder, tableKey(table), registry_.sessionNumber(), 0))
                    .has_value()) {
                locked = table;
                return;
            }
    });
    return locked;
}

// Forgets the memory first, then deletes every entry of this session in the store, registrations
// by registerOpen included.
void LockManager::releaseAll()
{
    {
        QMutexLocker lock(&local_->mutex);
        local_->tableLocks.clear();
        local_->recordLocks.clear();
        local_->batchRows.clear();
        local_->txLocks.clear();
        local_->endingAfterTx.clear();
        local_->undoneReleases.clear();
        for (auto it = local_->uses.begin(); it != local_->uses.end();) {
            it->written = 0;
            it->owed = false;
            // Open cursors keep their count though they are no longer registered, so a later
            // leaveTable still matches.
            it = it->open > 0 ? std::next(it) : local_->uses.erase(it);
        }
    }
    registry_.runInStore([&](sqlite3* db) {
        SessionRegistry::Query(db, "DELETE FROM Locks WHERE SessionNo = ?")
            .bind(1, registry_.sessionNumber())
            .exec();
    });
}

// While such an object lives, the queued writeOwed leaves owed opens alone; inStore and heartbeats
// still write them. Holds are counted and may be nested.
LockManager::HoldOwedWrites::HoldOwedWrites()
{
    LockManager& locks = LockManager::instance();
    QMutexLocker lock(&locks.local_->mutex);
    ++locks.local_->holds;
}

LockManager::HoldOwedWrites::~HoldOwedWrites()
{
    LockManager& locks = LockManager::instance();
    QMutexLocker lock(&locks.local_->mutex);
    // Queued even if nothing is owed; writeOwed then finds an empty list and returns.
    if (--locks.local_->holds == 0)
        locks.queueWriteOwed();
}
