/*
 * Keeps one session's entry in the store fresh from a background thread. The constructor starts
 * run(), which sleeps for the interval and then calls beatOnce(); that opens the connection when
 * there is none, updates the entry in a short transaction and afterwards calls the follow-up work.
 * A false result means the session is lost and ends the loop, while other database errors leave it
 * running. The destructor and the loop share only stopping_, guarded by mutex_.
 */
#include "platform/db/locks/SessionBeat.h"

#include "platform/db/locks/SessionRegistry.h"
#include "platform/db/store/EngineLog.h"
#include "platform/db/store/OtherWorkstationWait.h"
#include "platform/db/store/SqliteReason.h"
#include "platform/db/values/Errors.h"

#include <QDateTime>

#include <sqlite3.h>

#include <chrono>
#include <mutex>

SessionBeat::SessionBeat(const QString& storeFile, int number, const QString& token, int intervalMs,
    OwnStoreTurns& turns, std::function<void()> onLost, std::function<void(sqlite3*, int)> afterBeat,
    std::function<void()> committing)
    : storeFile_(storeFile)
    , number_(number)
    , token_(token)
    , intervalMs_(intervalMs)
    , turns_(turns)
    , onLost_(std::move(onLost))
    , afterBeat_(std::move(afterBeat))
    , committing_(std::move(committing))
{
    // Started last, when the members run() uses are initialised.
    thread_ = std::thread([this] { run(); });
}

SessionBeat::~SessionBeat()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // The thread may be in the middle of a beat, so db_ is closed only after the join.
    thread_.join();
    if (db_)
        sqlite3_close_v2(db_);
}

bool SessionBeat::beat(sqlite3* db, int number, const QString& token)
{
    SessionRegistry::Query(
        db, "UPDATE Sessions SET Beat = Beat + 1, BeatTime = ? WHERE SessionNo = ? AND Token = ?")
        .bind(1, QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs))
        .bind(2, number)
        .bind(3, token)
        .exec();
    // No changed row means the entry is gone, or its number now carries another token.
    return sqlite3_changes(db) > 0;
}

void SessionBeat::run()
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait_for(lock, std::chrono::milliseconds(intervalMs_), [this] { return stopping_; });
        if (stopping_)
            return;
        // Released during the beat, so the destructor can set stopping_ while the store is slow.
        lock.unlock();
        const bool alive = beatOnce();
        lock.lock();
        if (!alive) {
            onLost_();
            return;
        }
    }
}

// A store that is away for a moment is tried again on the next beat.
bool SessionBeat::beatOnce()
{
    try {
        // Covers opening and transaction, but ends before afterBeat_ runs.
        const std::lock_guard<OwnStoreTurns> turn(turns_);
        if (!db_)
            openStore();
        if (!beatInTransaction())
            return false;
    } catch (const EDatabaseError& e) {
        // A beat that gave way to the program, or met another workstation's long write, comes
        // again next time.
        if (e.code() != DbErrorCode::Busy)
            WriteEngineLog(e.message());
        return e.code() != DbErrorCode::SessionLost; // a damaged store has lost the session
    }
    if (afterBeat_)
        afterBeat_(db_, number_);
    return true;
}

bool SessionBeat::beatInTransaction()
{
    // Takes the write lock at once, so a busy store shows here and not at the update.
    SessionRegistry::Query(db_, "BEGIN IMMEDIATE").exec();
    try {
        const bool alive = beat(db_, number_, token_);
        if (committing_)
            committing_();
        SessionRegistry::Query(db_, "COMMIT").exec();
        return alive;
    } catch (...) {
        // SQLite may already have rolled back by itself after some errors; autocommit is then on
        // again.
        if (!sqlite3_get_autocommit(db_))
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void SessionBeat::openStore()
{
    const int rc = sqlite3_open_v2(storeFile_.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr);
    if (db_)
        BoundOtherWorkstationWaits(db_, &turns_.waiting());
    if (rc != SQLITE_OK || sqlite3_exec(db_, SessionsStorePragmas, nullptr, nullptr, nullptr) != SQLITE_OK) {
        // Code and message are read before the close, which ends the connection they come from.
        const int code = db_ ? sqlite3_errcode(db_) : rc;
        WriteEngineLog(QStringLiteral("Sitzungsliste: %1 beim Öffnen für den Herzschlag")
                           .arg(QString::fromUtf8(db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc))));
        sqlite3_close_v2(db_);
        // Lets the next beat open the store afresh.
        db_ = nullptr;
        throw EDatabaseError(
            FileRefusalText(QStringLiteral("Die Sitzungsliste kann nicht geöffnet werden"), code),
            DbErrorCode::Io);
    }
}
