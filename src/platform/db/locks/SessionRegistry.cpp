#include "platform/db/locks/SessionRegistry.h"

#include "platform/db/locks/SessionBeat.h"
#include "platform/db/store/EngineLog.h"
#include "platform/db/store/OtherWorkstationWait.h"
#include "platform/db/store/SharedFileMode.h"
#include "platform/db/store/SqliteReason.h"
#include "platform/db/values/Errors.h"

#include <QDir>
#include <QFile>
#include <QMutexLocker>
#include <QSysInfo>
#include <QUuid>

#include <sqlite3.h>

#include <chrono>
#include <mutex>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <unistd.h>

#include <cerrno>
#include <csignal>
#endif

QString SessionLostText()
{
    return QStringLiteral("Dieses Programm steht nicht mehr in der Sitzungsliste im Netzverzeichnis, "
                          "seine Sperren gelten nicht mehr. Bitte das Programm neu starten.");
}

namespace
{

// One text for every way a session ends without its program: dropped by another program, or its
// store emptied or damaged and so rebuilt by the next start.
[[noreturn]] void sessionLost()
{
    throw EDatabaseError(SessionLostText(), DbErrorCode::SessionLost);
}

// The store's own tables, which every statement on it needs.
bool tablesMissing(sqlite3* db)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db,
            "SELECT COUNT(*) FROM sqlite_schema WHERE type = 'table' AND name IN ('Sessions', 'Locks')", -1,
            &st, nullptr)
        != SQLITE_OK) {
        sqlite3_finalize(st);
        return false;
    }
    const bool missing = sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int(st, 0) < 2;
    sqlite3_finalize(st);
    return missing;
}

bool storeEmpty(sqlite3* db)
{
    sqlite3_stmt* st = nullptr;
    const bool empty = sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_schema", -1, &st, nullptr) == SQLITE_OK
        && sqlite3_step(st) == SQLITE_DONE;
    sqlite3_finalize(st);
    return empty;
}

// The store is in no state to tell this program's locks: SQLite found the file damaged or no
// database, or it was emptied (cut to nothing, its tables gone). The next start makes it anew.
bool unreadable(sqlite3* db, int rc)
{
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB
        || (primary == SQLITE_ERROR && tablesMissing(db));
}

// The failed statement goes to the log, the German text to the caller. A store this program
// cannot read any more has lost its session, as if another program dropped it; so has one SQLite
// no longer writes because its file was deleted or replaced under the connection. A store another
// workstation keeps busy beyond the wait is refused as a busy database is.
[[noreturn]] void storeError(sqlite3* db, const QString& what, const char* sql)
{
    const QString detail = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
    const int rc = db ? sqlite3_errcode(db) : SQLITE_OK;
    if (sql)
        WriteEngineLog(QStringLiteral("Sitzungsliste: %1 bei: %2").arg(detail, QString::fromUtf8(sql)));
    if (db && (unreadable(db, rc) || sqlite3_extended_errcode(db) == SQLITE_READONLY_DBMOVED))
        sessionLost();
    if ((rc & 0xff) == SQLITE_BUSY)
        ThrowBusy();
    throw EDatabaseError(
        FileRefusalText(QStringLiteral("Die Sitzungsliste im Netzverzeichnis kann nicht %1").arg(what), rc),
        DbErrorCode::Io);
}

void execSql(sqlite3* db, const char* sql)
{
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        sqlite3_free(err);
        storeError(db, QStringLiteral("bearbeitet werden"), sql);
    }
}

QString utcText(const QDateTime& t)
{
    return t.toUTC().toString(Qt::ISODateWithMs);
}

struct ProcessState {
    bool readable = false;
    bool zombie = false;
    qint64 start = 0;
};

// Linux tells state and start tick of a process; elsewhere nothing is read.
ProcessState readProcessState(qint64 pid)
{
    ProcessState st;
#ifdef Q_OS_LINUX
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return st;
    const QByteArray line = f.readAll();
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0)
        return st;
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    if (fields.size() < 20)
        return st;
    st.readable = true;
    st.zombie = fields[0] == "Z" || fields[0] == "X";
    st.start = fields[19].toLongLong();
#else
    Q_UNUSED(pid);
#endif
    return st;
}

