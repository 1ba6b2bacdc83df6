// The program's own connections to the session list, its registry's and its beat thread's, never
// meet as two workstations: a read of an action while the beat commits waits for its turn, not in
// SQLite's busy handler, and is neither told nor refused as another user's.
#include "platform/db/locks/OwnStoreTurns.h"

#include "MovedWaitClock.h"
#include "platform/db/locks/LockManager.h"
#include "platform/db/locks/SessionRegistry.h"
#include "platform/db/store/OtherWorkstationWait.h"
#include "support/AsAnAction.h"
#include "support/TempDir.h"

#include <QDir>
#include <QElapsedTimer>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <functional>
#include <optional>
#include <thread>

namespace
{

// The beat counter as stored (committed), read as another program reads it.
qint64 StoredBeat(const QString& store)
{
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    qint64 beat = -1;
    if (sqlite3_open_v2(store.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 60000);
        if (sqlite3_prepare_v2(db, "SELECT Beat FROM Sessions", -1, &st, nullptr) == SQLITE_OK
            && sqlite3_step(st) == SQLITE_ROW)
            beat = sqlite3_column_int64(st, 0);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return beat;
}

} // namespace

// The beat is held with its write done and its commit to come until the program's action reads the
// list (the road of every table an action opens); the action has long spent the time a first wait
// would have begun its bound with. The read takes its turn after the beat's commit and sees it;
// the action begins no wait for another workstation and is not refused.
TEST(OwnStoreTurns, AnActionReadingWhileTheBeatCommitsWaitsForItsTurnNotAsForAnotherUser)
{
    TempDir net;
    TempDir data;
    const QString store = QDir(net.path()).filePath(QStringLiteral("Sessions.sqlite"));
    std::atomic<bool> holdBeat{false};
    std::atomic<bool> beatHeld{false};
    std::atomic<bool> readDone{false};
    SessionRegistry* registry = nullptr;
    SessionRegistry::Options o;
    o.beatIntervalMs = 5;
    o.beatCommitting = [&] {
        if (!holdBeat.exchange(false))
            return;
        beatHeld = true;
        // Until the program waits for its turn, or has read past the beat.
        while (registry->ownTurns().waiting() == 0 && !readDone)
            std::this_thread::yield();
    };
    SessionRegistry r(o);
    registry = &r;
    r.start(net.path(), QStringLiteral("Anna"));
    LockManager locks(r);

    const qint64 before = StoredBeat(store);
    holdBeat = true;
    QElapsedTimer hang;
    hang.start();
    while (!beatHeld && hang.elapsed() < 60000)
        std::this_thread::yield();
    ASSERT_TRUE(beatHeld);
    const qint64 committed = StoredBeat(store);
    ASSERT_GE(committed, before);

    MovedWaitClock clock;
    int waits = 0;
    const auto shown = SetOtherWorkstationWaitShown([&waits] { ++waits; });
    const unsigned long long refusals = OtherWorkstationRefusals();
    qint64 seen = -1;
    std::optional<QString> failed;
    AsAnAction([&] {
        clock.moveOn(60000); // the action has worked on for a minute
        try {
            r.readInStore([&](sqlite3* db) {
                SessionRegistry::Query q(db, "SELECT Beat FROM Sessions WHERE SessionNo = ?");
                q.bind(1, r.sessionNumber());
                if (q.step())
                    seen = q.integer(0);
            });
            locks.useTable(data.path(), QStringLiteral("Kunden"));
        } catch (const EDatabaseError& e) {
            failed = e.message();
        }
    });
    readDone = true;
    SetOtherWorkstationWaitShown(shown);

    EXPECT_FALSE(failed) << failed.value_or(QString()).toStdString();
    EXPECT_GT(seen, committed) << "the read went past the beat's commit";
    EXPECT_EQ(waits, 0) << "the program waited for its own beat as for another workstation";
    EXPECT_EQ(OtherWorkstationRefusals(), refusals);
    locks.leaveTable(data.path(), QStringLiteral("Kunden"));
}
