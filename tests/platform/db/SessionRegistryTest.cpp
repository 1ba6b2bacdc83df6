#include "platform/db/locks/SessionRegistry.h"

#include "platform/db/locks/LockManager.h"
#include "platform/db/locks/RecordLockBatch.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/EngineLog.h"
#include "platform/db/store/Session.h"
#include "platform/db/store/SyncCounter.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/BulkRows.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QThread>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <iostream>
#include <optional>
#include <string>
#include <utility>

namespace
{

// A registry that poses as a program on another host, with a clock the test moves.
struct FakeHost {
    qint64 clockMs = 1000;
    SessionRegistry registry;

    explicit FakeHost(const QString& hostId, qint64 pid = 4242)
        : registry(options(hostId, pid, &clockMs))
    {
    }

    static SessionRegistry::Options options(const QString& hostId, qint64 pid, qint64* clock)
    {
        SessionRegistry::Options o;
        o.identity = {hostId, hostId, pid, 0};
        o.monotonicMs = [clock] { return *clock; };
        o.beatIntervalMs = 0; // beats only when the test says so
        return o;
    }
};

constexpr const char* SessionPeerEnv = "VERIMO_SESSION_PEER_NETDIR";
constexpr const char* SessionPeerSyncEnv = "VERIMO_SESSION_PEER_SYNC_MS";

const QString LostMessage = QStringLiteral("Dieses Programm steht nicht mehr in der Sitzungsliste im "
                                           "Netzverzeichnis, seine Sperren gelten nicht mehr. Bitte das "
                                           "Programm neu starten.");

} // namespace

TEST(SessionRegistry, NotStartedMeansOneUser)
{
    SessionRegistry r;
    EXPECT_FALSE(r.isStarted());
    EXPECT_EQ(r.sessionNumber(), 0);
    EXPECT_EQ(r.countSessions(), 1);
    EXPECT_NO_THROW(r.heartbeat());
    if (!SessionRegistry::instance().isStarted()) {
        EXPECT_EQ(CountDatabaseUsers(), 1);
    }
}

TEST(SessionRegistry, NumbersAreLowestFreeAndEntriesListed)
{
    TempDir net;
    FakeHost a(QStringLiteral("host-a"));
    FakeHost b(QStringLiteral("host-b"));
    FakeHost c(QStringLiteral("host-c"));
    const QString dir = net.file(QStringLiteral("netdir")); // created on start
    a.registry.start(dir, QStringLiteral("Anna"));
    b.registry.start(dir, QStringLiteral("Bernd"));
    EXPECT_EQ(a.registry.sessionNumber(), 1);
    EXPECT_EQ(b.registry.sessionNumber(), 2);
    EXPECT_EQ(a.registry.countSessions(), 2);
    EXPECT_TRUE(QFileInfo::exists(QDir(dir).filePath(QStringLiteral("Sessions.sqlite"))));

    a.registry.stop();
    EXPECT_FALSE(a.registry.isStarted());
    EXPECT_EQ(b.registry.countSessions(), 1);
    c.registry.start(dir, QStringLiteral("Carla"));
    EXPECT_EQ(c.registry.sessionNumber(), 1);

    const QList<SessionInfo> list = b.registry.sessions();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].number, 1);
    EXPECT_EQ(list[0].userName, QStringLiteral("Carla"));
    EXPECT_EQ(list[0].hostName, QStringLiteral("host-c"));
    EXPECT_EQ(list[1].userName, QStringLiteral("Bernd"));
    EXPECT_TRUE(list[1].lastBeat.isValid());
}

