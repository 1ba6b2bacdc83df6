// Two workstations on one program folder: this test program and a second one started from it,
// which answers commands (BackupPeer.Serve). Each command is a barrier: the second program has
// done it when its answer comes.
#include "BackupTestKit.h"
#include "BackupUiKit.h"
#include "backup/BackupFrontEnd.h"
#include "backup/BackupRestore.h"
#include "backup/ClientLock.h"
#include "core/startup/ClientSession.h"
#include "platform/db/locks/SessionRegistry.h"
#include "platform/db/values/Errors.h"
#include "support/PeerProcess.h"
#include "support/PeerServe.h"

#include <QFileInfo>
#include <QLabel>

namespace
{

constexpr const char* BackupPeerEnv = "VERIMO_BACKUP_PEER";
const QString finishedCaption = QStringLiteral("S&chließen");

class TwoWorkstations : public ClientFolderTest
{
protected:
    void TearDown() override
    {
        SessionRegistry::instance().stop();
        ClientFolderTest::TearDown();
    }

    std::unique_ptr<PeerProcess> startPeer()
    {
        auto peer
            = std::make_unique<PeerProcess>(BackupPeerEnv, home.path(), QStringLiteral("BackupPeer.Serve"));
        EXPECT_EQ(peer->answer(), QStringLiteral("READY"));
        return peer;
    }

    QString headerOf(const QString& name)
    {
        QString header;
        EXPECT_TRUE(ReadBackupHeaderName(MandantDtbuPath + name, header)) << name.toStdString();
        return header;
    }
};

} // namespace

// The second workstation: client 1 of the program folder it is given, the backup window's data
// module part played as in the other backup tests, its boxes answered by default.
TEST(BackupPeer, Serve)
{
    const QString home = qEnvironmentVariable(BackupPeerEnv);
    if (home.isEmpty())
        GTEST_SKIP() << "runs only as the second workstation of the backup tests";
    ResetGlobals();
    SetProgramFolderOverride(home);
    LoadPathsHook() = [] {};
    InitProgramFolder();
    MandantNr = 1;
    SetupMandantFolders(1);
    SetDatabaseSnapshotHook(SnapshotDatabaseFolder);
    CurrentUser = TUserRecord();
    CurrentUser.rights[48] = AllRightBits;
    CurrentUser.rights[51] = AllRightBits;
    AppBackupHooks().GetAutoRefresh = [] { return false; };
    AppHooks().dataModule.DisableAutoRefresh = [] {};
    AppHooks().dataModule.EnableAutoRefresh = [] {};
    AppBackupHooks().CloseWorkTables = [] {};
    AppBackupHooks().ReopenWorkTables = [] {};
    ScopedMessageScript boxes;
    std::unique_ptr<Table> kunden;
    ServePeerCommands(NetdirPath, QStringLiteral("Bernd"), [&](const QStringList& args) -> QString {
        const QString command = args.value(0);
        if (command == QLatin1String("save")) {
            boxes->enqueue(MessageAnswer::No); // "Ablagedaten sichern?"
            ModalDriver driver;
            driver.click("F_Datsich", "btnStart").click("F_Datsich", "btnClose", finishedCaption);
            BackupDatabases(BackupModeSave, QStringLiteral("Sicherung Bernd"));
            return QLatin1Char(' ') + QFileInfo(LastBackupFileName).fileName();
        }
        if (command == QLatin1String("enter")) {
            boxes->clear();
            if (EnterClient(MandantDataPath))
                return QStringLiteral(" ja");
            return boxes->texts() == QStringList{ClientRestoringText()} ? QStringLiteral(" nein, gemeldet")
                                                                        : QStringLiteral(" nein");
        }
        if (command == QLatin1String("open")) {
            OpenClientSession(MandantDataPath, MandantAblgPath);
            kunden = std::make_unique<Table>(QStringLiteral("TuloDB"), QStringLiteral("Kunden"));
            kunden->open();
            return QLatin1Char(' ') + QString::number(kunden->recordCount());
        }
        if (command == QLatin1String("write")) {
            kunden->append();
            kunden->fieldByName("X_ID")->setAsInteger(args.value(1).toInt());
            try {
                kunden->post();
            } catch (...) {
                kunden->cancel();
                throw;
            }
            return QString();
        }
        if (command == QLatin1String("heartbeat")) {
            boxes->clear();
            const bool left = LeaveReplacedClientData();
            return QStringLiteral(" %1 %2 %3")
                .arg(left ? "verlassen" : "weiter", kunden->isActive() ? "offen" : "geschlossen")
                .arg(boxes->texts().size());
        }
        return QStringLiteral(" unbekannt");
    });
    kunden.reset();
    Session::instance().closeAll();
    SetDatabaseSnapshotHook(nullptr);
    AppBackupHooks().GetAutoRefresh.reset();
    AppBackupHooks().CloseWorkTables.reset();
    AppBackupHooks().ReopenWorkTables.reset();
    AppHooks().dataModule.DisableAutoRefresh.reset();
    AppHooks().dataModule.EnableAutoRefresh.reset();
}

