#include "platform/db/locks/LockManager.h"

#include "platform/db/locks/SessionRegistry.h"
#include "platform/db/values/Errors.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

namespace
{

// Two programs on two hosts sharing one network folder, inside this test process.
class LockManagerTwoSessions : public ::testing::Test
{
protected:
    static SessionRegistry::Options host(const QString& id)
    {
        SessionRegistry::Options o;
        o.identity = {id, id, 4242, 0};
        o.monotonicMs = [] { return qint64(0); };
        return o;
    }

    void SetUp() override
    {
        anna.start(net.path(), QStringLiteral("Anna"));
        bernd.start(net.path(), QStringLiteral("Bernd"));
        folder = data.path();
    }

    // The error code of a call, or General when it went through.
    template <class Fn> static DbErrorCode codeOf(Fn fn)
    {
        try {
            fn();
        } catch (const EDatabaseError& e) {
            return e.code();
        }
        return DbErrorCode::General;
    }

    TempDir net;
    TempDir data;
    QString folder;
    SessionRegistry anna{host(QStringLiteral("host-anna"))};
    SessionRegistry bernd{host(QStringLiteral("host-bernd"))};
    LockManager annaLocks{anna};
    LockManager berndLocks{bernd};
};

constexpr DbErrorCode Ok = DbErrorCode::General;
constexpr DbErrorCode RecordLocked = DbErrorCode::RecordLocked;
constexpr DbErrorCode TableLocked = DbErrorCode::TableLocked;

} // namespace

TEST(LockManager, WithoutRegistryEverythingSucceeds)
{
    SessionRegistry idle;
    LockManager locks(idle);
    TempDir data;
    EXPECT_NO_THROW(locks.lockRecord(data.path(), QStringLiteral("Kunden"), 1));
    EXPECT_NO_THROW(locks.lockRecord(data.path(), QStringLiteral("Kunden"), 1));
    EXPECT_NO_THROW(locks.lockTable(data.path(), QStringLiteral("Kunden"), true));
    EXPECT_NO_THROW(locks.registerOpen(data.path(), QStringLiteral("Kunden")));
    EXPECT_FALSE(locks.isTableLockedByOther(data.path(), QStringLiteral("Kunden"), true));
    EXPECT_NO_THROW(locks.unlockRecord(data.path(), QStringLiteral("Kunden"), 1));
    EXPECT_NO_THROW(locks.releaseAll());
}

TEST(LockManager, NamesFoldCaseAndExtensionFoldersResolve)
{
    EXPECT_EQ(LockManager::tableKey(QStringLiteral("Artikel.db")),
        LockManager::tableKey(QStringLiteral("ARTIKEL")));
    EXPECT_EQ(LockManager::tableKey(QStringLiteral("artikel.DB")), QStringLiteral("artikel"));
    EXPECT_NE(
        LockManager::tableKey(QStringLiteral("Artikel2")), LockManager::tableKey(QStringLiteral("Artikel")));
    TempDir d;
    ASSERT_TRUE(QDir(d.path()).mkpath(QStringLiteral("sub")));
    EXPECT_EQ(LockManager::folderKey(d.path() + QStringLiteral("/sub/..")), LockManager::folderKey(d.path()));
    EXPECT_EQ(LockManager::folderKey(d.path() + u'/'), LockManager::folderKey(d.path()));
    EXPECT_EQ(LockManager::folderKey(d.file(QStringLiteral("neu/./x"))),
        LockManager::folderKey(d.file(QStringLiteral("neu/x"))));
}

