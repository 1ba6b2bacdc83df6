// Record and table locks between two programs: the second program is this test binary again.
#include "EngineFixture.h"
#include "platform/db/locks/RecordLockBatch.h"
#include "platform/db/locks/SessionRegistry.h"
#include "platform/db/store/SyncCounter.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/BulkRows.h"
#include "support/PeerProcess.h"

#include <QCoreApplication>

#include <functional>
#include <iostream>
#include <optional>
#include <string>

namespace
{

constexpr const char* LockPeerEnv = "VERIMO_ENGINE_PEER";

// The other program: runs table commands read from stdin and answers "PEER OK" or
// "PEER ERR <code>".
class LockPeer : public PeerProcess
{
public:
    LockPeer(const QString& netDir, const QString& dataDir, int syncDelayMs = 0)
        : PeerProcess(LockPeerEnv,
            netDir + QLatin1Char('|') + dataDir + QLatin1Char('|') + QString::number(syncDelayMs),
            QStringLiteral("EnginePeer.Serve"))
    {
    }
};

QString errorAnswer(DbErrorCode code)
{
    return QStringLiteral("ERR %1").arg(int(code));
}

struct RegistryGuard {
    ~RegistryGuard() { SessionRegistry::instance().stop(); }
};

} // namespace

TEST(EnginePeer, Serve)
{
    const QString setup = qEnvironmentVariable(LockPeerEnv);
    if (setup.isEmpty())
        GTEST_SKIP() << "runs only as the second program of TwoPrograms";
    const QString netDir = setup.section(QLatin1Char('|'), 0, 0);
    const QString dataDir = setup.section(QLatin1Char('|'), 1, 1);
    // A file server slow to flush: each sync of the data waits this long.
    std::optional<SyncCounter> slowSyncs;
    if (const int delay = setup.section(QLatin1Char('|'), 2).toInt(); delay > 0)
        slowSyncs.emplace(delay);
    RegistryGuard guard;
    SessionRegistry::instance().start(netDir, QStringLiteral("Bernd"));
    Table t(dataDir, QStringLiteral("Kunden"));
    t.open();
    std::cout << "PEER READY" << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
        const QStringList args = QString::fromStdString(line).split(QLatin1Char(' '));
        const QString cmd = args.value(0);
        if (cmd == QLatin1String("quit"))
            break;
        try {
            QString extra;
            if (cmd == QLatin1String("edit")) {
                t.refresh();
                if (!t.locate("K_ID", args.value(1).toInt()))
                    throw EDatabaseError("nicht gefunden");
                t.edit();
            } else if (cmd == QLatin1String("set")) {
                t.fieldByName(args.value(1))->setAsString(args.value(2));
            } else if (cmd == QLatin1String("post")) {
                t.post();
            } else if (cmd == QLatin1String("cancel")) {
                t.cancel();
            } else if (cmd == QLatin1String("append")) {
                t.append();
                t.fieldByName("K_ID")->setAsString(args.value(1));
                t.post();
            } else if (cmd == QLatin1String("store") || cmd == QLatin1String("store-in-tx")) {
                // "store <K_ID> <K_Match>": the row edited (its lock taken before the write
                // transaction, or inside it), written inside a transaction that "PEER INSIDE"
                // announces before its commit.
                t.refresh();
                if (!t.locate("K_ID", args.value(1).toInt()))
                    throw EDatabaseError("nicht gefunden");
                if (cmd == QLatin1String("store"))
                    t.edit();
                Transaction tx(t.database());
                t.edit();
                t.fieldByName("K_Match")->setAsString(args.value(2));
                t.post();
                std::cout << "PEER INSIDE" << std::endl;
                tx.commit();
            } else if (cmd == QLatin1String("nextid")) {
                extra = QLatin1Char(' ') + QString::number(t.database()->nextFreeId("Kunden", "K_ID"));
            }
            std::cout << "PEER OK" << extra.toStdString() << std::endl;
        } catch (const EDatabaseError& e) {
            if (t.state() == dsInsert)
                t.cancel();
            std::cout << "PEER ERR " << int(e.code()) << std::endl;
        }
    }
}

