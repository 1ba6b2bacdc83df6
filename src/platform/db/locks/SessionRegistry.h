#pragma once

#include "platform/db/locks/OwnStoreTurns.h"
#include "platform/db/locks/StoreFileIdentity.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QRecursiveMutex>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

// Journal and sync level of every connection to Sessions.sqlite. A rollback journal: WAL needs
// memory shared between the programs, which a network share does not give. TRUNCATE keeps the
// journal file and costs no sync of its own at the end of a commit (PERSIST syncs its cleared
// header once more). NORMAL syncs the journal before the file is changed and the file at each
// commit, so a killed program never leaves a damaged store and a lock taken has reached the file
// server before the store is free again, also where the client caches writes; a power cut may
// cost the last commit, which only ever holds locks and sessions of programs gone with it.
inline constexpr const char* SessionsStorePragmas = "PRAGMA journal_mode=TRUNCATE; PRAGMA synchronous=NORMAL";

// The session's own text of its loss: start anew.
QString SessionLostText();

class SessionBeat;
struct sqlite3;
struct sqlite3_stmt;

// One running program as the registry lists it.
struct SessionInfo {
    int number = 0;
    QString userName;
    QString hostName;
    qint64 pid = 0;
    QDateTime started; // UTC
    QDateTime lastBeat; // UTC, as the session's own clock wrote it
};

// The sessions sharing the network control folder: the file Sessions.sqlite in netDir lists
// every running program (lowest free session number, user, host, process, heartbeat). Record
// and table locks (LockManager) live in the same file, keyed by session number, and vanish
// with their session.
//
// A session is stale, and is dropped with its locks, when
//  - it runs on this host and its process is gone (or the process id now belongs to another
//    program), or
//  - it runs on another host and its heartbeat counter has not moved for staleSeconds as
//    watched by this program's own monotonic clock (so clock differences between hosts do not
//    matter; a freshly started program waits that long before it drops a silent session).
// Heartbeats come from a thread of the registry with a connection of its own (SessionBeat), so
// a long operation of the program does not stop them; the registry's connection and the beat's
// use the store in turns (OwnStoreTurns), so the program never waits for its own beat as for
// another workstation. A session that finds itself dropped all
// the same, or its store in a state it cannot read (damaged, emptied, a table gone) or deleted or
// replaced under its open connection, has lost its locks: from then on every store operation and
// every commit of a database fails with EDatabaseError(SessionLost) until the program starts anew.
class SessionRegistry
{
public:
    static constexpr int DefaultStaleSeconds = 300;
    static constexpr int DefaultBeatIntervalMs = 15000;

    struct Identity {
        QString hostId; // stable machine id; decides whether the process id can be checked
        QString hostName;
        qint64 pid = 0;
        qint64 processStart = 0; // start tick of the process where the system tells it, else 0
    };
    static Identity currentProcess();

    struct Options {
        Identity identity = currentProcess();
        int staleSeconds = DefaultStaleSeconds;
        std::function<qint64()> monotonicMs; // default: a steady clock
        int beatIntervalMs = DefaultBeatIntervalMs; // 0: no beat thread, only heartbeat()
        // For tests: runs on the beat thread with a beat written and not yet committed.
        std::function<void()> beatCommitting;
    };

    SessionRegistry();
    explicit SessionRegistry(Options options);
    ~SessionRegistry();
    SessionRegistry(const SessionRegistry&) = delete;
    SessionRegistry& operator=(const SessionRegistry&) = delete;

    // The registry of this program.
    static SessionRegistry& instance();

    // Registers this program in netDir (created when missing). Throws EDatabaseError(Io).
    void start(const QString& netDir, const QString& userName);
    // Removes this program's entry and all its locks.
    void stop();
    bool isStarted() const;
    int sessionNumber() const; // 0 when not started
    QString netDir() const;
    QString userName() const;