TEST_F(LockManagerTwoSessions, RecordLocksAreCountedPerSession)
{
    annaLocks.lockRecord(folder, QStringLiteral("Kunden.DB"), 7);
    annaLocks.lockRecord(folder, QStringLiteral("kunden"), 7); // a second cursor of the same program
    try {
        berndLocks.lockRecord(folder + QStringLiteral("/."), QStringLiteral("KUNDEN"), 7);
        FAIL() << "row locked twice";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.code(), RecordLocked);
        EXPECT_EQ(e.message(), QStringLiteral("Datensatz ist gesperrt von Anna."));
    }
    EXPECT_EQ(codeOf([&] { berndLocks.lockRecord(folder, QStringLiteral("Kunden"), 8); }), Ok);
    EXPECT_EQ(codeOf([&] { berndLocks.lockRecord(folder, QStringLiteral("Objekte"), 7); }), Ok);
    EXPECT_EQ(
        codeOf([&] { berndLocks.lockRecord(data.file(QStringLiteral("x")), QStringLiteral("Kunden"), 7); }),
        Ok);

    annaLocks.unlockRecord(folder, QStringLiteral("Kunden"), 7);
    EXPECT_EQ(codeOf([&] { berndLocks.lockRecord(folder, QStringLiteral("Kunden"), 7); }), RecordLocked);
    annaLocks.unlockRecord(folder, QStringLiteral("Kunden"), 7);
    EXPECT_EQ(codeOf([&] { berndLocks.lockRecord(folder, QStringLiteral("Kunden"), 7); }), Ok);
    // An unlock of a lock never taken changes nothing.
    annaLocks.unlockRecord(folder, QStringLiteral("Kunden"), 7);
    EXPECT_EQ(codeOf([&] { annaLocks.lockRecord(folder, QStringLiteral("Kunden"), 7); }), RecordLocked);
}

TEST_F(LockManagerTwoSessions, WriteLockLetsOthersReadButNotWrite)
{
    annaLocks.lockTable(folder, QStringLiteral("Rechkopf.DB"), false);
    EXPECT_TRUE(berndLocks.isTableLockedByOther(folder, QStringLiteral("rechkopf"), true));
    EXPECT_FALSE(berndLocks.isTableLockedByOther(folder, QStringLiteral("rechkopf"), false));
    EXPECT_FALSE(annaLocks.isTableLockedByOther(folder, QStringLiteral("rechkopf"), true));
    const QStringList both{QStringLiteral("RechSatz.DB"), QStringLiteral("Rechkopf.DB")};
    EXPECT_EQ(berndLocks.firstTableLockedByOther(folder, both), QStringLiteral("Rechkopf.DB"));
    EXPECT_EQ(annaLocks.firstTableLockedByOther(folder, both), QString());
    EXPECT_EQ(codeOf([&] { berndLocks.registerOpen(folder, QStringLiteral("Rechkopf")); }), Ok);
    EXPECT_EQ(codeOf([&] { berndLocks.lockRecord(folder, QStringLiteral("Rechkopf"), 1); }), TableLocked);
    EXPECT_EQ(codeOf([&] { berndLocks.lockTable(folder, QStringLiteral("Rechkopf"), false); }), TableLocked);
    EXPECT_EQ(codeOf([&] { annaLocks.lockRecord(folder, QStringLiteral("Rechkopf"), 1); }), Ok);
    annaLocks.unlockRecord(folder, QStringLiteral("Rechkopf"), 1);

    annaLocks.unlockTable(folder, QStringLiteral("Rechkopf"), false);
    EXPECT_FALSE(berndLocks.isTableLockedByOther(folder, QStringLiteral("rechkopf"), true));
    EXPECT_EQ(berndLocks.firstTableLockedByOther(folder, both), QString());
    EXPECT_EQ(codeOf([&] { berndLocks.lockRecord(folder, QStringLiteral("Rechkopf"), 1); }), Ok);
    // Now Bernd edits a row: no write lock for Anna until he is done.
    EXPECT_EQ(codeOf([&] { annaLocks.lockTable(folder, QStringLiteral("Rechkopf"), false); }), TableLocked);
    berndLocks.unlockRecord(folder, QStringLiteral("Rechkopf"), 1);
    EXPECT_EQ(codeOf([&] { annaLocks.lockTable(folder, QStringLiteral("Rechkopf"), false); }), Ok);
}

