#pragma once

#include "platform/db/values/Errors.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>

class Database;
class SessionRegistry;
struct sqlite3;

// Record locks, table write locks, exclusive opens and the list of open tables, shared by all
// programs through the session registry's store and keyed by session number, so they vanish
// with a stale session. Without a started registry every call succeeds (single user).
//
// Every lock and every open is counted per session: the same session may take it again (two
// cursors of one program editing the same row), and it ends when the same number of unlock
// calls came in or with releaseAll(). Locks of one session never hinder that session.
//
// A record lock on a table whose write or exclusive lock this session holds is kept in memory:
// no other session can lock such a row meanwhile, and bulk writes then cost no store commit per
// row. Record locks still held when the table lock ends are written to the store then.
//
// A record lock taken while this program holds the write transaction of the row's database is
// only checked against the store and kept in memory: no other program writes that database
// before the commit, so a lock ended inside the transaction (an edit and post inside one
// store of a line) never reaches the store; one still held at the commit is written then.
// Every other record lock is taken under the same file write lock (an empty write transaction of
// the database, which costs no sync): a program that holds a lock only in memory has committed
// before another program can take that row, so the row it reads next is the committed one.
//
// A record lock of the store that ends while this program's write transaction on the row's
// database runs is released after that transaction's commit or rollback: what was written under
// it is committed before another program can take the row.
//
// Runs over many rows lock them a batch at a time (lockRecords): one store transaction checks
// and registers the batch, one releases it (unlockRecords). Meanwhile lockRecord and unlockRecord
// of these rows by this session cost no store write either.
//
// Tables are named without case and without a ".db" extension; folders compare as canonical
// absolute paths.
class LockManager
{
public:
    explicit LockManager(SessionRegistry& registry);
    ~LockManager();
    // The lock manager of this program, on SessionRegistry::instance().
    static LockManager& instance();

    // Throws EDatabaseError RecordLocked when another session holds the row, TableLocked when
    // another session holds a write lock or an exclusive open of the table.
    void lockRecord(const QString& dbFolder, const QString& table, qint64 rowId);
    void unlockRecord(const QString& dbFolder, const QString& table, qint64 rowId);

    // Record locks of many rows (each row once) in one store transaction. Rows another session
    // holds are left out and returned with the holder's user name (a lockRecord of such a row
    // refuses it with the engine's message); a row already in a batch of this session is
    // counted, not stored again. Throws TableLocked, as lockRecord does, when another session
    // holds the table. Under this session's own write lock of the table nothing is registered:
    // that lock covers the rows. `releasing` are rows of earlier batches whose batch lock ends in
    // the same store transaction, before the new ones are taken (as unlockRecords).
    QHash<qint64, QString> lockRecords(const QString& dbFolder, const QString& table,
        const QVector<qint64>& rows, const QVector<qint64>& releasing = {});
    // Ends one batch's lock of each of these rows (each row once), in one store transaction for
    // those no other batch holds; a row this session locked again meanwhile (lockRecord without
    // unlockRecord yet) stays locked until that ends.
    void unlockRecords(const QString& dbFolder, const QString& table, const QVector<qint64>& rows);
    // The engine's error for a row another session holds.
    static EDatabaseError recordLockedError(const QString& holder);

    // exclusive = false: a write lock (others read but do not write); refused while another
    // session holds a write lock, an exclusive open or a record lock of the table.
    // exclusive = true: refused while another session has the table open or locked in any way.
    // Throws EDatabaseError TableLocked.
    void lockTable(const QString& dbFolder, const QString& table, bool exclusive);
    void unlockTable(const QString& dbFolder, const QString& table, bool exclusive);

    // forWrite: another session holds a write lock or an exclusive open (this one may not
    // write); otherwise: another session holds an exclusive open (this one may not even read).
    bool isTableLockedByOther(const QString& dbFolder, const QString& table, bool forWrite);
    // The first of the tables another session keeps this one from writing (as
    // isTableLockedByOther with forWrite), all asked in one look at the session list; "" when none.
    QString firstTableLockedByOther(const QString& dbFolder, const QStringList& tables);

    // The engine reports every open and close of a table; an open is refused (TableLocked)
    // while another session holds the table exclusively.
    void registerOpen(const QString& dbFolder, const QString& table);
    void unregisterOpen(const QString& dbFolder, const QString& table);

