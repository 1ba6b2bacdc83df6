// The use count of the invoice tables and the write lock the recurring-invoice run holds on them;
// the other program is this test binary again.
#include "RulesMasterFixture.h"
#include "core/data/RechTables.h"
#include "support/PeerProcess.h"

#include <QCoreApplication>

#include <iostream>
#include <memory>
#include <string>

namespace
{

constexpr const char* InvoiceLockPeerEnv = "VERIMO_INVOICELOCK_PEER";

// The other program: runs commands on the invoice tables read from stdin and answers
// "PEER OK [value]" or "PEER ERR <code>".
class Peer : public PeerProcess
{
public:
    Peer()
        : PeerProcess(InvoiceLockPeerEnv, NetdirPath + QLatin1Char('|') + MandantDataPath,
            QStringLiteral("InvoiceLockPeer.Serve"))
    {
    }
};

QString Refused()
{
    return QStringLiteral("ERR %1").arg(int(DbErrorCode::TableLocked));
}

} // namespace

// The other program: "read <table>", "edit <table> <id>", "set <table> <field> <text>",
// "post <table>", "cancel <table>", "quit"; tables "kopf" (Rechkopf) and "satz" (Rechsatz).
TEST(InvoiceLockPeer, Serve)
{
    const QString setup = qEnvironmentVariable(InvoiceLockPeerEnv);
    if (setup.isEmpty())
        GTEST_SKIP() << "runs only as the second program of the invoice-lock tests";
    SessionRegistry::instance().start(setup.section(QLatin1Char('|'), 0, 0), QStringLiteral("Bernd"));
    const QString dataDir = setup.section(QLatin1Char('|'), 1);
    Table kopf(dataDir, QStringLiteral("Rechkopf.DB"));
    Table satz(dataDir, QStringLiteral("Rechsatz.db"));
    kopf.open();
    satz.open();
    std::cout << "PEER READY" << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
        const QStringList args = QString::fromStdString(line).split(QLatin1Char(' '));
        const QString cmd = args.value(0);
        if (cmd == QLatin1String("quit"))
            break;
        Table& t = args.value(1) == QLatin1String("kopf") ? kopf : satz;
        const QString key = &t == &kopf ? QStringLiteral("R_ID") : QStringLiteral("S_ID");
        try {
            QString extra;
            if (cmd == QLatin1String("read")) {
                t.refresh();
                extra = QLatin1Char(' ') + QString::number(t.recordCount());
            } else if (cmd == QLatin1String("edit")) {
                t.refresh();
                if (!t.locate(key, args.value(2).toInt()))
                    throw EDatabaseError(QStringLiteral("nicht gefunden"));
                t.edit();
            } else if (cmd == QLatin1String("set")) {
                t.fieldByName(args.value(2))->setAsString(args.value(3));
            } else if (cmd == QLatin1String("post")) {
                t.post();
            } else if (cmd == QLatin1String("cancel")) {
                t.cancel();
            }
            std::cout << "PEER OK" << extra.toStdString() << std::endl;
        } catch (const EDatabaseError& e) {
            std::cout << "PEER ERR " << int(e.code()) << std::endl;
        }
    }
    SessionRegistry::instance().stop();
}

class InvoiceLock : public RulesMasterFixture
{
protected:
    void SetUp() override
    {
        RulesMasterFixture::SetUp();
        addRow("Rechkopf.DB", {{"R_ID", 1}, {"R_ObjektNr", 12}});
        addRow("Rechsatz.db", {{"S_ID", 1}, {"S_Ref", 1}, {"S_PosNr", 1000000}});
    }

    int useCount() { return dm().TabRechKopf->tag(); }
    bool open() { return dm().TabRechKopf->isActive() && dm().TabRechSatz->isActive(); }

    // Starts the other program; empty when it did not come up.
    std::unique_ptr<Peer> startPeer()
    {
        auto peer = std::make_unique<Peer>();
        if (peer->answer() != QLatin1String("READY"))
            return {};
        return peer;
    }
};