TEST_F(LockManagerTwoSessions, ExclusiveNeedsTheTableUnusedByOthers)
{
    berndLocks.registerOpen(folder, QStringLiteral("Artikel.db"));
    try {
        annaLocks.lockTable(folder, QStringLiteral("ARTIKEL"), true);
        FAIL() << "exclusive while open elsewhere";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.code(), TableLocked);
        EXPECT_EQ(e.message(), QStringLiteral("Die Daten werden gerade von Bernd benutzt."));
    }
    annaLocks.registerOpen(folder, QStringLiteral("Artikel")); // her own open does not hinder her
    berndLocks.unregisterOpen(folder, QStringLiteral("Artikel"));
    EXPECT_EQ(codeOf([&] { annaLocks.lockTable(folder, QStringLiteral("Artikel"), true); }), Ok);

    EXPECT_TRUE(berndLocks.isTableLockedByOther(folder, QStringLiteral("Artikel"), false));
    EXPECT_TRUE(berndLocks.isTableLockedByOther(folder, QStringLiteral("Artikel"), true));
    try {
        berndLocks.registerOpen(folder, QStringLiteral("Artikel"));
        FAIL() << "opened a table held exclusively";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.code(), TableLocked);
        EXPECT_EQ(e.message(), QStringLiteral("Die Daten sind gerade von Anna gesperrt."));
    }
    EXPECT_EQ(codeOf([&] { berndLocks.lockRecord(folder, QStringLiteral("Artikel"), 3); }), TableLocked);
    EXPECT_EQ(codeOf([&] { berndLocks.lockTable(folder, QStringLiteral("Artikel"), true); }), TableLocked);

    annaLocks.unlockTable(folder, QStringLiteral("Artikel"), true);
    EXPECT_EQ(codeOf([&] { berndLocks.registerOpen(folder, QStringLiteral("Artikel")); }), Ok);
}

TEST_F(LockManagerTwoSessions, ReleaseAllAndStopEndEveryLock)
{
    annaLocks.lockRecord(folder, QStringLiteral("Kunden"), 1);
    annaLocks.lockTable(folder, QStringLiteral("Objekte"), false);
    annaLocks.lockTable(folder, QStringLiteral("Artikel"), true);
    annaLocks.releaseAll();
    EXPECT_EQ(codeOf([&] { berndLocks.lockRecord(folder, QStringLiteral("Kunden"), 1); }), Ok);
    EXPECT_EQ(codeOf([&] { berndLocks.lockRecord(folder, QStringLiteral("Objekte"), 1); }), Ok);
    EXPECT_EQ(codeOf([&] { berndLocks.registerOpen(folder, QStringLiteral("Artikel")); }), Ok);

    berndLocks.lockTable(folder, QStringLiteral("Touren"), true);
    bernd.stop();
    EXPECT_EQ(codeOf([&] { annaLocks.lockTable(folder, QStringLiteral("Touren"), true); }), Ok);
    EXPECT_EQ(codeOf([&] { annaLocks.lockRecord(folder, QStringLiteral("Kunden"), 1); }), Ok);
    // Stopped means single user again: nothing is refused, nothing is stored.
    EXPECT_EQ(codeOf([&] { berndLocks.lockRecord(folder, QStringLiteral("Kunden"), 1); }), Ok);
}

// Rows locked under the own write lock stay in memory, but still keep others out, also after the
// write lock ends while the row is being edited.
TEST_F(LockManagerTwoSessions, RecordLocksUnderOwnWriteLockKeepOthersOut)
{
    const QString t = QStringLiteral("Objekte");
    annaLocks.lockTable(folder, t, false);
    for (qint64 row = 1; row <= 3; ++row)
        annaLocks.lockRecord(folder, t, row);
    annaLocks.unlockRecord(folder, t, 1);
    annaLocks.unlockRecord(folder, t, 2);
    EXPECT_EQ(codeOf([&] { berndLocks.lockRecord(folder, t, 1); }), TableLocked);

    annaLocks.unlockTable(folder, t, false);
    EXPECT_EQ(codeOf([&] { berndLocks.lockRecord(folder, t, 1); }), Ok);
    berndLocks.unlockRecord(folder, t, 1);
    EXPECT_EQ(codeOf([&] { berndLocks.lockRecord(folder, t, 3); }), RecordLocked);
    annaLocks.unlockRecord(folder, t, 3);
    EXPECT_EQ(codeOf([&] { berndLocks.lockRecord(folder, t, 3); }), Ok);
}