// Both windows propose the day's first number; the second to start still gets a name of its own
// instead of replacing the first backup.
TEST_F(TwoWorkstations, BackupsAtOnceGetTwoNames)
{
    if (!qEnvironmentVariableIsEmpty(BackupPeerEnv))
        GTEST_SKIP();
    makeClientData(3, 1);
    SessionRegistry::instance().start(NetdirPath, QStringLiteral("Anna"));
    const auto peer = startPeer();
    const QString first = containerName(0, QStringLiteral("CCB"));
    const QString second = containerName(1, QStringLiteral("CCB"));

    boxes->enqueue(MessageAnswer::No); // "Ablagedaten sichern?"
    QString peerSaved;
    {
        ModalDriver driver;
        driver
            .whenEnabled("F_Datsich", "btnStart",
                [&](QWidget* w) {
                    EXPECT_TRUE(ModalDriver::find<QLabel>(w, "Label2")->text().contains(first));
                    // The other workstation saves while this window shows its proposal.
                    peerSaved = peer->ask(QStringLiteral("save"));
                    ModalDriver::find<QAbstractButton>(w, "btnStart")->click();
                })
            .click("F_Datsich", "btnClose", finishedCaption);
        BackupDatabases(BackupModeSave, QStringLiteral("Sicherung Anna"));
    }
    EXPECT_EQ(peerSaved, QStringLiteral("OK ") + first);
    EXPECT_EQ(GetLastBackupStatus(), 0);
    EXPECT_EQ(LastBackupFileName, MandantDtbuPath + second);
    EXPECT_EQ(headerOf(first), QStringLiteral("240:Sicherung Bernd"));
    EXPECT_EQ(headerOf(second), QStringLiteral("240:Sicherung Anna"));
}

// While one workstation holds the client for a restore another one cannot start on it; one that
// works on the client when its data are replaced anyway (its session taken for dead, say) writes
// nothing into the old files, is told and leaves them.
TEST_F(TwoWorkstations, ARestoreKeepsOthersOffTheOldData)
{
    if (!qEnvironmentVariableIsEmpty(BackupPeerEnv))
        GTEST_SKIP();
    makeClientData(3, 1);
    const QString name = containerName(0, QStringLiteral("CCB"));
    ASSERT_TRUE(WriteBackupFile("*.*", MandantDataPath, MandantDtbuPath + name, "Stand", 240));
    SessionRegistry::instance().start(NetdirPath, QStringLiteral("Anna"));
    ASSERT_TRUE(EnterClient(MandantDataPath));

    std::unique_ptr<PeerProcess> peer;
    {
        ClientRestoreLock lock;
        ASSERT_TRUE(lock.acquire({MandantDataPath, MandantAblgPath}));
        peer = startPeer();
        EXPECT_EQ(peer->ask(QStringLiteral("enter")), QStringLiteral("OK nein, gemeldet"));
    }
    EXPECT_EQ(peer->ask(QStringLiteral("enter")), QStringLiteral("OK ja"));
    // Now the restore waits for the other workstation.
    ClientRestoreLock lock;
    EXPECT_FALSE(lock.acquire({MandantDataPath, MandantAblgPath}));

    EXPECT_EQ(peer->ask(QStringLiteral("open")), QStringLiteral("OK 3"));
    EXPECT_EQ(peer->ask(QStringLiteral("write 4")), QStringLiteral("OK"));
    EXPECT_EQ(peer->ask(QStringLiteral("heartbeat")), QStringLiteral("OK weiter offen 0"));

    work.reset();
    Session::instance().closeDatabase(MandantDataPath);
    ASSERT_TRUE(RestoreBackupContainer(MandantDtbuPath, name, MandantDataPath));

    EXPECT_EQ(peer->ask(QStringLiteral("write 5")), QStringLiteral("ERR %1").arg(int(DbErrorCode::Replaced)));
    EXPECT_EQ(peer->ask(QStringLiteral("heartbeat")), QStringLiteral("OK verlassen geschlossen 1"));
    EXPECT_EQ(rowsOf(MandantDataPath, QStringLiteral("Kunden")), 3);
    peer.reset();
    Session::instance().closeAll();
}