TEST(SessionRegistry, StartOnUnusableFolderIsAnIoError)
{
    TempDir net;
    QFile blocker(net.file(QStringLiteral("datei")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SessionRegistry r;
    try {
        r.start(net.file(QStringLiteral("datei/unter")), QStringLiteral("Anna"));
        FAIL() << "started on a file";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.code(), DbErrorCode::Io);
    }
    EXPECT_FALSE(r.isStarted());
}

TEST(SessionRegistry, SilentSessionOfAnotherHostIsDroppedAfterTheStaleTime)
{
    TempDir net;
    FakeHost watcher(QStringLiteral("host-a"));
    FakeHost silent(QStringLiteral("host-b"));
    watcher.registry.start(net.path(), QStringLiteral("Anna"));
    silent.registry.start(net.path(), QStringLiteral("Bernd"));
    LockManager silentLocks(silent.registry);
    LockManager watcherLocks(watcher.registry);
    silentLocks.lockRecord(net.path(), QStringLiteral("Kunden"), 7);

    const qint64 staleMs = qint64(SessionRegistry::DefaultStaleSeconds) * 1000;
    EXPECT_EQ(watcher.registry.countSessions(), 2); // first sight starts the watch
    watcher.clockMs += staleMs - 1000;
    EXPECT_EQ(watcher.registry.countSessions(), 2);
    silent.clockMs += 10'000;
    silent.registry.heartbeat(); // a beat seen restarts the watch
    watcher.clockMs += 2000;
    EXPECT_EQ(watcher.registry.countSessions(), 2);
    watcher.clockMs += staleMs - 1000;
    EXPECT_THROW(watcherLocks.lockRecord(net.path(), QStringLiteral("Kunden"), 7), EDatabaseError);

    watcher.clockMs += 2000; // now silent for longer than the stale time
    EXPECT_EQ(watcher.registry.countSessions(), 1);
    EXPECT_NO_THROW(watcherLocks.lockRecord(net.path(), QStringLiteral("Kunden"), 7));

    // The dropped program learns it on its next beat and does not go on without its locks.
    silent.registry.heartbeat();
    EXPECT_TRUE(silent.registry.isLost());
    EXPECT_EQ(watcher.registry.countSessions(), 1);
    for (qint64 row : {7, 8}) {
        try {
            silentLocks.lockRecord(net.path(), QStringLiteral("Kunden"), row);
            FAIL() << "lock taken by a dropped session";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.code(), DbErrorCode::SessionLost);
            EXPECT_EQ(e.message(), LostMessage);
        }
    }
    // Its number goes to the next program; its sign-off leaves that program's locks alone.
    FakeHost next(QStringLiteral("host-c"));
    next.registry.start(net.path(), QStringLiteral("Carla"));
    ASSERT_EQ(next.registry.sessionNumber(), silent.registry.sessionNumber());
    LockManager nextLocks(next.registry);
    nextLocks.lockRecord(net.path(), QStringLiteral("Kunden"), 9);
    silent.registry.stop();
    try {
        watcherLocks.lockRecord(net.path(), QStringLiteral("Kunden"), 9);
        FAIL() << "lock of the new session was lost";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.code(), DbErrorCode::RecordLocked);
    }
}

TEST(SessionRegistry, DeadProcessOnThisHostIsDroppedAtOnce)
{
    TempDir net;
    const SessionRegistry::Identity me = SessionRegistry::currentProcess();
    SessionRegistry live;
    live.start(net.path(), QStringLiteral("Anna"));
    {
        SessionRegistry::Options o;
        o.identity = me;
        o.identity.pid = 99'999'999; // above any process id the system hands out
        SessionRegistry dead(o);
        dead.start(net.path(), QStringLiteral("Bernd"));
        EXPECT_EQ(dead.sessionNumber(), 2);
        EXPECT_EQ(live.countSessions(), 1);
        EXPECT_EQ(dead.sessionNumber(), 2); // it does not know yet
    }
    EXPECT_EQ(live.countSessions(), 1);
}

// --- two real programs ----------------------------------------------------------------------

// The second program: serves commands from the other test process on stdin. Skipped unless
// started by SessionProcesses.
TEST(SessionPeer, Serve)
{
    const QString netDir = qEnvironmentVariable(SessionPeerEnv);
    if (netDir.isEmpty())
        GTEST_SKIP() << "runs only as the peer of SessionProcesses";
    std::optional<SyncCounter> slowStore;
    if (const int delay = qEnvironmentVariableIntValue(SessionPeerSyncEnv); delay > 0)
        slowStore.emplace(0, delay);
    SessionRegistry& registry = SessionRegistry::instance();
    LockManager& locks = LockManager::instance();
    registry.start(netDir, QStringLiteral("Partner"));
    std::cout << "PEER READY " << registry.sessionNumber() << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
        const QStringList args = QString::fromStdString(line).split(u'\t');
        const QString& cmd = args.value(0);
        try {
            if (cmd == u"quit")
                break;
            if (cmd == u"lock")
                locks.lockRecord(args.value(1), args.value(2), args.value(3).toLongLong());
            else if (cmd == u"unlock")
                locks.unlockRecord(args.value(1), args.value(2), args.value(3).toLongLong());
            else if (cmd == u"locktable")
                locks.lockTable(args.value(1), args.value(2), false);
            else if (cmd == u"unlocktable")
                locks.unlockTable(args.value(1), args.value(2), false);
            else if (cmd == u"count")
                std::cout << "PEER COUNT " << CountDatabaseUsers() << std::endl;
            std::cout << "PEER OK" << std::endl;
        } catch (const EDatabaseError& e) {
            std::cout << "PEER ERR " << int(e.code()) << std::endl;
        }
    }
    registry.stop();
}