namespace
{
// The store's file change counter: it moves with every committed write (rollback journal).
quint32 RegistryChangeCounter(const QString& netDir)
{
    QFile file(QDir(netDir).filePath(QStringLiteral("Sessions.sqlite")));
    if (!file.open(QIODevice::ReadOnly) || !file.seek(24))
        return 0;
    const QByteArray bytes = file.read(4);
    if (bytes.size() != 4)
        return 0;
    return qFromBigEndian<quint32>(bytes.constData());
}
} // namespace

// Cursors that come and go register their table once, with the end of the action that opened
// it; a table left stays registered until the session's next heartbeat, so others never see it
// free while it is open after that action.
TEST_F(LockManagerTwoSessions, CursorsRegisterOnceAndLeaveWithTheNextBeat)
{
    const QString t = QStringLiteral("Mwst");
    const auto berndExclusive = [&] {
        return codeOf([&] {
            berndLocks.lockTable(folder, t, true);
            berndLocks.unlockTable(folder, t, true);
        });
    };
    const quint32 before = RegistryChangeCounter(net.path());
    ASSERT_NE(before, 0u);
    // Opened and left within one action: no one needs to see it.
    annaLocks.useTable(folder, t);
    annaLocks.leaveTable(folder, t);
    QCoreApplication::processEvents();
    EXPECT_EQ(RegistryChangeCounter(net.path()), before);
    EXPECT_EQ(berndExclusive(), Ok);

    // Several tables of one action cost one commit together.
    const quint32 written = RegistryChangeCounter(net.path());
    annaLocks.useTable(folder, t);
    annaLocks.useTable(folder, QStringLiteral("Kunden"));
    QCoreApplication::processEvents();
    EXPECT_EQ(RegistryChangeCounter(net.path()), written + 1);
    for (int i = 0; i < 200; ++i) {
        annaLocks.leaveTable(folder, QStringLiteral("MWST.db"));
        annaLocks.useTable(folder, t);
    }
    annaLocks.leaveTable(folder, t);
    annaLocks.leaveTable(folder, QStringLiteral("Kunden"));
    QCoreApplication::processEvents();
    EXPECT_EQ(RegistryChangeCounter(net.path()), written + 1);
    EXPECT_EQ(berndExclusive(), TableLocked);

    anna.heartbeat();
    EXPECT_EQ(berndExclusive(), Ok);

    // A beat while a cursor is still open keeps the table registered; one owed is written by it.
    annaLocks.useTable(folder, t);
    annaLocks.useTable(folder, t);
    annaLocks.leaveTable(folder, t);
    anna.heartbeat();
    EXPECT_EQ(berndExclusive(), TableLocked);
    annaLocks.leaveTable(folder, t);
    anna.heartbeat();
    EXPECT_EQ(berndExclusive(), Ok);

    // An exclusive holder keeps a new cursor out, also after earlier registrations.
    berndLocks.lockTable(folder, t, true);
    EXPECT_EQ(codeOf([&] { annaLocks.useTable(folder, t); }), TableLocked);
    berndLocks.unlockTable(folder, t, true);

    // A restarted session has no registrations left: the next cursor registers anew.
    annaLocks.useTable(folder, t);
    QCoreApplication::processEvents();
    annaLocks.leaveTable(folder, t);
    anna.stop();
    anna.start(net.path(), QStringLiteral("Anna"));
    annaLocks.useTable(folder, t);
    QCoreApplication::processEvents();
    EXPECT_EQ(berndExclusive(), TableLocked);
    annaLocks.leaveTable(folder, t);
    anna.heartbeat();
    EXPECT_EQ(berndExclusive(), Ok);
}