TEST_F(EngineTest, TwoProgramsShareRowsThroughLocks)
{
    if (!qEnvironmentVariableIsEmpty(LockPeerEnv))
        GTEST_SKIP();
    TempDir net;
    createCustomers();
    Table t(dir.path(), "Kunden");
    t.open();
    addCustomer(t, 1, 1, "Eins");
    addCustomer(t, 2, 2, "Zwei");
    RegistryGuard guard;
    SessionRegistry::instance().start(net.path(), QStringLiteral("Anna"));

    t.first();
    t.edit();
    LockPeer peer(net.path(), dir.path());
    ASSERT_EQ(peer.answer(), "READY");
    EXPECT_EQ(peer.ask("edit 1"), errorAnswer(DbErrorCode::RecordLocked));
    EXPECT_EQ(peer.ask("edit 2"), "OK"); // another row is free
    EXPECT_EQ(peer.ask("cancel"), "OK");
    t.fieldByName("K_Match")->setAsString("Anna");
    t.post();
    EXPECT_EQ(peer.ask("edit 1"), "OK");
    EXPECT_EQ(peer.ask("set K_Match Bernd"), "OK");
    // While the other program edits the row, this one cannot.
    try {
        t.edit();
        ADD_FAILURE() << "edited a row locked by the other program";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.code(), DbErrorCode::RecordLocked);
    }
    EXPECT_EQ(t.state(), dsBrowse);
    EXPECT_EQ(peer.ask("post"), "OK");
    t.refresh();
    EXPECT_EQ(t.fieldByName("K_Match")->asString(), "Bernd");

    // Deleting a row the other program edits reaches OnDeleteError with the lock error.
    EXPECT_EQ(peer.ask("edit 2"), "OK");
    t.findKey({2});
    DbErrorCode deleteError = DbErrorCode::General;
    t.onDeleteError = [&](Table&, const EDatabaseError& e, TDataAction& action) {
        deleteError = e.code();
        action = daAbort;
    };
    EXPECT_THROW(t.deleteRecord(), EAbort);
    EXPECT_EQ(deleteError, DbErrorCode::RecordLocked);
    EXPECT_EQ(t.recordCount(), 2);
    EXPECT_EQ(peer.ask("cancel"), "OK");

    // A table write lock lets the other program read but not write.
    t.lockTable(ltWriteLock);
    EXPECT_EQ(peer.ask("edit 2"), errorAnswer(DbErrorCode::TableLocked));
    EXPECT_EQ(peer.ask("append 3"), errorAnswer(DbErrorCode::TableLocked));
    t.unlockTable(ltWriteLock);
    EXPECT_EQ(peer.ask("append 3"), "OK");

    // The other program has the table open: no exclusive open here.
    Table exclusive(dir.path(), "Kunden");
    exclusive.setExclusive(true);
    try {
        exclusive.open();
        ADD_FAILURE() << "opened exclusively while the other program has the table open";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.code(), DbErrorCode::TableLocked);
    }
    EXPECT_FALSE(exclusive.isActive());

    // Numbers handed out alternately by both programs never repeat.
    const qint64 mine = db->nextFreeId("Kunden", "K_ID");
    const QString theirs = peer.ask("nextid");
    EXPECT_EQ(mine, 4);
    EXPECT_EQ(theirs, "OK 5");
    EXPECT_EQ(db->nextFreeId("Kunden", "K_ID"), 6);
}

// A run that locks its rows a batch at a time: the other program cannot take a row of the batch,
// works on the rest, and a row it holds is refused to the run with the engine's message.
TEST_F(EngineTest, BatchLocksOfARunHoldAgainstAnotherProgram)
{
    if (!qEnvironmentVariableIsEmpty(LockPeerEnv))
        GTEST_SKIP();
    TempDir net;
    createCustomers();
    Table t(dir.path(), "Kunden");
    t.open();
    for (int id = 1; id <= 4; ++id)
        addCustomer(t, id, id, QStringLiteral("Kunde %1").arg(id));
    RegistryGuard guard;
    SessionRegistry::instance().start(net.path(), QStringLiteral("Anna"));
    const auto rowOf = [&](int id) {
        t.refresh();
        EXPECT_TRUE(t.locate("K_ID", id));
        return t.rowId();
    };
    const auto codeOfEdit = [&](int id) {
        rowOf(id);
        try {
            t.edit();
            t.cancel();
        } catch (const EDatabaseError& e) {
            return e.code();
        }
        return DbErrorCode::General;
    };

    LockPeer peer(net.path(), dir.path());
    ASSERT_EQ(peer.answer(), "READY");
    EXPECT_EQ(peer.ask("edit 3"), "OK"); // the other program edits a row of the run
    RecordLockBatch batch(t);
    const QHash<qint64, QString> refused = batch.lock({rowOf(1), rowOf(2), rowOf(3)});
    EXPECT_EQ(refused, (QHash<qint64, QString>{{rowOf(3), QStringLiteral("Bernd")}}));
    // The run's edit of that row is refused with the lock message.
    rowOf(3);
    try {
        t.edit();
        ADD_FAILURE() << "edited a row the other program holds";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.code(), DbErrorCode::RecordLocked);
        EXPECT_EQ(e.message(), QStringLiteral("Datensatz ist gesperrt von Bernd."));
    }
    EXPECT_EQ(peer.ask("cancel"), "OK");
    EXPECT_EQ(peer.ask("edit 1"), errorAnswer(DbErrorCode::RecordLocked));
    EXPECT_EQ(peer.ask("edit 4"), "OK"); // a row outside the run is free
    EXPECT_EQ(peer.ask("cancel"), "OK");
    EXPECT_EQ(peer.ask("edit 3"), "OK");

    // A bulk delete that meets the held row deletes nothing of its batch.
    BulkRows bulk(dir.path(), QStringLiteral("Kunden"));
    EXPECT_THROW(bulk.deleteWhere(QStringLiteral("K_ID"), {2, 3}), EDatabaseError);
    EXPECT_EQ(t.recordCount(), 4);
    EXPECT_EQ(codeOfEdit(1), DbErrorCode::General);

    batch.release();
    EXPECT_EQ(peer.ask("cancel"), "OK");
    EXPECT_EQ(peer.ask("edit 1"), "OK");
    EXPECT_EQ(peer.ask("cancel"), "OK");
    EXPECT_EQ(bulk.deleteWhere(QStringLiteral("K_ID"), {2, 3}), 2);
    t.refresh();
    EXPECT_EQ(t.recordCount(), 2);
}