namespace
{

class SessionPeer
{
public:
    // storeSyncMs: each sync of the lock store waits this long, as on a slow file server.
    explicit SessionPeer(const QString& netDir, int storeSyncMs = 0)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(SessionPeerEnv), netDir);
        env.insert(QString::fromLatin1(SessionPeerSyncEnv), QString::number(storeSyncMs));
        proc_.setProcessEnvironment(env);
        proc_.setProcessChannelMode(QProcess::SeparateChannels);
        proc_.start(
            QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=SessionPeer.Serve")});
    }
    ~SessionPeer()
    {
        if (proc_.state() != QProcess::NotRunning) {
            proc_.kill();
            proc_.waitForFinished(30'000);
        }
    }

    // The next line the peer answered with (without "PEER "), empty when it fell silent.
    QString answer()
    {
        for (;;) {
            while (proc_.canReadLine()) {
                const QString line = QString::fromUtf8(proc_.readLine()).trimmed();
                if (line.startsWith(QStringLiteral("PEER ")))
                    return line.mid(5);
            }
            if (!proc_.waitForReadyRead(60'000))
                return {};
        }
    }

    void send(const QStringList& command) { proc_.write((command.join(u'\t') + u'\n').toUtf8()); }
    QString ask(const QStringList& command)
    {
        send(command);
        return answer();
    }

    void killHard()
    {
        proc_.kill(); // SIGKILL: no chance to sign off
        proc_.waitForFinished(30'000);
    }

private:
    QProcess proc_;
};

struct InstanceGuard {
    ~InstanceGuard() { SessionRegistry::instance().stop(); }
};

} // namespace

TEST(SessionProcesses, CountLocksAndDeathAcrossTwoPrograms)
{
    if (!qEnvironmentVariableIsEmpty(SessionPeerEnv))
        GTEST_SKIP();
    TempDir net;
    TempDir data;
    const QString folder = data.path();
    SessionRegistry::instance().start(net.path(), QStringLiteral("Haupt"));
    InstanceGuard guard;
    LockManager& locks = LockManager::instance();

    SessionPeer peer(net.path());
    ASSERT_EQ(peer.answer(), QStringLiteral("READY 2"));
    EXPECT_EQ(CountDatabaseUsers(), 2);
    EXPECT_EQ(peer.ask({QStringLiteral("count")}), QStringLiteral("COUNT 2"));
    EXPECT_EQ(peer.answer(), QStringLiteral("OK"));

    // A row the peer edits is locked here, and back.
    const QString recordLocked = QStringLiteral("ERR %1").arg(int(DbErrorCode::RecordLocked));
    const QString tableLocked = QStringLiteral("ERR %1").arg(int(DbErrorCode::TableLocked));
    EXPECT_EQ(peer.ask({QStringLiteral("lock"), folder, QStringLiteral("Kunden.DB"), QStringLiteral("5")}),
        QStringLiteral("OK"));
    try {
        locks.lockRecord(folder, QStringLiteral("kunden"), 5);
        FAIL() << "row locked twice";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.code(), DbErrorCode::RecordLocked);
        EXPECT_EQ(e.message(), QStringLiteral("Datensatz ist gesperrt von Partner."));
    }
    EXPECT_NO_THROW(locks.lockRecord(folder, QStringLiteral("kunden"), 6));
    EXPECT_EQ(peer.ask({QStringLiteral("lock"), folder, QStringLiteral("KUNDEN"), QStringLiteral("6")}),
        recordLocked);
    locks.unlockRecord(folder, QStringLiteral("Kunden"), 6);
    EXPECT_EQ(peer.ask({QStringLiteral("unlock"), folder, QStringLiteral("Kunden.DB"), QStringLiteral("5")}),
        QStringLiteral("OK"));
    EXPECT_NO_THROW(locks.lockRecord(folder, QStringLiteral("kunden"), 5));
    locks.unlockRecord(folder, QStringLiteral("kunden"), 5);

    // The peer's write lock: reading stays possible, writing does not.
    EXPECT_EQ(
        peer.ask({QStringLiteral("locktable"), folder, QStringLiteral("Rechkopf.DB")}), QStringLiteral("OK"));
    EXPECT_TRUE(locks.isTableLockedByOther(folder, QStringLiteral("rechkopf"), true));
    EXPECT_FALSE(locks.isTableLockedByOther(folder, QStringLiteral("rechkopf"), false));
    try {
        locks.lockRecord(folder, QStringLiteral("Rechkopf.db"), 9);
        FAIL() << "row of a write-locked table locked";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.code(), DbErrorCode::TableLocked);
    }
    EXPECT_THROW(locks.lockTable(folder, QStringLiteral("Rechkopf"), false), EDatabaseError);
    EXPECT_EQ(peer.ask({QStringLiteral("unlocktable"), folder, QStringLiteral("Rechkopf.DB")}),
        QStringLiteral("OK"));
    EXPECT_FALSE(locks.isTableLockedByOther(folder, QStringLiteral("rechkopf"), true));
    locks.lockTable(folder, QStringLiteral("Rechkopf"), false);
    EXPECT_EQ(peer.ask({QStringLiteral("lock"), folder, QStringLiteral("Rechkopf.DB"), QStringLiteral("1")}),
        tableLocked);
    locks.unlockTable(folder, QStringLiteral("Rechkopf"), false);

    // The peer dies while it holds a row: its entry and its lock go with it.
    EXPECT_EQ(peer.ask({QStringLiteral("lock"), folder, QStringLiteral("Kunden"), QStringLiteral("8")}),
        QStringLiteral("OK"));
    EXPECT_THROW(locks.lockRecord(folder, QStringLiteral("Kunden"), 8), EDatabaseError);
    peer.killHard();
    EXPECT_EQ(CountDatabaseUsers(), 1);
    EXPECT_NO_THROW(locks.lockRecord(folder, QStringLiteral("Kunden"), 8));
    locks.releaseAll();
}

// The beats come from the registry's own thread while the program does nothing else.
TEST(SessionRegistry, BeatsComeFromAThreadOfTheirOwn)
{
    TempDir net;
    SessionRegistry::Options o;
    o.beatIntervalMs = 20;
    SessionRegistry r(o);
    r.start(net.path(), QStringLiteral("Anna"));
    sqlite3* db = nullptr;
    ASSERT_EQ(
        sqlite3_open_v2(QDir(net.path()).filePath(QStringLiteral("Sessions.sqlite")).toUtf8().constData(),
            &db, SQLITE_OPEN_READONLY, nullptr),
        SQLITE_OK);
    const auto beat = [&] {
        qint64 value = -1;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT Beat FROM Sessions", -1, &st, nullptr) == SQLITE_OK
            && sqlite3_step(st) == SQLITE_ROW)
            value = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        return value;
    };
    const qint64 first = beat();
    QElapsedTimer waited;
    waited.start();
    while (beat() <= first + 2 && waited.elapsed() < 30'000)
        QThread::msleep(10);
    EXPECT_GT(beat(), first + 2);
    sqlite3_close(db);
    r.stop();
}

// A program whose beats stop past the stale time (a frozen machine, a stalled process) is dropped
// by another workstation with all its locks; its next write fails instead of going on unprotected.
TEST(SessionRegistry, DroppedSessionLosesItsNextWrite)
{
    if (!qEnvironmentVariableIsEmpty(SessionPeerEnv))
        GTEST_SKIP();
    TempDir net;
    TempDir data;
    auto db = Session::instance().database(data.path());
    TTableDef def;
    def.name = QStringLiteral("Kunden.DB");
    def.fields = {{"K_Nr", ftInteger, 0}, {"K_Name", ftString, 20}};
    def.indexes = {{"", "K_Nr", ixPrimary | ixUnique}};
    db->createTable(def);
    {
        Table t(data.path(), QStringLiteral("Kunden"));
        t.open();
        t.appendRecord({1, QStringLiteral("Anna")});
    }
    FakeHost watcher(QStringLiteral("host-watch"));
    watcher.registry.start(net.path(), QStringLiteral("Wache"));
    SessionRegistry& me = SessionRegistry::instance();
    InstanceGuard guard;
    const qint64 staleMs = qint64(SessionRegistry::DefaultStaleSeconds) * 1000;
    // The watcher's clock runs past the stale time between two looks (again, should this
    // program's beat thread have beaten in between).
    const auto dropMe = [&] {
        int count = watcher.registry.countSessions();
        for (int i = 0; i < 5 && count > 1; ++i) {
            watcher.clockMs += staleMs + 1000;
            count = watcher.registry.countSessions();
        }
        return count == 1;
    };

    using Step = std::function<void(Table&, std::optional<Transaction>&)>;
    const auto newRow = [](Table& t) {
        t.append();
        t.fieldByName(QStringLiteral("K_Nr"))->setAsInteger(2);
        t.fieldByName(QStringLiteral("K_Name"))->setAsString(QStringLiteral("Bernd"));
    };
    // A run's batch of record locks goes with the session: the watcher may take the row, and
    // the run's own edit of it fails at the latest at its post.
    std::optional<RecordLockBatch> batch;
    LockManager watcherLocks(watcher.registry);
    const auto editUnderBatch = [&](Table& t, auto&) {
        EXPECT_NO_THROW(watcherLocks.lockRecord(data.path(), QStringLiteral("Kunden"), t.rowId()));
        watcherLocks.unlockRecord(data.path(), QStringLiteral("Kunden"), t.rowId());
        t.edit();
        t.fieldByName(QStringLiteral("K_Name"))->setAsString(QStringLiteral("Lauf"));
        t.post();
    };
    const struct {
        const char* what;
        Step before;
        Step write;
    } cases[] = {
        {"post", [&](Table& t, auto&) { newRow(t); }, [](Table& t, auto&) { t.post(); }},
        {"edit under a batch lock",
            [&](Table& t, auto&) {
                t.first();
                batch.emplace(t);
                EXPECT_TRUE(batch->lock({t.rowId()}).isEmpty());
            },
            editUnderBatch},
        {"bulk delete", [](Table& t, auto&) { t.first(); },
            [&](Table& t, auto&) {
                BulkRows(data.path(), QStringLiteral("Kunden")).deleteRows({t.rowId()});
            }},
        {"edit (record lock)", [](Table& t, auto&) { t.first(); }, [](Table& t, auto&) { t.edit(); }},
        {"delete", [](Table& t, auto&) { t.first(); }, [](Table& t, auto&) { t.deleteRecord(); }},
        {"commit",
            [&](Table& t, std::optional<Transaction>& tx) {
                tx.emplace(db);
                newRow(t);
                t.post();
            },
            [](Table&, std::optional<Transaction>& tx) { tx->commit(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        me.start(net.path(), QStringLiteral("Ich"));
        {
            Table t(data.path(), QStringLiteral("Kunden"));
            t.open();
            std::optional<Transaction> tx;
            c.before(t, tx);
            ASSERT_TRUE(dropMe());
            try {
                c.write(t, tx);
                ADD_FAILURE() << "written without a session";
            } catch (const EDatabaseError& e) {
                EXPECT_EQ(e.code(), DbErrorCode::SessionLost);
                EXPECT_EQ(e.message(), LostMessage);
            }
            t.cancel();
            batch.reset();
        }
        me.stop();
    }
    Table t(data.path(), QStringLiteral("Kunden"));
    t.open();
    EXPECT_EQ(t.recordCount(), 1);
    EXPECT_EQ(t.fieldByName(QStringLiteral("K_Name"))->asString(), QStringLiteral("Anna"));
    t.close();
    Session::instance().closeAll();
}

namespace
{
// The store's file change counter: it moves with every committed write (rollback journal).
quint32 StoreChangeCounter(const QString& netDir)
{
    QFile file(QDir(netDir).filePath(QStringLiteral("Sessions.sqlite")));
    if (!file.open(QIODevice::ReadOnly) || !file.seek(24))
        return 0;
    const QByteArray b = file.read(4);
    return b.size() == 4 ? (quint32(quint8(b[0])) << 24) | (quint32(quint8(b[1])) << 16)
            | (quint32(quint8(b[2])) << 8) | quint32(quint8(b[3]))
                         : 0;
}
} // namespace

// Rows locked and posted inside the program's write transaction are checked against the store
// but never written to it; a row still being edited at the commit is written then, and one another
// workstation took meanwhile fails the commit with its name.
TEST(SessionRegistry, RecordLocksInsideAWriteTransactionCostNoStoreWrite)
{
    if (!qEnvironmentVariableIsEmpty(SessionPeerEnv))
        GTEST_SKIP();
    TempDir net;
    TempDir data;
    auto db = Session::instance().database(data.path());
    TTableDef def;
    def.name = QStringLiteral("Kunden.DB");
    def.fields = {{"K_Nr", ftInteger, 0}, {"K_Name", ftString, 20}};
    def.indexes = {{"", "K_Nr", ixPrimary | ixUnique}};
    db->createTable(def);
    FakeHost other(QStringLiteral("host-bernd"));
    other.registry.start(net.path(), QStringLiteral("Bernd"));
    LockManager bernd(other.registry);
    SessionRegistry::instance().start(net.path(), QStringLiteral("Anna"));
    InstanceGuard guard;
    const QString table = QStringLiteral("Kunden");
    const auto berndLocks = [&](qint64 row) {
        try {
            bernd.lockRecord(data.path(), table, row);
        } catch (const EDatabaseError& e) {
            return e.message();
        }
        bernd.unlockRecord(data.path(), table, row);
        return QString();
    };
    {
        Table t(data.path(), table);
        t.open();
        for (int nr = 1; nr <= 3; ++nr)
            t.appendRecord({nr, QStringLiteral("Kunde")});
        t.first();
        bernd.lockRecord(data.path(), table, t.rowId()); // Bernd edits row 1
        const quint32 before = StoreChangeCounter(net.path());
        {
            Transaction tx(db);
            try {
                t.edit();
                ADD_FAILURE() << "row held elsewhere taken";
            } catch (const EDatabaseError& e) {
                EXPECT_EQ(e.code(), DbErrorCode::RecordLocked);
                EXPECT_EQ(e.message(), QStringLiteral("Datensatz ist gesperrt von Bernd."));
            }
            t.next();
            t.edit();
            t.fieldByName(QStringLiteral("K_Name"))->setAsString(QStringLiteral("Zwei"));
            t.post();
            t.next();
            t.edit(); // still being edited when the transaction ends
            tx.commit();
        }
        EXPECT_EQ(StoreChangeCounter(net.path()), before + 1);
        EXPECT_EQ(berndLocks(t.rowId()), QStringLiteral("Datensatz ist gesperrt von Anna."));
        t.cancel();
        EXPECT_EQ(berndLocks(t.rowId()), QString());

        // Bernd takes the row while this program's transaction holds it only in memory.
        Transaction tx(db);
        t.edit();
        bernd.lockRecord(data.path(), table, t.rowId());
        try {
            tx.commit();
            ADD_FAILURE() << "committed a row Bernd holds";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.code(), DbErrorCode::RecordLocked);
            EXPECT_EQ(e.message(), QStringLiteral("Datensatz ist gesperrt von Bernd."));
        }
    }
    Table check(data.path(), table);
    check.open();
    ASSERT_TRUE(check.locate(QStringLiteral("K_Nr"), 2));
    EXPECT_EQ(check.fieldByName(QStringLiteral("K_Name"))->asString(), QStringLiteral("Zwei"));
    check.close();
    Session::instance().closeAll();
}

// A store a crash or the file server left damaged is made anew at the next start, with a line in
// the log of what it found and what it did; it works as before for every program that starts on it.
TEST(SessionRegistry, DamagedStoreIsRebuiltAtTheNextStart)
{
    const struct {
        const char* what;
        qint64 offset;
    } cases[] = {{"header", 0}, {"a page of the lists", 4096}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir net;
        {
            FakeHost a(QStringLiteral("host-a"));
            a.registry.start(net.path(), QStringLiteral("Anna"));
            LockManager locks(a.registry);
            for (qint64 row = 1; row <= 200; ++row)
                locks.lockRecord(net.path(), QStringLiteral("Kunden"), row);
        }
        QFile file(QDir(net.path()).filePath(QStringLiteral("Sessions.sqlite")));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_GT(file.size(), c.offset + 512);
        ASSERT_TRUE(file.seek(c.offset));
        file.write(QByteArray(512, '\x5a'));
        file.close();

        QStringList log;
        SetEngineLogHook([&log](const QString& line) { log << line; });
        FakeHost b(QStringLiteral("host-b"));
        FakeHost d(QStringLiteral("host-d"));
        EXPECT_NO_THROW(b.registry.start(net.path(), QStringLiteral("Bernd")));
        SetEngineLogHook({});
        ASSERT_TRUE(b.registry.isStarted());
        // What it found, then what it did.
        ASSERT_EQ(log.size(), 2) << log.join(u'|').toStdString();
        EXPECT_TRUE(log.value(0).contains(QStringLiteral("scheint beschädigt")))
            << log.join(u'|').toStdString();
        EXPECT_TRUE(log.value(1).contains(QStringLiteral("war beschädigt und wurde neu angelegt")))
            << log.join(u'|').toStdString();
        d.registry.start(net.path(), QStringLiteral("Dora"));
        EXPECT_EQ(b.registry.countSessions(), 2);
        LockManager berndLocks(b.registry);
        LockManager doraLocks(d.registry);
        berndLocks.lockRecord(net.path(), QStringLiteral("Kunden"), 1);
        try {
            doraLocks.lockRecord(net.path(), QStringLiteral("Kunden"), 1);
            ADD_FAILURE() << "row locked twice";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Datensatz ist gesperrt von Bernd."));
        }
    }
}

namespace
{
// One row of the store's lock table changed in place, its index left as it was: the quick check
// sees nothing, every later write of that row fails.
void PutLockTableOutOfStep(const QString& storeFile)
{
    int rootPage = 0;
    int pageSize = 0;
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(storeFile.toUtf8().constData(), &db), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_schema WHERE name = 'Locks'", -1, &st, nullptr);
        if (sqlite3_step(st) == SQLITE_ROW)
            rootPage = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &st, nullptr);
        if (sqlite3_step(st) == SQLITE_ROW)
            pageSize = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
    ASSERT_GT(rootPage, 0);
    QFile file(storeFile);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek(qint64(rootPage - 1) * pageSize));
    QByteArray page = file.read(pageSize);
    const qsizetype at = page.indexOf("kunden");
    ASSERT_GE(at, 0);
    page[at + 5] = 'm';
    ASSERT_TRUE(file.seek(qint64(rootPage - 1) * pageSize));
    ASSERT_EQ(file.write(page), pageSize);
    // A new change counter, so that programs running on the store read the page again.
    ASSERT_TRUE(file.seek(24));
    QByteArray counter = file.read(4);
    counter[3] = char(counter[3] + 1);
    ASSERT_TRUE(file.seek(24));
    ASSERT_EQ(file.write(counter), 4);
}

QString QuickCheck(const QString& storeFile)
{
    sqlite3* db = nullptr;
    sqlite3_open(storeFile.toUtf8().constData(), &db);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr);
    QString result;
    if (sqlite3_step(st) == SQLITE_ROW)
        result = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return result;
}
} // namespace

