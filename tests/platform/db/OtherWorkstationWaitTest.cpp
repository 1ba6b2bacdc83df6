// How long the program waits for another workstation: the second workstation is this test binary
// again, holding the files' write locks as a commit held up on a slow file server does.
#include "platform/db/store/OtherWorkstationWait.h"

#include "EngineFixture.h"
#include "platform/db/locks/SessionRegistry.h"
#include "platform/db/store/SyncCounter.h"
#include "support/PeerProcess.h"

#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <string>

namespace
{

constexpr const char* WaitPeerEnv = "VERIMO_WAIT_PEER";

// The other workstation, on a file server slow to flush (each sync of a database waits 1.5 s):
// "hold <file>" begins a write transaction on the file that changes it and keeps it, "commit
// <file>" commits it; each answers "PEER OK".
class WaitPeer : public PeerProcess
{
public:
    WaitPeer()
        : PeerProcess(WaitPeerEnv, QStringLiteral("1500"), QStringLiteral("OtherWorkstationPeer.Serve"))
    {
    }
};

// Customer 1 in this program's database, its session on the network folder.
class OtherWorkstationWait : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        createCustomers();
        customers.emplace(dir.path(), QStringLiteral("Kunden"));
        customers->open();
        addCustomer(*customers, 1, 1, QStringLiteral("Eins"));
        SessionRegistry::instance().start(net.path(), QStringLiteral("Anna"));
    }
    void TearDown() override
    {
        SessionRegistry::instance().stop();
        customers.reset();
        EngineTest::TearDown();
    }

    TempDir net;
    std::optional<Table> customers;
};

// Runs work as an action of the program: inside its event loop, until the loop has control again.
void AsAnAction(const std::function<void()>& work)
{
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
        work();
        loop.quit();
    });
    loop.exec();
}

} // namespace

TEST(OtherWorkstationPeer, Serve)
{
    if (qEnvironmentVariableIsEmpty(WaitPeerEnv))
        GTEST_SKIP() << "runs only as the second workstation of OtherWorkstationWait";
    SyncCounter slowSyncs(qEnvironmentVariableIntValue(WaitPeerEnv));
    std::map<std::string, sqlite3*> held;
    std::cout << "PEER READY" << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
        const std::string cmd = line.substr(0, line.find(' '));
        const std::string file = line.substr(line.find(' ') + 1);
        if (cmd == "quit")
            break;
        int rc = SQLITE_OK;
        if (cmd == "hold") {
            sqlite3* db = nullptr;
            rc = sqlite3_open(file.c_str(), &db);
            if (rc == SQLITE_OK)
                rc = sqlite3_exec(db, "BEGIN IMMEDIATE; PRAGMA user_version = 7", nullptr, nullptr, nullptr);
            held[file] = db;
        } else if (cmd == "commit" && held.count(file)) {
            rc = sqlite3_exec(held[file], "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(held[file]);
            held.erase(file);
        }
        std::cout << (rc == SQLITE_OK ? "PEER OK" : "PEER ERR") << std::endl;
    }
    for (auto& [file, db] : held)
        sqlite3_close(db);
}

// The other workstation begins its slow commit of the database once this program waits for it,
// and keeps the lock store: the edit waits for both, in all no longer than the one bound, under the
// wait cursor, and is then refused as busy. The cursor goes when the program takes input again.
TEST_F(OtherWorkstationWait, OneActionWaitsNoLongerThanTheBoundInAll)
{
    if (!qEnvironmentVariableIsEmpty(WaitPeerEnv))
        GTEST_SKIP();
    Table& t = *customers;
    const QString data = QDir(dir.path()).filePath(QString::fromLatin1(Database::kFileName));
    const QString store = QDir(net.path()).filePath(QStringLiteral("Sessions.sqlite"));
    WaitPeer peer;
    ASSERT_EQ(peer.answer(), "READY");
    ASSERT_EQ(peer.ask(QStringLiteral("hold ") + data), "OK");
    ASSERT_EQ(peer.ask(QStringLiteral("hold ") + store), "OK");

    QElapsedTimer waited;
    int shown = 0;
    std::function<void()> cursor;
    cursor = SetOtherWorkstationWaitShown([&] {
        ++shown;
        waited.start();
        if (cursor)
            cursor();
        peer.send(QStringLiteral("commit ") + data);
    });
    std::optional<EDatabaseError> refused;
    Qt::CursorShape shape = Qt::ArrowCursor;
    AsAnAction([&] {
        try {
            t.edit();
        } catch (const EDatabaseError& e) {
            refused = e;
        }
        if (const QCursor* c = QGuiApplication::overrideCursor())
            shape = c->shape();
    });
    const qint64 elapsed = waited.isValid() ? waited.elapsed() : -1;
    SetOtherWorkstationWaitShown(cursor);
    EXPECT_EQ(peer.answer(), "OK"); // the database was committed while this program waited

    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->code(), DbErrorCode::Busy) << refused->message().toStdString();
    EXPECT_EQ(refused->message(),
        QStringLiteral("Die Datenbank wird gerade von einem anderen Benutzer geändert. Bitte versuchen "
                       "Sie es erneut."));
    EXPECT_EQ(shown, 1);
    EXPECT_GE(elapsed, OtherWorkstationWaitMs - 50);
    EXPECT_LT(elapsed, OtherWorkstationWaitMs + 2000);
    EXPECT_EQ(t.state(), dsBrowse);
    AsAnAction([] {}); // the program at its event loop again
    if (cursor) {
        EXPECT_EQ(shape, Qt::WaitCursor);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }

    // Once the other workstation has committed, the edit takes the row at once.
    ASSERT_EQ(peer.ask(QStringLiteral("commit ") + store), "OK");
    AsAnAction([&] { EXPECT_NO_THROW(t.edit()); });
    t.cancel();
}