// Customer 1 in a table this program holds open, its session started, and the other program.
class OneRowOnTwoPrograms : public EngineTest
{
protected:
    LockPeer& start(const QString& match, int peerSyncDelayMs = 0)
    {
        createCustomers();
        t.open();
        addCustomer(t, 1, 1, match);
        SessionRegistry::instance().start(net.path(), QStringLiteral("Anna"));
        peer.emplace(net.path(), dir.path(), peerSyncDelayMs);
        EXPECT_EQ(peer->answer(), "READY");
        return *peer;
    }

    void TearDown() override
    {
        peer.reset();
        t.close();
        SessionRegistry::instance().stop();
        EngineTest::TearDown();
    }

    TempDir net;
    Table t{dir.path(), QStringLiteral("Kunden")};
    RegistryGuard guard;
    std::optional<LockPeer> peer;
};

// A row the other program writes inside a transaction stays locked until that transaction is
// committed, whether its lock was taken before the transaction or inside it, and however slow the
// commit: this program's edit waits or is refused meanwhile, and then reads the committed row.
TEST_F(OneRowOnTwoPrograms, ARowWrittenInsideATransactionStaysLockedUntilItsCommit)
{
    if (!qEnvironmentVariableIsEmpty(LockPeerEnv))
        GTEST_SKIP();
    LockPeer& peer = start("Eins", 150);
    int round = 0;
    for (const char* store : {"store", "store-in-tx"}) {
        SCOPED_TRACE(store);
        const QString written = QStringLiteral("Bernd%1").arg(++round);
        peer.send(QStringLiteral("%1 1 %2").arg(QLatin1String(store), written));
        ASSERT_EQ(peer.answer(), "INSIDE");
        // Refused while the other program holds the row; never the row as it was before.
        for (;;) {
            try {
                t.edit();
                break;
            } catch (const EDatabaseError& e) {
                ASSERT_EQ(e.code(), DbErrorCode::RecordLocked) << e.message().toStdString();
            }
        }
        EXPECT_EQ(t.fieldByName("K_Match")->asString(), written);
        t.cancel();
        EXPECT_EQ(peer.answer(), "OK");
    }
}

// An edit reads the row under its lock and tells whether another program stored other values
// since this cursor read or wrote it; changes of this program and equal values are no such news.
TEST_F(OneRowOnTwoPrograms, AnEditTellsWhetherAnotherProgramChangedTheRowSinceItWasShown)
{
    if (!qEnvironmentVariableIsEmpty(LockPeerEnv))
        GTEST_SKIP();
    LockPeer& peer = start("Alt");
    const auto peerStores = [&](const QString& match) {
        ASSERT_EQ(peer.ask("edit 1"), "OK");
        ASSERT_EQ(peer.ask("set K_Match " + match), "OK");
        ASSERT_EQ(peer.ask("post"), "OK");
    };
    const auto ownCursorStores = [&](const QString& match) {
        Table other(dir.path(), "Kunden");
        other.open();
        other.edit();
        other.fieldByName("K_Match")->setAsString(match);
        other.post();
    };
    const auto thisCursorStores = [&](const QString& match) {
        t.edit();
        t.fieldByName("K_Match")->setAsString(match);
        t.post();
    };
    struct Case {
        const char* what;
        std::function<void()> before; // between this cursor's read and its edit
        const char* stored;
        bool told;
    };
    const Case cases[] = {
        {"another program stored another value", [&] { peerStores("Bernd"); }, "Bernd", true},
        {"another program stored the value shown", [&] { peerStores("Bernd"); }, "Bernd", false},
        {"another cursor of this program", [&] { ownCursorStores("Eigen"); }, "Eigen", false},
        {"another program after this cursor's own store",
            [&] {
                thisCursorStores("Selbst");
                peerStores("Fremd");
            },
            "Fremd", true},
        {"this cursor's own store only", [&] { thisCursorStores("Nochmal"); }, "Nochmal", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        t.refresh();
        c.before();
        t.edit();
        EXPECT_EQ(t.fieldByName("K_Match")->asString(), c.stored);
        const QList<Field*> told = c.told ? QList<Field*>{t.fieldByName("K_Match")} : QList<Field*>();
        EXPECT_EQ(t.changedElsewhere(), told);
        t.cancel();
    }
}