// A lock row changed in place after a crash, its index not: the quick check passes it, every
// write of the row fails as "malformed". The next start finds it all the same and rebuilds the
// store with its line in the log; a program still running on it is told to start anew.
TEST(SessionRegistry, AnIndexOutOfStepIsRebuiltAtTheNextStartAndLosesTheRunningSession)
{
    if (!qEnvironmentVariableIsEmpty(SessionPeerEnv))
        GTEST_SKIP();
    TempDir net;
    const QString store = QDir(net.path()).filePath(QStringLiteral("Sessions.sqlite"));
    FakeHost a(QStringLiteral("host-a"));
    a.registry.start(net.path(), QStringLiteral("Anna"));
    LockManager annaLocks(a.registry);
    for (qint64 row = 1; row <= 20; ++row)
        annaLocks.lockRecord(net.path(), QStringLiteral("Kunden"), row);
    PutLockTableOutOfStep(store);
    ASSERT_EQ(QuickCheck(store), QStringLiteral("ok"));

    // The running program meets the damage when it deletes the changed row.
    try {
        annaLocks.releaseAll();
        ADD_FAILURE() << "wrote to a damaged store";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.code(), DbErrorCode::SessionLost);
        EXPECT_EQ(e.message(), LostMessage);
    }
    EXPECT_TRUE(a.registry.isLost());

    QStringList log;
    SetEngineLogHook([&log](const QString& line) { log << line; });
    FakeHost b(QStringLiteral("host-b"));
    EXPECT_NO_THROW(b.registry.start(net.path(), QStringLiteral("Bernd")));
    SetEngineLogHook({});
    ASSERT_TRUE(b.registry.isStarted());
    EXPECT_TRUE(log.join(u'|').contains(QStringLiteral("beschädigt und wurde neu angelegt")))
        << log.join(u'|').toStdString();
    LockManager berndLocks(b.registry);
    for (qint64 row = 1; row <= 20; ++row)
        EXPECT_NO_THROW(berndLocks.lockRecord(net.path(), QStringLiteral("Kunden"), row));
    EXPECT_EQ(b.registry.countSessions(), 1);
    try {
        annaLocks.lockRecord(net.path(), QStringLiteral("Kunden"), 1);
        ADD_FAILURE() << "a lost session took a lock";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.code(), DbErrorCode::SessionLost);
    }
}