bool processAlive(qint64 pid, qint64 expectedStart)
{
    if (pid <= 0)
        return false;
    const ProcessState st = readProcessState(pid);
    if (st.readable) {
        if (st.zombie)
            return false;
        if (expectedStart != 0 && st.start != 0 && st.start != expectedStart)
            return false; // the id was given to another program
        return true;
    }
#ifdef Q_OS_WIN
    HANDLE h = OpenProcess(SYNCHRONIZE, FALSE, DWORD(pid));
    if (!h)
        return GetLastError() == ERROR_ACCESS_DENIED;
    const bool running = WaitForSingleObject(h, 0) == WAIT_TIMEOUT;
    CloseHandle(h);
    return running;
#else
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
#endif
}

} // namespace

// --- Query --------------------------------------------------------------------------------

SessionRegistry::Query::Query(sqlite3* db, const char* sql)
    : db_(db)
{
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK)
        storeError(db, QStringLiteral("gelesen werden"), sql);
}

SessionRegistry::Query::~Query()
{
    sqlite3_finalize(stmt_);
}

SessionRegistry::Query& SessionRegistry::Query::bind(int index, qint64 value)
{
    bound(sqlite3_bind_int64(stmt_, index, value));
    return *this;
}

SessionRegistry::Query& SessionRegistry::Query::bind(int index, const QString& value)
{
    const QByteArray utf8 = value.toUtf8();
    bound(sqlite3_bind_text(stmt_, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT));
    return *this;
}

int SessionRegistry::Query::parameterCount() const
{
    return sqlite3_bind_parameter_count(stmt_);
}

void SessionRegistry::Query::bound(int rc)
{
    if (rc != SQLITE_OK)
        storeError(db_, QStringLiteral("bearbeitet werden"), sqlite3_sql(stmt_));
}

bool SessionRegistry::Query::step()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    storeError(db_, QStringLiteral("bearbeitet werden"), sqlite3_sql(stmt_));
}

void SessionRegistry::Query::exec()
{
    while (step()) { }
}

void SessionRegistry::Query::reset()
{
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

qint64 SessionRegistry::Query::integer(int column) const
{
    return sqlite3_column_int64(stmt_, column);
}

QString SessionRegistry::Query::text(int column) const
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(stmt_, column)) : QString();
}

// --- SessionRegistry ----------------------------------------------------------------------

SessionRegistry::Identity SessionRegistry::currentProcess()
{
    Identity id;
    id.hostName = QSysInfo::machineHostName();
    // Cloned machines and containers may share a machine id; the name tells them apart.
    id.hostId = id.hostName + u'/' + QString::fromLatin1(QSysInfo::machineUniqueId());
#ifdef Q_OS_WIN
    id.pid = qint64(GetCurrentProcessId());
#else
    id.pid = qint64(::getpid());
#endif
    id.processStart = readProcessState(id.pid).start;
    return id;
}

SessionRegistry::SessionRegistry()
    : SessionRegistry(Options{})
{
}

SessionRegistry::SessionRegistry(Options options)
    : options_(std::move(options))
{
    if (!options_.monotonicMs) {
        options_.monotonicMs = [] {
            return qint64(std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now().time_since_epoch())
                              .count());
        };
    }
}

SessionRegistry::~SessionRegistry()
{
    try {
        stop();
    } catch (const EDatabaseError&) {
        // the entry goes stale and is dropped by the next program
    }
}

SessionRegistry& SessionRegistry::instance()
{
    static SessionRegistry registry;
    return registry;
}

qint64 SessionRegistry::nowMs() const
{
    return options_.monotonicMs();
}

void SessionRegistry::begin()
{
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        storeError(db_, QStringLiteral("gesperrt werden"), "BEGIN IMMEDIATE");
}

void SessionRegistry::commit()
{
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK)
        return;
    try {
        storeError(db_, QStringLiteral("geschrieben werden"), "COMMIT");
    } catch (...) {
        rollback();
        throw;
    }
}

void SessionRegistry::rollback()
{
    if (!sqlite3_get_autocommit(db_))
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

void SessionRegistry::openStore(const QString& netDir)
{
    // The worker reads what is wrong; where, the log tells whoever mends it.
    if (!QDir().mkpath(netDir)) {
        WriteEngineLog(QStringLiteral("Netzverzeichnis %1 kann nicht angelegt werden").arg(netDir));
        throw EDatabaseError(
            QStringLiteral("Das Netzverzeichnis kann nicht angelegt werden."), DbErrorCode::Io);
    }
    const QString file = QDir(netDir).filePath(QStringLiteral("Sessions.sqlite"));
    CreateDatabaseFileForGroup(file);
    const int rc = sqlite3_open_v2(file.toUtf8().constData(), &db_,
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        WriteEngineLog(QStringLiteral("Sitzungsliste %1: %2 beim Öffnen")
                           .arg(QDir::toNativeSeparators(file),
                               QString::fromUtf8(db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc))));
        closeStore();
        throw EDatabaseError(
            FileRefusalText(
                QStringLiteral("Die Sitzungsliste im Netzverzeichnis kann nicht geöffnet werden"), rc),
            DbErrorCode::Io);
    }
    storeFile_ = StoreFileIdentity::at(file);
    BoundOtherWorkstationWaits(db_);
}