    // The same for cursors that come and go often: opens are counted in memory. A table not
    // registered yet is checked against the store at once (an exclusive holder refuses it), and
    // registered with the session's next store write, at the end of the user's action or with
    // the next heartbeat, whichever comes first: all tables one action opens cost one commit, a
    // table opened and left within it none. A table no longer open stays registered until the
    // next heartbeat (or the session's end).
    void useTable(const QString& dbFolder, const QString& table);
    void leaveTable(const QString& dbFolder, const QString& table);
    // Writes the registrations owed so far in one store transaction; run at the end of an action.
    void writeOwed();
    // While one lives, the end of an action writes nothing owed: a start that repaints its splash
    // between many opens registers them all in one commit once the last hold ends.
    class HoldOwedWrites
    {
    public:
        HoldOwedWrites();
        ~HoldOwedWrites();
        HoldOwedWrites(const HoldOwedWrites&) = delete;
        HoldOwedWrites& operator=(const HoldOwedWrites&) = delete;
    };
    // Unregisters, in one transaction, every table left since, and registers those owed; run by
    // the heartbeat.
    void releaseLeftTables(sqlite3* db, int sessionNo);

    // The program's write transaction on the database in the folder ends: record locks taken
    // inside it and still held are written to the store (refused with the holder's name when
    // another session took the row meanwhile, so the commit fails). A rollback logs that refusal.
    void writeTransactionEnds(const QString& dbFolder, bool committing);
    // The write transaction has been committed or rolled back: record locks whose end waited for
    // it are released in one store transaction (a failure is logged; they end with the session).
    void writeTransactionEnded(const QString& dbFolder);
    // A record lock released inside a write transaction that was rolled back is still held: true
    // when it is, and it is the caller's again. Those not taken back end with the action.
    bool reclaimRecord(const QString& dbFolder, const QString& table, qint64 rowId);

    // Ends every lock and open of this session.
    void releaseAll();

    // The keys under which folders and tables are stored.
    static QString folderKey(const QString& dbFolder);
    static QString tableKey(const QString& table);

private:
    enum Kind { RecordLock = 0, OpenTable = 1, WriteLock = 2, ExclusiveLock = 3 };

    // This session holds a write or exclusive lock of the table (folder and name as keys).
    bool holdsTableLock(const QString& folder, const QString& name) const;
    void acquire(const QString& dbFolder, const QString& table, Kind kind, qint64 rowId);
    void release(const QString& dbFolder, const QString& table, Kind kind, qint64 rowId);

    void syncGeneration(quint64 generation); // with local_->mutex held
    void syncBatches(); // with local_->mutex held
    // Ends one batch lock of each row in memory: the rows whose last batch lock ends go into
    // `ending` (row -> locks taken since), the others into `stillHeld`; with local_->mutex held.
    void takeEndingBatchRows(const QString& key, const QVector<qint64>& rows, QHash<qint64, int>& ending,
        QVector<qint64>& stillHeld);
    // In one store transaction: ends the batch locks of `ending`, then checks `wanted` against
    // other sessions' locks and registers the free ones; the refused ones come back in `refused`.
    void storeBatch(const QString& folder, const QString& name, const QVector<qint64>& wanted,
        const QHash<qint64, int>& ending, QHash<qint64, QString>& refused, quint64& generation);
    // True when the row is in a batch of this session and the lock is counted in memory;
    // throws SessionLost when the session was dropped.
    bool lockInBatch(const QString& key, qint64 rowId);
    bool unlockInBatch(const QString& key, qint64 rowId); // with local_->mutex held
    // No live entry of another session stands against a request of the kind: a look at the
    // store that writes nothing. False also when a stale holder is in the way (acquire drops it).
    bool freeOfOthers(const QString& folder, const QString& name, Kind kind, qint64 rowId);
    // The database of the folder as this program has it open; none when it is not open or when
    // the registry stands for another program, whose transactions are not these.
    std::shared_ptr<Database> ownDatabase(const QString& dbFolder) const;
    // A record lock kept in memory inside the write transaction of the row's database.
    bool lockInTransaction(const QString& dbFolder, const QString& table, qint64 rowId);
    bool unlockInTransaction(const QString& key, qint64 rowId);
    // A record lock taken under the write lock of the row's database file; false when the database
    // is not open in this program (the lock is then taken as it is).
    bool lockUnderFileLock(const QString& dbFolder, const QString& table, qint64 rowId);
    // A store lock ending while the write transaction on the row's database runs waits for its end.
    bool releaseAfterTransaction(const QString& dbFolder, const QString& table, qint64 rowId);
    // Record locks of the folder released in the store in one transaction (a failure is logged:
    // they end with the session).
    struct Ending {
        QString name; // table key
        qint64 rowId = 0;
    };
    void releaseInStore(const QString& folder, const QList<Ending>& ending);
    void releaseUndone();
    // Runs work in one store transaction that also writes the owed table registrations.
    void inStore(const std::function<void(sqlite3*, int)>& work);
    struct Owed;
    Owed takeOwed(); // with local_->mutex held
    void writeOwed(sqlite3* db, int self, const Owed& owed);
    void owedWritten(const Owed& owed);
    void giveBackOwed(const Owed& owed);
    void queueWriteOwed(); // with local_->mutex held

    struct Local;
    SessionRegistry& registry_;
    std::unique_ptr<Local> local_;
};