namespace
{
void CutStore(const QString& storeFile, qint64 size)
{
    QFile file(storeFile);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_GT(file.size(), size);
    ASSERT_TRUE(file.resize(size));
}

void RunOnStore(const QString& storeFile, const char* sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(storeFile.toUtf8().constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Another store, made and left by a program on a folder beside, moved over the store's path.
void MoveOtherStoreOver(const QString& storeFile)
{
    const QString beside = QFileInfo(storeFile).dir().filePath(QStringLiteral("Anderer"));
    {
        FakeHost c(QStringLiteral("host-c"));
        c.registry.start(beside, QStringLiteral("Clara"));
        c.registry.stop();
    }
    const QString other = QDir(beside).filePath(QStringLiteral("Sessions.sqlite"));
    ASSERT_EQ(std::rename(QFile::encodeName(other).constData(), QFile::encodeName(storeFile).constData()), 0);
}

// What happens to the store file under a running program.
struct StoreSpoil {
    const char* what;
    std::function<void(const QString&)> spoil;
};
const StoreSpoil StoreEmptied{"emptied", [](const QString& f) { CutStore(f, 0); }};
const StoreSpoil StoreDeleted{"deleted", [](const QString& f) { ASSERT_TRUE(QFile::remove(f)); }};
const StoreSpoil StoreReplaced{"replaced by another store", [](const QString& f) { MoveOtherStoreOver(f); }};
} // namespace

// Every state of the store a running program can no longer read loses its session, as a drop by
// another program does: its next lock, its heartbeat and its look at itself say so. So does a
// store deleted or replaced under its open connection, which it could still read. The next start
// makes the store anew, and the program that lost its session takes no lock there.
TEST(SessionRegistry, AStoreARunningProgramCannotReadLosesItsSession)
{
    const StoreSpoil cases[] = {
        StoreEmptied,
        {"cut after its first page", [](const QString& f) { CutStore(f, 4096); }},
        {"cut inside its header", [](const QString& f) { CutStore(f, 60); }},
        {"the lock list dropped", [](const QString& f) { RunOnStore(f, "DROP TABLE Locks"); }},
        {"the session list dropped", [](const QString& f) { RunOnStore(f, "DROP TABLE Sessions"); }},
        {"no database",
            [](const QString& f) {
                QFile file(f);
                ASSERT_TRUE(file.open(QIODevice::ReadWrite));
                file.write(QByteArray(100, 'x'));
            }},
        StoreDeleted,
        StoreReplaced,
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir net;
        const QString store = QDir(net.path()).filePath(QStringLiteral("Sessions.sqlite"));
        FakeHost a(QStringLiteral("host-a"));
        a.registry.start(net.path(), QStringLiteral("Anna"));
        LockManager annaLocks(a.registry);
        for (qint64 row = 1; row <= 20; ++row)
            annaLocks.lockRecord(net.path(), QStringLiteral("Kunden"), row);
        c.spoil(store);

        for (const auto& use : std::initializer_list<std::pair<const char*, std::function<void()>>>{
                 {"a lock", [&] { annaLocks.lockRecord(net.path(), QStringLiteral("Kunden"), 500); }},
                 {"a look at itself", [&] { a.registry.ensureAlive(); }}}) {
            SCOPED_TRACE(use.first);
            try {
                use.second();
                ADD_FAILURE() << "went on with a store it cannot read";
            } catch (const EDatabaseError& e) {
                EXPECT_EQ(e.code(), DbErrorCode::SessionLost) << e.message().toStdString();
                EXPECT_EQ(e.message(), LostMessage);
            }
        }
        EXPECT_TRUE(a.registry.isLost());

        FakeHost b(QStringLiteral("host-b"));
        ASSERT_NO_THROW(b.registry.start(net.path(), QStringLiteral("Bernd")));
        LockManager berndLocks(b.registry);
        for (qint64 row = 1; row <= 20; ++row)
            EXPECT_NO_THROW(berndLocks.lockRecord(net.path(), QStringLiteral("Kunden"), row));
        EXPECT_EQ(b.registry.countSessions(), 1);
        EXPECT_THROW(annaLocks.lockRecord(net.path(), QStringLiteral("Kunden"), 1), EDatabaseError);
    }
}

// The store deleted under the running program, and at its path the journal of a write cut short:
// the program's connection takes that journal for its own store's and cannot play it back, so its
// next lock meets an I/O error at once. Its session is lost all the same, and told so.
TEST(SessionRegistry, AStoreDeletedUnderALeftJournalIsALostSession)
{
    TempDir net;
    const QString store = QDir(net.path()).filePath(QStringLiteral("Sessions.sqlite"));
    FakeHost a(QStringLiteral("host-a"));
    a.registry.start(net.path(), QStringLiteral("Anna"));
    LockManager annaLocks(a.registry);
    annaLocks.lockRecord(net.path(), QStringLiteral("Kunden"), 1);
    ASSERT_TRUE(QFile::remove(store));
    {
        QFile journal(store + QStringLiteral("-journal"));
        ASSERT_TRUE(journal.open(QIODevice::WriteOnly | QIODevice::Truncate));
        journal.write(QByteArray(512, '\x7f'));
    }
    QStringList log;
    SetEngineLogHook([&log](const QString& line) { log << line; });
    try {
        annaLocks.lockRecord(net.path(), QStringLiteral("Kunden"), 2);
        ADD_FAILURE() << "locked on a deleted store";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.code(), DbErrorCode::SessionLost) << e.message().toStdString();
        EXPECT_EQ(e.message(), LostMessage);
    }
    SetEngineLogHook({});
    EXPECT_TRUE(a.registry.isLost());
    EXPECT_EQ(log.filter(QStringLiteral("BEGIN IMMEDIATE")).size(), 1) << log.join(u'\n').toStdString();
}

// A heartbeat of the program's own beat thread meets the emptied store, or the store deleted or
// replaced under its connection, which SQLite then no longer writes: the session is lost before
// the program writes anything.
TEST(SessionRegistry, TheBeatThreadMeetsAStoreItCannotUse)
{
    for (const StoreSpoil& c : {StoreEmptied, StoreDeleted, StoreReplaced}) {
        SCOPED_TRACE(c.what);
        TempDir net;
        const QString store = QDir(net.path()).filePath(QStringLiteral("Sessions.sqlite"));
        SessionRegistry::Options o;
        o.identity = {QStringLiteral("host-beat"), QStringLiteral("host-beat"), 4243, 0};
        o.beatIntervalMs = 20;
        SessionRegistry r(o);
        r.start(net.path(), QStringLiteral("Anna"));
        // The beat thread has its connection once its first beat is in the store.
        const auto beats = [&store] {
            sqlite3* db = nullptr;
            sqlite3_stmt* st = nullptr;
            qint64 beat = 0;
            if (sqlite3_open_v2(store.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
                && sqlite3_prepare_v2(db, "SELECT MAX(Beat) FROM Sessions", -1, &st, nullptr) == SQLITE_OK
                && sqlite3_step(st) == SQLITE_ROW)
                beat = sqlite3_column_int64(st, 0);
            sqlite3_finalize(st);
            sqlite3_close(db);
            return beat;
        };
        QElapsedTimer waited;
        waited.start();
        while (beats() < 2 && waited.elapsed() < 60000)
            QThread::msleep(5);
        ASSERT_GE(beats(), 2);
        c.spoil(store);
        waited.restart();
        while (!r.isLost() && waited.elapsed() < 60000)
            QThread::msleep(5);
        EXPECT_TRUE(r.isLost());
    }
}

// A program killed at any moment of its writes to the store (each held up in its sync, where a
// file server spends its time) leaves a store the next start uses: the killed program's session is
// dropped and its locks with it.
TEST(SessionProcesses, AProgramKilledWhileWritingTheStoreLeavesAStoreTheNextStartUses)
{
    if (!qEnvironmentVariableIsEmpty(SessionPeerEnv))
        GTEST_SKIP();
    TempDir net;
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        {
            SessionPeer peer(net.path(), 40);
            ASSERT_TRUE(peer.answer().startsWith(QStringLiteral("READY")));
            // Locks asked without waiting; the kill comes after `round % 4` of them are answered.
            for (int row = 1; row <= 12; ++row)
                peer.send(
                    {QStringLiteral("lock"), net.path(), QStringLiteral("Kunden"), QString::number(row)});
            for (int n = 0; n < round % 4; ++n)
                ASSERT_EQ(peer.answer(), QStringLiteral("OK"));
            peer.killHard();
        }
        FakeHost next(SessionRegistry::currentProcess().hostId); // sees the killed program is gone
        ASSERT_NO_THROW(next.registry.start(net.path(), QStringLiteral("Dora")));
        EXPECT_EQ(next.registry.dropStaleSessions(), 0);
        EXPECT_EQ(next.registry.countSessions(), 1);
        LockManager locks(next.registry);
        EXPECT_NO_THROW(locks.lockRecord(net.path(), QStringLiteral("Kunden"), 1));
        next.registry.stop();
    }
}
