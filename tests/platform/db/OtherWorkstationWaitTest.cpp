// How long the program waits for another workstation: the second workstation is this test binary
// again, holding the files' write locks as a commit held up on a slow file server does.
#include "platform/db/store/OtherWorkstationWait.h"

#include "EngineFixture.h"
#include "MovedWaitClock.h"
#include "platform/db/locks/SessionRegistry.h"
#include "platform/db/store/EngineLog.h"
#include "support/AsAnAction.h"
#include "support/FileWriterPeer.h"

#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <iostream>
#include <optional>

namespace
{

// The other workstation, on a file server slow to flush (each sync of a database waits 1.5 s).
class WaitPeer : public FileWriterPeer
{
public:
    WaitPeer()
        : FileWriterPeer(QStringLiteral("OtherWorkstationPeer.Serve"), 1500)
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

} // namespace

TEST(OtherWorkstationPeer, Serve)
{
    if (!FileWriterPeer::isPeer())
        GTEST_SKIP() << "runs only as the second workstation of OtherWorkstationWait";
    ServeFileWriter();
}

// The other workstation begins its slow commit of the database once this program waits for it,
// and keeps the lock store: the edit waits for both, in all no longer than the one bound, under the
// wait cursor, and is then refused as busy. The cursor goes when the program takes input again.
TEST_F(OtherWorkstationWait, OneActionWaitsNoLongerThanTheBoundInAll)
{
    if (FileWriterPeer::isPeer())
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
    // The bound as the program measured its wait, from its start to the refusal: the whole bound,
    // and no more than its last look's short sleep past it, however busy the machine.
    EXPECT_GE(OtherWorkstationWaitedMs(), OtherWorkstationWaitMs);
    EXPECT_LT(OtherWorkstationWaitedMs(), OtherWorkstationWaitMs + 1000);
    std::cout << "[ FIGURES  ] the refused edit waited " << OtherWorkstationWaitedMs()
              << " ms by the program's clock, " << elapsed << " ms by the test's" << std::endl;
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

// The action is refused, opens a dialog whose own action tries the row, shows its box, whose loop
// runs what was queued, and then tries the row again itself. The box did not end
// the action: its second try is refused without a wait of its own; the dialog's action is another
// one, with a bound of its own. The next action, once the other workstation has committed, takes
// the row.
TEST_F(OtherWorkstationWait, ABoxOfTheActionDoesNotBeginItsBoundAnewADialogsActionHasItsOwn)
{
    if (FileWriterPeer::isPeer())
        GTEST_SKIP();
    Table& t = *customers;
    const QString data = QDir(dir.path()).filePath(QString::fromLatin1(Database::kFileName));
    WaitPeer peer;
    ASSERT_EQ(peer.answer(), "READY");
    ASSERT_EQ(peer.ask(QStringLiteral("hold ") + data), "OK");

    QStringList waits;
    QString now;
    const std::function<void()> cursor = SetOtherWorkstationWaitShown([&] { waits.append(now); });
    QStringList refused;
    const auto tryRow = [&](const QString& who) {
        now = who;
        try {
            t.edit();
            t.cancel();
        } catch (const EDatabaseError& e) {
            if (e.code() == DbErrorCode::Busy)
                refused.append(who);
        }
    };
    const auto loopRunning = [](const std::function<void()>& work) {
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [&] {
            if (work)
                work();
            loop.quit();
        });
        loop.exec();
    };
    AsAnAction([&] {
        tryRow(QStringLiteral("Aktion"));
        loopRunning([&] { tryRow(QStringLiteral("Dialog")); });
        loopRunning(nullptr); // the box
        tryRow(QStringLiteral("Aktion"));
    });
    SetOtherWorkstationWaitShown(cursor);
    EXPECT_EQ(refused.join(u' ').toStdString(), "Aktion Dialog Aktion");
    EXPECT_EQ(waits.join(u' ').toStdString(), "Aktion Dialog");

    ASSERT_EQ(peer.ask(QStringLiteral("commit ") + data), "OK");
    AsAnAction([&] { EXPECT_NO_THROW(t.edit()); });
    t.cancel();
}

// A long action (its first wait short, then a box the worker read for a minute by the program's
// clock) meets the other workstation again: that wait still has the rest of the bound, for only the
// time waited counts, and the refusal's wait as the program measured it is the bound, in its log too.
TEST_F(OtherWorkstationWait, ALongActionsLaterWaitHasTheRestOfTheBound)
{
    if (FileWriterPeer::isPeer())
        GTEST_SKIP();
    const QString store = QDir(net.path()).filePath(QStringLiteral("Sessions.sqlite"));
    FileWriterPeer peer(QStringLiteral("OtherWorkstationPeer.Serve"));
    ASSERT_EQ(peer.answer(), "READY");
    ASSERT_EQ(peer.ask(QStringLiteral("lock ") + store), "OK");

    MovedWaitClock clock;
    int shown = 0;
    const std::function<void()> cursor = SetOtherWorkstationWaitShown([&] {
        if (++shown == 1)
            peer.send(QStringLiteral("commit ") + store);
    });
    QStringList log;
    SetEngineLogHook([&log](const QString& line) { log << line; });
    const auto look = [] {
        try {
            SessionRegistry::instance().ensureAlive();
        } catch (const EDatabaseError& e) {
            return e.message();
        }
        return QStringLiteral("gelesen");
    };
    QString first;
    QString second;
    AsAnAction([&] {
        first = look();
        QEventLoop box;
        QTimer::singleShot(0, &box, [&] {
            clock.moveOn(60000);
            box.quit();
        });
        box.exec();
        EXPECT_EQ(peer.answer(), "OK"); // the first commit
        QString locked;
        while ((locked = peer.ask(QStringLiteral("lock ") + store)) == "ERR") { } // past a beat
        EXPECT_EQ(locked, "OK");
        second = look();
    });
    SetEngineLogHook({});
    SetOtherWorkstationWaitShown(cursor);
    EXPECT_EQ(peer.ask(QStringLiteral("commit ") + store), "OK");

    EXPECT_EQ(first, QStringLiteral("gelesen"));
    EXPECT_EQ(second,
        QStringLiteral("Die Datenbank wird gerade von einem anderen Benutzer geändert. Bitte versuchen "
                       "Sie es erneut."));
    EXPECT_EQ(shown, 1);
    EXPECT_GE(OtherWorkstationWaitedMs(), OtherWorkstationWaitMs);
    EXPECT_LT(OtherWorkstationWaitedMs(), OtherWorkstationWaitMs + 1000);
    EXPECT_TRUE(log.contains(QStringLiteral("Auf einen anderen Arbeitsplatz %1 ms gewartet: abgelehnt.")
                                 .arg(OtherWorkstationWaitedMs())))
        << log.join(u'\n').toStdString();
}