// The whole check: a quick one misses an index out of step with its table, which makes every
// later write of the row fail. The store is small, so it costs the start a moment and no sync.
// A store that lost one of its tables is damaged too: the sessions or locks it still lists tell
// nothing without the other. An empty file is a new store.
bool SessionRegistry::storeDamaged()
{
    return !integrityOk() || (tablesMissing(db_) && !storeEmpty(db_));
}

bool SessionRegistry::integrityOk()
{
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA integrity_check", -1, &st, nullptr);
    bool ok = false;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
        ok = rc == SQLITE_ROW
            && QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == u"ok";
        if (rc == SQLITE_ROW)
            rc = SQLITE_OK;
    }
    sqlite3_finalize(st);
    const int primary = rc & 0xff;
    if (rc != SQLITE_OK && primary != SQLITE_CORRUPT && primary != SQLITE_NOTADB)
        storeError(db_, QStringLiteral("gelesen werden"), "PRAGMA integrity_check");
    return ok;
}

QString SessionRegistry::storeName() const
{
    return QDir::toNativeSeparators(QString::fromUtf8(sqlite3_db_filename(db_, "main")));
}

// The store holds nothing but locks and sessions of running programs. Once damaged it can tell
// no one whether a row is held, so it is emptied while this start holds it alone: programs still
// listed in it find themselves dropped at their next lock and write nothing more, as after any drop.
void SessionRegistry::rebuildStore()
{
    int done = 0;
    sqlite3_db_config(db_, SQLITE_DBCONFIG_RESET_DATABASE, 1, &done);
    const int rc = sqlite3_exec(db_, "VACUUM", nullptr, nullptr, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_RESET_DATABASE, 0, &done);
    if (rc != SQLITE_OK)
        storeError(db_, QStringLiteral("neu angelegt werden"), "VACUUM");
}

void SessionRegistry::closeStore()
{
    if (db_)
        sqlite3_close_v2(db_);
    db_ = nullptr;
    storeFile_ = {};
}

void SessionRegistry::createSchema()
{
    execSql(db_,
        "CREATE TABLE IF NOT EXISTS Sessions ("
        " SessionNo INTEGER PRIMARY KEY, Token TEXT NOT NULL, UserName TEXT, HostId TEXT, HostName TEXT,"
        " Pid INTEGER, ProcessStart INTEGER, Started TEXT, Beat INTEGER NOT NULL DEFAULT 0, BeatTime TEXT);"
        "CREATE TABLE IF NOT EXISTS Locks ("
        " Folder TEXT NOT NULL, TableName TEXT NOT NULL, Kind INTEGER NOT NULL, RowId INTEGER NOT NULL,"
        " SessionNo INTEGER NOT NULL, Count INTEGER NOT NULL,"
        " PRIMARY KEY (Folder, TableName, Kind, RowId, SessionNo));"
        "CREATE INDEX IF NOT EXISTS LocksBySession ON Locks (SessionNo);");
}

void SessionRegistry::start(const QString& netDir, const QString& userName)
{
    QMutexLocker lock(&mutex_);
    if (db_)
        stop();
    {
        const std::lock_guard<OwnStoreTurns> turn(turns_);
        openStore(netDir);
        netDir_ = netDir;
        userName_ = userName;
        try {
            // Damage the check did not see shows on the first write.
            if (storeDamaged() || !registerAsFound()) {
                WriteEngineLog(QStringLiteral("Die Sitzungsliste %1 scheint beschädigt; sie wird erneut "
                                              "geprüft, sobald dieser Start sie allein hält.")
                                   .arg(storeName()));
                registerAlone();
            }
        } catch (...) {
            forget();
            throw;
        }
    }
    startBeats(QDir(netDir).filePath(QStringLiteral("Sessions.sqlite")));
}

void SessionRegistry::noteRebuilt()
{
    WriteEngineLog(
        QStringLiteral("Die Sitzungsliste %1 war beschädigt und wurde neu angelegt.").arg(storeName()));
}