TEST_F(InvoiceLock, NestedUsersShareOneOpening)
{
    EXPECT_EQ(useCount(), 0);
    OpenRechTables(dm(), false);
    OpenRechTables(dm(), false);
    EXPECT_TRUE(open());
    EXPECT_EQ(useCount(), 2);
    CloseRechTables(dm());
    EXPECT_TRUE(open()) << "the first release keeps the tables open";
    EXPECT_EQ(useCount(), 1);
    CloseRechTables(dm());
    EXPECT_FALSE(dm().TabRechKopf->isActive());
    EXPECT_FALSE(dm().TabRechSatz->isActive());
    EXPECT_EQ(useCount(), 0);
    CloseRechTables(dm());
    EXPECT_EQ(useCount(), 0);

    // The database closed under a holder (a client switch): the next user opens and locks again.
    OpenRechTables(dm(), true);
    Session::instance().closeDatabase(QStringLiteral("TuloDB"));
    ASSERT_FALSE(open());
    OpenRechTables(dm(), true);
    EXPECT_TRUE(open());
    EXPECT_TRUE(RechTablesLocked(dm()));
    EXPECT_EQ(useCount(), 2);
}

TEST_F(InvoiceLock, AnotherProgramReadsButCannotWriteWhileTheRunHoldsTheLock)
{
    if (!qEnvironmentVariableIsEmpty(InvoiceLockPeerEnv))
        GTEST_SKIP();
    OpenRechTables(dm(), false); // the invoice list
    auto peer = startPeer();
    ASSERT_TRUE(peer);

    // The run: release the list's use, take the tables with the lock.
    CloseRechTables(dm());
    OpenRechTables(dm(), true);
    EXPECT_TRUE(RechTablesLocked(dm()));
    EXPECT_EQ(peer->ask("read kopf"), "OK 1");
    EXPECT_EQ(peer->ask("read satz"), "OK 1");
    EXPECT_EQ(peer->ask("edit kopf 1"), Refused());
    EXPECT_EQ(peer->ask("edit satz 1"), Refused());
    // This program writes on.
    dm().TabRechKopf->edit();
    dm().TabRechKopf->fieldByName("R_Beschreibung")->setAsString(QStringLiteral("Lauf"));
    dm().TabRechKopf->post();

    // The run ends: unlock, release, and reopen for the list.
    UnlockRechTables(dm());
    CloseRechTables(dm());
    OpenRechTables(dm(), false);
    EXPECT_FALSE(RechTablesLocked(dm()));
    EXPECT_EQ(peer->ask("edit kopf 1"), "OK");
    EXPECT_EQ(peer->ask("set kopf R_Beschreibung Bernd"), "OK");
    EXPECT_EQ(peer->ask("post kopf"), "OK");

    // A lock asked for while the list holds the tables is taken all the same.
    OpenRechTables(dm(), true);
    EXPECT_EQ(useCount(), 2);
    EXPECT_EQ(peer->ask("edit satz 1"), Refused());
    // It lasts until the unlock or the closing of the tables.
    CloseRechTables(dm());
    EXPECT_TRUE(RechTablesLocked(dm()));
    CloseRechTables(dm());
    EXPECT_FALSE(RechTablesLocked(dm()));
    EXPECT_EQ(peer->ask("edit satz 1"), "OK");
    EXPECT_EQ(peer->ask("cancel satz"), "OK");
}

TEST_F(InvoiceLock, ARunThatCannotTakeTheLockDoesNotGoOn)
{
    if (!qEnvironmentVariableIsEmpty(InvoiceLockPeerEnv))
        GTEST_SKIP();
    auto peer = startPeer();
    ASSERT_TRUE(peer);
    // The other program edits an invoice header.
    EXPECT_EQ(peer->ask("edit kopf 1"), "OK");
    try {
        OpenRechTables(dm(), true);
        ADD_FAILURE() << "the run went on without the lock";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.code(), DbErrorCode::TableLocked);
    }
    EXPECT_EQ(useCount(), 0);
    EXPECT_FALSE(RechTablesLocked(dm()));
    // The line table's lock taken before the refusal was given back.
    EXPECT_EQ(peer->ask("edit satz 1"), "OK");
    EXPECT_EQ(peer->ask("set satz S_Kurztext Bernd"), "OK");
    EXPECT_EQ(peer->ask("post satz"), "OK");
    EXPECT_EQ(peer->ask("cancel kopf"), "OK");
    // Once the other program is done the run gets its lock.
    OpenRechTables(dm(), true);
    EXPECT_TRUE(RechTablesLocked(dm()));
    EXPECT_EQ(peer->ask("edit kopf 1"), Refused());
    UnlockRechTables(dm());
    CloseRechTables(dm());
}
