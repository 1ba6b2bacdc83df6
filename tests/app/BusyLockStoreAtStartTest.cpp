// A start beside a workstation stalled inside its write of the lock store: after the wait the
// worker is asked, "Erneut versuchen" gets the start in once the other workstation has let go,
// "Beenden" ends the start cleanly.
#include "core/startup/BusyLockStore.h"
#include "core/startup/Globals.h"
#include "core/startup/Hooks.h"
#include "core/startup/ProgramStartup.h"
#include "platform/db/locks/SessionRegistry.h"
#include "platform/db/store/Session.h"
#include "platform/ui/messages/MessageBackend.h"
#include "shell/main/Tulomain.h"
#include "support/FreshProgramFolder.h"
#include "support/ModalScript.h"
#include "support/PeerProcess.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr const char* HolderEnv = "VERIMO_LOCK_STORE_HOLDER";

// Every box of the start: the busy question answered by `busy`, the others by their default.
class StartBoxes : public MessageBackend
{
public:
    explicit StartBoxes(std::function<MessageAnswer()> busy)
        : busy_(std::move(busy))
    {
    }
    MessageAnswer show(const MessageRequest& request) override
    {
        requests.push_back(request);
        return request.text == LockStoreBusyText() ? busy_() : request.defaultAnswer;
    }
    int busyQuestions() const
    {
        int n = 0;
        for (const MessageRequest& r : requests)
            n += r.text == LockStoreBusyText() && r.buttons == MessageButtons::RetryQuit ? 1 : 0;
        return n;
    }

    std::vector<MessageRequest> requests;

private:
    std::function<MessageAnswer()> busy_;
};

class BusyLockStoreAtStart : public FreshProgramFolder
{
protected:
    void SetUp() override
    {
        FreshProgramFolder::SetUp();
        AppHooks().shell.RunMessageLoop = [] { return 0; };
        // The client is installed by a first start; the busy store meets the everyday start.
        EXPECT_EQ(start(std::make_shared<StartBoxes>([] { return MessageAnswer::Quit; })), StartupOk);
        FreeMainWindow();
        Session::instance().closeAll();
        SessionRegistry::instance().stop();
    }
    int start(const std::shared_ptr<StartBoxes>& boxes)
    {
        const auto previous = InstallMessageBackend(boxes);
        ModalScript user({[](QWidget* dialog) {
            dialog->findChild<QLineEdit*>("edUserName")->setText("Chef");
            dialog->findChild<QLineEdit*>("edPassword")->setText("geheim");
            dialog->findChild<QPushButton*>("btnOk")->click();
        }});
        const int code = ProgramStartup();
        InstallMessageBackend(previous);
        return code;
    }
    QString store() const { return QDir(home.path()).filePath(QStringLiteral("Netdir/Sessions.sqlite")); }
};

} // namespace

// The other workstation: holds the store's write lock with a change not yet committed until told
// "release", then answers "sessions" with the sessions the store lists. Skipped unless started
// by a test of this file.
TEST(LockStoreHolder, Serve)
{
    const QString store = qEnvironmentVariable(HolderEnv);
    if (store.isEmpty())
        GTEST_SKIP() << "runs only as the peer of BusyLockStoreAtStart";
    sqlite3* db = nullptr;
    sqlite3_open(store.toUtf8().constData(), &db);
    sqlite3_busy_timeout(db, 60000);
    const bool holding
        = sqlite3_exec(db, "BEGIN IMMEDIATE; CREATE TABLE Stalled (X INTEGER)", nullptr, nullptr, nullptr)
        == SQLITE_OK;
    std::cout << (holding ? "PEER HOLDING" : "PEER FAILED") << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line == "quit")
            break;
        if (line == "release") {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            std::cout << "PEER RELEASED" << std::endl;
        } else if (line == "sessions") {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM Sessions", -1, &st, nullptr);
            std::cout << "PEER SESSIONS " << (sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1)
                      << std::endl;
            sqlite3_finalize(st);
        }
    }
    sqlite3_close(db);
}

TEST_F(BusyLockStoreAtStart, TryingAgainGetsInOnceTheOtherWorkstationLetsGo)
{
    PeerProcess holder(HolderEnv, store(), QStringLiteral("LockStoreHolder.Serve"));
    ASSERT_EQ(holder.answer(), QStringLiteral("HOLDING"));
    auto boxes = std::make_shared<StartBoxes>([&holder] {
        EXPECT_EQ(holder.ask(QStringLiteral("release")), QStringLiteral("RELEASED"));
        return MessageAnswer::Retry;
    });
    EXPECT_EQ(start(boxes), StartupOk);
    EXPECT_EQ(boxes->busyQuestions(), 1);
    EXPECT_EQ(boxes->requests.size(), 1U) << boxes->requests.back().text.toStdString();
    EXPECT_NE(F_TuloMain, nullptr);
    EXPECT_TRUE(SessionRegistry::instance().isStarted());
    EXPECT_EQ(holder.ask(QStringLiteral("sessions")), QStringLiteral("SESSIONS 1"));
}

TEST_F(BusyLockStoreAtStart, EndingLeavesNothingBehind)
{
    PeerProcess holder(HolderEnv, store(), QStringLiteral("LockStoreHolder.Serve"));
    ASSERT_EQ(holder.answer(), QStringLiteral("HOLDING"));
    auto boxes = std::make_shared<StartBoxes>([] { return MessageAnswer::Quit; });
    EXPECT_EQ(start(boxes), StartupLockStoreBusy);
    EXPECT_EQ(boxes->busyQuestions(), 1);
    EXPECT_EQ(boxes->requests.size(), 1U) << boxes->requests.back().text.toStdString();
    EXPECT_EQ(F_TuloMain, nullptr);
    EXPECT_FALSE(SessionRegistry::instance().isStarted());
    EXPECT_EQ(holder.ask(QStringLiteral("release")), QStringLiteral("RELEASED"));
    EXPECT_EQ(holder.ask(QStringLiteral("sessions")), QStringLiteral("SESSIONS 0"));
}