// The usual start, on the store as the check found it; false when its first write finds it
// unreadable all the same.
bool SessionRegistry::registerAsFound()
{
    execSql(db_, SessionsStorePragmas);
    try {
        registerInTransaction();
    } catch (const EDatabaseError& e) {
        if (e.code() != DbErrorCode::SessionLost)
            throw;
        return false;
    }
    return true;
}

void SessionRegistry::registerInTransaction()
{
    try {
        begin();
        createSchema();
        dropStaleInTransaction();
        registerSelf();
        commit();
    } catch (...) {
        rollback();
        throw;
    }
}

// Several programs may start at once on a damaged store. Each looks at it again once it holds the
// store alone (its exclusive file lock, kept from the look to the commit of its session): the first
// makes it anew, the later ones find it sound and register beside the sessions made meanwhile.
void SessionRegistry::registerAlone()
{
    // A connection that read the damaged store may keep what it read after another start made it
    // anew: the second look takes a fresh one.
    const QString netDir = netDir_;
    closeStore();
    openStore(netDir);
    holdAlone();
    bool rebuilt = false;
    if (storeDamaged()) {
        rebuildStore();
        rebuilt = true;
        noteRebuilt();
    } else {
        WriteEngineLog(QStringLiteral("Die Sitzungsliste %1 wurde inzwischen an einem anderen Arbeitsplatz "
                                      "neu angelegt.")
                           .arg(storeName()));
    }
    execSql(db_, SessionsStorePragmas);
    try {
        registerInTransaction();
    } catch (const EDatabaseError& e) {
        // Damage no check sees shows on the first write; still alone, no one registered meanwhile.
        if (rebuilt || e.code() != DbErrorCode::SessionLost)
            throw;
        rebuildStore();
        noteRebuilt();
        registerInTransaction();
    }
    // The lock goes with the next read in the normal mode.
    execSql(db_, "PRAGMA locking_mode=NORMAL; SELECT 1 FROM sqlite_schema LIMIT 1");
}