    // Moves the heartbeat on now and drops stale sessions. Never throws: a store that cannot be
    // reached, or a session that was dropped, is logged.
    void heartbeat();
    // Throws EDatabaseError(SessionLost) when another program has dropped this session; nothing
    // when the registry is not started. Every write that relies on the locks checks it.
    void ensureAlive();
    bool isLost() const { return lost_; }
    // Live sessions after dropping stale ones.
    int countSessions();
    QList<SessionInfo> sessions();
    // Drops stale sessions and their locks now; returns how many were dropped.
    int dropStaleSessions();

    // --- for LockManager -----------------------------------------------------------------
    // A prepared statement on the registry store.
    class Query
    {
    public:
        Query(sqlite3* db, const char* sql);
        ~Query();
        Query(const Query&) = delete;
        Query& operator=(const Query&) = delete;
        Query& bind(int index, qint64 value);
        Query& bind(int index, const QString& value);
        int parameterCount() const;
        bool step(); // true while a row is there
        void exec(); // steps to the end
        // Ready to run again with new values (a statement prepared once for many rows).
        void reset();
        qint64 integer(int column) const;
        QString text(int column) const;

    private:
        void bound(int rc);

        sqlite3* db_;
        sqlite3_stmt* stmt_ = nullptr;
    };

    // Runs work inside one write transaction of the store. Returns false without running it
    // when the registry is not started (single user); throws SessionLost when this session was
    // dropped.
    bool runInStore(const std::function<void(sqlite3*)>& work);
    // The same for work that only reads: a read transaction, which writes nothing to the file.
    bool readInStore(const std::function<void(sqlite3*)>& work);
    // Inside runInStore: drops the session when it is stale; true when it was dropped.
    bool dropIfStale(sqlite3* db, int number);
    // Work done after each heartbeat of a live session (beat thread or heartbeat()), outside any
    // transaction, with the connection and the session number. Errors it throws are logged.
    // An empty function ends it.
    void setBeatWork(std::function<void(sqlite3*, int)> work);
    // Changes with every start and stop: store entries of another generation are gone.
    quint64 generation() const { return generation_; }
    // The turns of the program's own connections to the store: work on the beat thread's
    // connection (the beat work) holds its turn while it uses it.
    OwnStoreTurns& ownTurns() { return turns_; }

private:
    struct Row {
        int number = 0;
        QString token;
        QString hostId;
        qint64 pid = 0;
        qint64 processStart = 0;
        qint64 beat = 0;
    };

    void openStore(const QString& netDir);
    // A store a crash or the file server left damaged is emptied and made anew, once.
    bool registerAsFound();
    void registerAlone();
    void registerInTransaction();
    void holdAlone();
    void noteRebuilt();
    QString storeName() const;
    void rebuildStore();
    bool storeDamaged();
    bool integrityOk();
    void closeStore();
    void forget();
    void createSchema();
    void registerSelf();
    void startBeats(const QString& storeFile);
    void checkRegistered();
    // A store gone from its path, or another file there: this session is lost.
    void lostIfGone();
    void markLost();
    void runBeatWork(sqlite3* db, int number);
    bool isStale(const Row& row);
    void dropSession(int number);
    int dropStaleInTransaction();
    QList<Row> readRows();
    qint64 nowMs() const;
    bool inStoreTransaction(const std::function<void(sqlite3*)>& work, bool writing);
    void begin();
    void commit();
    void rollback();

    Options options_;
    mutable QRecursiveMutex mutex_; // taken before a turn, never inside one
    OwnStoreTurns turns_;
    sqlite3* db_ = nullptr;
    StoreFileIdentity storeFile_; // the store db_ opened, checked at each use
    QString netDir_;
    QString userName_;
    QString token_;
    int number_ = 0;
    std::atomic<bool> lost_{false};
    std::unique_ptr<SessionBeat> beat_;
    std::atomic<quint64> generation_{0};
    std::mutex beatWorkMutex_; // never held while taking mutex_
    std::function<void(sqlite3*, int)> beatWork_;
    struct Seen {
        qint64 beat;
        qint64 sinceMs;
    };
    QHash<QString, Seen> seen_; // other hosts' sessions by token
};

// Number of programs sharing the network control folder; 1 when the registry is not started,
// 0 when the list cannot be read (so a caller asking "am I the only user?" gets no).
int CountDatabaseUsers();