// A run's rows locked a batch at a time: one registry commit registers the batch and one ends
// it, rows in it cost nothing more, and every row keeps its meaning for the other session.
TEST_F(LockManagerTwoSessions, BatchLocksKeepOthersOutAtOneCommitEachWay)
{
    const QString t = QStringLiteral("Adress");
    const QVector<qint64> rows{1, 2, 3, 4, 5, 6};
    berndLocks.lockRecord(folder, t, 5); // Bernd edits one of the run's rows

    const quint32 before = RegistryChangeCounter(net.path());
    const QHash<qint64, QString> refused = annaLocks.lockRecords(folder, t, rows);
    EXPECT_EQ(refused, (QHash<qint64, QString>{{5, QStringLiteral("Bernd")}}));
    EXPECT_EQ(RegistryChangeCounter(net.path()), before + 1);
    // The run edits and posts its rows in memory; the row Bernd holds is refused as ever.
    for (const qint64 row : rows) {
        if (row == 5)
            continue;
        annaLocks.lockRecord(folder, t, row);
        annaLocks.unlockRecord(folder, t, row);
    }
    EXPECT_EQ(RegistryChangeCounter(net.path()), before + 1);
    try {
        annaLocks.lockRecord(folder, t, 5);
        ADD_FAILURE() << "row locked twice";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.code(), RecordLocked);
        EXPECT_EQ(e.message(), QStringLiteral("Datensatz ist gesperrt von Bernd."));
    }
    EXPECT_EQ(codeOf([&] { berndLocks.lockRecord(folder, t, 3); }), RecordLocked);
    EXPECT_EQ(codeOf([&] { berndLocks.lockRecord(folder, t, 7); }), Ok); // outside the run
    EXPECT_EQ(codeOf([&] { berndLocks.lockTable(folder, t, false); }), TableLocked);

    // A row still being edited when the batch ends stays locked until its post.
    annaLocks.lockRecord(folder, t, 4);
    const quint32 beforeRelease = RegistryChangeCounter(net.path());
    annaLocks.unlockRecords(folder, t, rows);
    EXPECT_EQ(RegistryChangeCounter(net.path()), beforeRelease + 1);
    EXPECT_EQ(codeOf([&] { berndLocks.lockRecord(folder, t, 3); }), Ok);
    EXPECT_EQ(codeOf([&] { berndLocks.lockRecord(folder, t, 4); }), RecordLocked);
    annaLocks.unlockRecord(folder, t, 4);
    EXPECT_EQ(codeOf([&] { berndLocks.lockRecord(folder, t, 4); }), Ok);

    // Two batches on one row: it stays held until both are done.
    annaLocks.lockRecords(folder, t, {8, 9});
    annaLocks.lockRecords(folder, t, {9, 10});
    annaLocks.unlockRecords(folder, t, {8, 9});
    EXPECT_EQ(codeOf([&] { berndLocks.lockRecord(folder, t, 9); }), RecordLocked);
    annaLocks.unlockRecords(folder, t, {9, 10});
    EXPECT_EQ(codeOf([&] { berndLocks.lockRecord(folder, t, 9); }), Ok);

    // Bernd's write lock refuses a batch as it refuses one row.
    berndLocks.lockTable(folder, QStringLiteral("Kunden"), false);
    EXPECT_EQ(codeOf([&] { annaLocks.lockRecords(folder, QStringLiteral("Kunden"), {1, 2}); }), TableLocked);
    berndLocks.unlockTable(folder, QStringLiteral("Kunden"), false);
    EXPECT_TRUE(annaLocks.lockRecords(folder, QStringLiteral("Kunden"), {1, 2}).isEmpty());

    // Ended with the session: stop and releaseAll leave nothing behind.
    annaLocks.releaseAll();
    EXPECT_EQ(codeOf([&] { berndLocks.lockRecord(folder, QStringLiteral("Kunden"), 1); }), Ok);
}