// Takes the store's exclusive lock and keeps it past the end of the transaction that took it (the
// exclusive locking mode), until the mode is normal again. The transaction writes nothing; the
// reset flag lets it begin on a file that is no database at all. The mode changes only once the
// lock is held: waiting in it, a start would keep its shared lock, and two such starts would wait
// for each other.
void SessionRegistry::holdAlone()
{
    int done = 0;
    sqlite3_db_config(db_, SQLITE_DBCONFIG_RESET_DATABASE, 1, &done);
    const int rc = sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_exec(db_, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    sqlite3_db_config(db_, SQLITE_DBCONFIG_RESET_DATABASE, 0, &done);
    if (rc != SQLITE_OK)
        storeError(db_, QStringLiteral("gesperrt werden"), "BEGIN EXCLUSIVE");
}

void SessionRegistry::startBeats(const QString& storeFile)
{
    if (options_.beatIntervalMs > 0)
        beat_ = std::make_unique<SessionBeat>(
            storeFile, number_, token_, options_.beatIntervalMs, turns_, [this] { markLost(); },
            [this](sqlite3* db, int number) { runBeatWork(db, number); }, options_.beatCommitting);
}

void SessionRegistry::setBeatWork(std::function<void(sqlite3*, int)> work)
{
    std::lock_guard<std::mutex> lock(beatWorkMutex_);
    beatWork_ = std::move(work);
}

void SessionRegistry::runBeatWork(sqlite3* db, int number)
{
    std::lock_guard<std::mutex> lock(beatWorkMutex_);
    if (!beatWork_)
        return;
    try {
        beatWork_(db, number);
    } catch (const EDatabaseError& e) {
        WriteEngineLog(e.message());
    }
}

void SessionRegistry::markLost()
{
    if (!lost_.exchange(true))
        WriteEngineLog(QStringLiteral("Sitzung %1 steht nicht mehr in der Sitzungsliste, ihre Sperren "
                                      "gelten nicht mehr.")
                           .arg(number_));
}

void SessionRegistry::registerSelf()
{
    int number = 1;
    {
        Query q(db_, "SELECT SessionNo FROM Sessions ORDER BY SessionNo");
        while (q.step()) {
            if (q.integer(0) == number)
                ++number;
            else if (q.integer(0) > number)
                break;
        }
    }
    token_ = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString now = utcText(QDateTime::currentDateTimeUtc());
    Query(db_, "DELETE FROM Locks WHERE SessionNo = ?").bind(1, number).exec();
    Query(db_,
        "INSERT INTO Sessions (SessionNo, Token, UserName, HostId, HostName, Pid, ProcessStart, Started, "
        "Beat,"
        " BeatTime) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, ?)")
        .bind(1, number)
        .bind(2, token_)
        .bind(3, userName_)
        .bind(4, options_.identity.hostId)
        .bind(5, options_.identity.hostName)
        .bind(6, options_.identity.pid)
        .bind(7, options_.identity.processStart)
        .bind(8, now)
        .bind(9, now)
        .exec();
    number_ = number;
    lost_ = false;
    ++generation_;
}

void SessionRegistry::stop()
{
    QMutexLocker lock(&mutex_);
    beat_.reset();
    if (!db_)
        return;
    const std::lock_guard<OwnStoreTurns> turn(turns_);
    try {
        begin();
        Query(db_, "DELETE FROM Sessions WHERE SessionNo = ? AND Token = ?")
            .bind(1, number_)
            .bind(2, token_)
            .exec();
        // A dropped session's number may belong to another program by now, with its locks.
        if (sqlite3_changes(db_) > 0)
            Query(db_, "DELETE FROM Locks WHERE SessionNo = ?").bind(1, number_).exec();
        commit();
    } catch (const EDatabaseError& e) {
        rollback();
        // A store this program cannot read, or one gone from its path, holds nothing of its
        // session any more.
        const bool lost = e.code() == DbErrorCode::SessionLost || !storeFile_.stillAtPath();
        forget();
        if (!lost)
            throw;
    } catch (...) {
        rollback();
        forget();
        throw;
    }
    forget();
}

void SessionRegistry::forget()
{
    beat_.reset();
    closeStore();
    ++generation_;
    lost_ = false;
    number_ = 0;
    token_.clear();
    netDir_.clear();
    seen_.clear();
}

bool SessionRegistry::isStarted() const
{
    QMutexLocker lock(&mutex_);
    return db_ != nullptr;
}

int SessionRegistry::sessionNumber() const
{
    QMutexLocker lock(&mutex_);
    return number_;
}

QString SessionRegistry::netDir() const
{
    QMutexLocker lock(&mutex_);
    return netDir_;
}

QString SessionRegistry::userName() const
{
    QMutexLocker lock(&mutex_);
    return userName_;
}

void SessionRegistry::heartbeat()
{
    try {
        runInStore([this](sqlite3* db) {
            SessionBeat::beat(db, number_, token_);
            dropStaleInTransaction();
        });
    } catch (const EDatabaseError& e) {
        WriteEngineLog(e.message());
        return;
    }
    QMutexLocker lock(&mutex_);
    if (db_ && !lost_)
        runBeatWork(db_, number_);
}

void SessionRegistry::checkRegistered()
{
    if (lost_)
        sessionLost();
    lostIfGone();
    bool listed = false;
    try {
        // The lock list is named too, though no row of it is read: a store without it holds none
        // of this session's locks.
        Query q(db_,
            "SELECT 1 FROM Sessions WHERE SessionNo = ? AND Token = ?"
            " AND NOT EXISTS (SELECT 1 FROM Locks WHERE 0)");
        q.bind(1, number_).bind(2, token_);
        listed = q.step();
    } catch (const EDatabaseError& e) {
        if (e.code() == DbErrorCode::SessionLost)
            markLost();
        throw;
    }
    if (!listed) {
        markLost();
        sessionLost();
    }
}

// The connection would go on reading a store deleted or replaced under it, where this session
// still stands, while programs started since use the new one.
void SessionRegistry::lostIfGone()
{
    if (storeFile_.stillAtPath())
        return;
    WriteEngineLog(QStringLiteral("Die Sitzungsliste im Netzverzeichnis %1 wurde gelöscht oder ersetzt.")
                       .arg(QDir::toNativeSeparators(netDir_)));
    markLost();
    sessionLost();
}

void SessionRegistry::ensureAlive()
{
    QMutexLocker lock(&mutex_);
    const std::lock_guard<OwnStoreTurns> turn(turns_);
    if (db_)
        checkRegistered();
}

QList<SessionRegistry::Row> SessionRegistry::readRows()
{
    QList<Row> rows;
    Query q(db_, "SELECT SessionNo, Token, HostId, Pid, ProcessStart, Beat FROM Sessions ORDER BY SessionNo");
    while (q.step())
        rows.append({int(q.integer(0)), q.text(1), q.text(2), q.integer(3), q.integer(4), q.integer(5)});
    return rows;
}

bool SessionRegistry::isStale(const Row& row)
{
    if (row.token == token_)
        return false;
    const Identity& me = options_.identity;
    if (row.hostId == me.hostId) {
        if (row.pid == me.pid)
            return true; // left behind by an earlier program that had this process id
        return !processAlive(row.pid, row.processStart);
    }
    const qint64 now = nowMs();
    auto it = seen_.find(row.token);
    if (it == seen_.end() || it->beat != row.beat) {
        seen_.insert(row.token, {row.beat, now});
        return false;
    }
    return now - it->sinceMs > qint64(options_.staleSeconds) * 1000;
}

void SessionRegistry::dropSession(int number)
{
    Query(db_, "DELETE FROM Locks WHERE SessionNo = ?").bind(1, number).exec();
    Query(db_, "DELETE FROM Sessions WHERE SessionNo = ?").bind(1, number).exec();
}

int SessionRegistry::dropStaleInTransaction()
{
    int dropped = 0;
    const QList<Row> rows = readRows();
    QHash<QString, Seen> stillThere;
    for (const Row& row : rows) {
        if (isStale(row)) {
            dropSession(row.number);
            ++dropped;
        } else if (seen_.contains(row.token)) {
            stillThere.insert(row.token, seen_.value(row.token));
        }
    }
    seen_ = stillThere;
    Query(db_, "DELETE FROM Locks WHERE SessionNo NOT IN (SELECT SessionNo FROM Sessions)").exec();
    return dropped;
}

bool SessionRegistry::dropIfStale(sqlite3*, int number)
{
    for (const Row& row : readRows()) {
        if (row.number == number) {
            if (!isStale(row))
                return false;
            dropSession(number);
            seen_.remove(row.token);
            return true;
        }
    }
    return true; // already gone
}

bool SessionRegistry::runInStore(const std::function<void(sqlite3*)>& work)
{
    return inStoreTransaction(work, true);
}

bool SessionRegistry::readInStore(const std::function<void(sqlite3*)>& work)
{
    return inStoreTransaction(work, false);
}

bool SessionRegistry::inStoreTransaction(const std::function<void(sqlite3*)>& work, bool writing)
{
    QMutexLocker lock(&mutex_);
    if (!db_)
        return false;
    if (lost_)
        sessionLost();
    const std::lock_guard<OwnStoreTurns> turn(turns_);
    try {
        if (writing)
            begin();
        else if (sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
            storeError(db_, QStringLiteral("gelesen werden"), "BEGIN");
        checkRegistered();
        work(db_);
        commit();
    } catch (const EDatabaseError& e) {
        rollback();
        // A damaged store: nothing it tells of this session's locks holds any more. Nor does a
        // store deleted under the connection, whatever SQLite made of the file left at its path.
        if (e.code() == DbErrorCode::SessionLost)
            markLost();
        else
            lostIfGone();
        throw;
    } catch (...) {
        rollback();
        throw;
    }
    return true;
}

int SessionRegistry::dropStaleSessions()
{
    int dropped = 0;
    runInStore([&](sqlite3*) { dropped = dropStaleInTransaction(); });
    return dropped;
}

int SessionRegistry::countSessions()
{
    int count = 1;
    runInStore([&](sqlite3* db) {
        dropStaleInTransaction();
        Query q(db, "SELECT COUNT(*) FROM Sessions");
        count = q.step() ? int(q.integer(0)) : 0;
    });
    return count;
}

QList<SessionInfo> SessionRegistry::sessions()
{
    QList<SessionInfo> list;
    runInStore([&](sqlite3* db) {
        dropStaleInTransaction();
        Query q(db,
            "SELECT SessionNo, UserName, HostName, Pid, Started, BeatTime FROM Sessions ORDER BY SessionNo");
        while (q.step()) {
            SessionInfo s;
            s.number = int(q.integer(0));
            s.userName = q.text(1);
            s.hostName = q.text(2);
            s.pid = q.integer(3);
            s.started = QDateTime::fromString(q.text(4), Qt::ISODateWithMs);
            s.lastBeat = QDateTime::fromString(q.text(5), Qt::ISODateWithMs);
            list.append(s);
        }
    });
    return list;
}

int CountDatabaseUsers()
{
    SessionRegistry& r = SessionRegistry::instance();
    if (!r.isStarted())
        return 1;
    try {
        return r.countSessions();
    } catch (const EDatabaseError& e) {
        // Like the old user list: an unreadable list counts no one, so "only user" never holds.
        WriteEngineLog(e.message());
        return 0;
    }
}
