#include "AppWiring.h"
#include "core/DMFakturaPrint.h"
#include "core/Datamod1.h"
#include "core/Globals.h"
#include "core/Hooks.h"
#include "core/ProgramFolder.h"
#include "core/ProgramStartup.h"
#include "core/Rights.h"
#include "core/RightsInit.h"
#include "core/SingleInstance.h"
#include "core/UserRecord.h"
#include "platform/db/Database.h"
#include "platform/db/Session.h"
#include "platform/db/SessionRegistry.h"
#include "platform/db/Table.h"
#include "platform/ui/ScriptedMessageBackend.h"
#include "schema/TableCreation.h"
#include "shell/PrintFormChoiceHooks.h"
#include "shell/Tulomain.h"
#include "support/ModalScript.h"
#include "support/TempDir.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

namespace
{

ModalScript::Step Login(const QString& user, const QString& password)
{
    return [=](QWidget* dialog) {
        dialog->findChild<QLineEdit*>("edUserName")->setText(user);
        dialog->findChild<QLineEdit*>("edPassword")->setText(password);
        dialog->findChild<QPushButton*>("btnOk")->click();
    };
}

QString ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A fresh program folder with a rights file, every hook wired, and a message loop that returns at once.
class Startup : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetGlobals();
        qputenv("VERIMO_WINDIR", windir.path().toUtf8());
        SetProgramFolderOverride(home.path());
        SetSingleInstanceFolder(locks.path());
        SetPasswordCostForTests(10);
        ASSERT_TRUE(InitRightsFile(home.path(), "Chef", "geheim"));
        WireSubsystems();
        AppHooks().shell.RunMessageLoop = [this] {
            loopRan = F_TuloMain != nullptr;
            tablesOpenInLoop = DataModule1 && DataModule1->TabKunden->isActive()
                && DataModule1->TabFirmen->isActive() && DataModule1->TabFirmen->recordCount() == 1;
            return 0;
        };
    }
    void TearDown() override
    {
        FreeMainWindow();
        Session::instance().closeAll();
        SessionRegistry::instance().stop();
        qunsetenv("VERIMO_WINDIR");
    }
    QString log() const { return ReadFile(QDir(home.path()).filePath("Syslog.txt")); }

    TempDir home, windir, locks;
    bool loopRan = false;
    bool tablesOpenInLoop = false;
};

} // namespace

TEST_F(Startup, FreshFolderBuildsClientOneAndLogsIn)
{
    ScopedMessageScript boxes;
    ModalScript user({Login("chef", "geheim")});
    EXPECT_EQ(ProgramStartup(), StartupOk);
    EXPECT_TRUE(loopRan);
    EXPECT_TRUE(boxes->texts().isEmpty()) << boxes->texts().join(" | ").toStdString();

    const QString data = QDir(home.path()).filePath("Data0001");
    EXPECT_EQ(ReadFile(QDir(data).filePath("Version.Dat")).trimmed(), "240");
    EXPECT_TRUE(QFile::exists(QDir(home.path()).filePath("crypt.ini")));
    auto db = Session::instance().database(data);
    EXPECT_TRUE(db->tableExists("Firmen.DB"));
    EXPECT_EQ(db->tableNames().size(), 100);
    EXPECT_TRUE(
        Session::instance().database(QDir(home.path()).filePath("Ablg0001"))->tableExists("Rechkopf.DB"));

    const QString text = log();
    const qsizetype progstart = text.indexOf("PROGSTART"), install = text.indexOf("Installdata OK"),
                    select = text.indexOf("Selectmandant OK"), login = text.indexOf(">LOGIN");
    EXPECT_GE(progstart, 0);
    EXPECT_LT(progstart, install);
    EXPECT_LT(install, select);
    EXPECT_LT(select, login);
    EXPECT_TRUE(F_TuloMain->windowTitle().startsWith("Verimo  "));
    EXPECT_TRUE(tablesOpenInLoop);
    EXPECT_EQ(DataModule1, nullptr);
}

TEST_F(Startup, ThreeWrongPasswordsEndWithoutMainLoop)
{
    ScopedMessageScript boxes;
    ModalScript user({Login("Chef", "falsch"), Login("Chef", "Geheim"), Login("Chef", "x")});
    EXPECT_EQ(ProgramStartup(), StartupOk);
    EXPECT_FALSE(loopRan);
    EXPECT_EQ(user.remaining(), 0);
}

TEST_F(Startup, SecondCopyTouchesNothing)
{
    SingleInstanceGuard first(locks.path());
    ASSERT_TRUE(first.acquire());
    ScopedMessageScript boxes;
    EXPECT_EQ(ProgramStartup(), StartupSecondInstance);
    EXPECT_EQ(boxes->texts(), QStringList{"Verimo wurde bereits gestartet!"});
    EXPECT_FALSE(QFile::exists(QDir(home.path()).filePath("Syslog.txt")));
    EXPECT_FALSE(QDir(QDir(home.path()).filePath("Data0001")).exists());
}

TEST_F(Startup, UnreadableVersionFileIsReportedNotRebuilt)
{
    const QString data = QDir(home.path()).filePath("Data0001");
    QDir().mkpath(data);
    // A folder where the file should be cannot be read as a version.
    QDir().mkpath(QDir(data).filePath("Version.Dat"));
    ScopedMessageScript boxes;
    EXPECT_EQ(ProgramStartup(), StartupFatal);
    EXPECT_EQ(boxes->texts().size(), 1);
    EXPECT_FALSE(QFile::exists(QDir(data).filePath("Tables.sqlite")));
}

TEST(AppWiring, EveryHookOfABuiltSubsystemIsAssigned)
{
    WireSubsystems();
    const Hooks& h = AppHooks();
    for (const bool set : {h.shell.CreateSplashForm.isSet(), h.shell.SetSplashStatus.isSet(),
             h.shell.HideSplashLoadingElements.isSet(), h.shell.ShowSplashImage2.isSet(),
             h.shell.FreeSplashForm.isSet(), h.shell.RunPendingCleanups.isSet(),
             h.shell.CreateMainWindow.isSet(), h.shell.SelectMandant.isSet(), h.shell.RunMessageLoop.isSet(),
             h.schema.UpgradeMandantDatabases.isSet(), h.schema.FinishInterruptedFolderSwap.isSet(),
             h.printForms.RegisterPrintForms.isSet(), PrintChoiceUi().ExecuteSelFormDialog.isSet(),
             PrintFormChoice().GetPrintFormTitle.isSet(), PrintFormChoice().SelectPrintForm.isSet()})
        EXPECT_TRUE(set);
}

TEST_F(Startup, UserChangesOwnPassword)
{
    ScopedMessageScript boxes;
    {
        ModalScript user({Login("Chef", "geheim")});
        ASSERT_EQ(ProgramStartup(), StartupOk);
    }
    ModalScript change({[](QWidget* dialog) {
                            dialog->findChild<QLineEdit*>("edPassword")->setText("kurz");
                            dialog->findChild<QPushButton*>("btnOk")->click();
                        },
        [](QWidget* dialog) {
            const QLineEdit* name = dialog->findChild<QLineEdit*>("edUserName");
            EXPECT_TRUE(name->isReadOnly() || !name->isEnabled());
            EXPECT_EQ(name->text(), "Chef");
            dialog->findChild<QLineEdit*>("edPassword")->setText("  ein neues Kennwort  ");
            dialog->findChild<QPushButton*>("btnOk")->click();
        }});
    F_TuloMain->findChild<QAction*>("Passwortndern1")->trigger();
    F_TuloMain->findChild<QAction*>("Passwortndern1")->trigger();
    EXPECT_EQ(boxes->texts(),
        (QStringList{
            "Das Passwort muss mindestens 6 Zeichen lang sein!", "Neues Passwort wurde gespeichert."}));
    EXPECT_TRUE(LoginUser("CHEF", "ein neues Kennwort"));
    EXPECT_FALSE(LoginUser("Chef", "geheim"));
    EXPECT_FALSE(QFile::exists(QDir(home.path()).filePath("Rights.lck")));
}

TEST_F(Startup, NewClientTakesTheTemplateCostTypes)
{
    const QString templ = QDir(home.path()).filePath("Data0000");
    QDir().mkpath(templ);
    ASSERT_TRUE(CreateTableKostart(templ, true));
    {
        Table kostart;
        kostart.setDatabaseName(templ);
        kostart.setTableName("KostArt.DB");
        kostart.open();
        kostart.appendRecord({1, 12, 1, QStringLiteral("Material"), QStringLiteral("Reinigungsmittel")});
    }
    Session::instance().closeDatabase(templ);
    ScopedMessageScript boxes;
    ModalScript user({Login("Chef", "geheim")});
    ASSERT_EQ(ProgramStartup(), StartupOk);
    Table kostart;
    kostart.setDatabaseName(QDir(home.path()).filePath("Data0001"));
    kostart.setTableName("Kostart");
    kostart.open();
    ASSERT_EQ(kostart.recordCount(), 1);
    EXPECT_EQ(kostart.fieldByName("A_Nr")->asInteger(), 12);
}

// The full reorganisation marks the client old and reopens it: the upgrade runs once more.
TEST_F(Startup, ReactivatedClientWithOldVersionIsRebuilt)
{
    ScopedMessageScript boxes({MessageAnswer::Yes});
    bool reopened = false;
    AppHooks().shell.RunMessageLoop = [&] {
        EXPECT_TRUE(WriteDbVersion(100));
        AppHooks().shell.ReactivateMandant(true);
        reopened = DataModule1 && DataModule1->TabFirmen->isActive();
        return 0;
    };
    ModalScript user({Login("Chef", "geheim")});
    ASSERT_EQ(ProgramStartup(), StartupOk);
    EXPECT_TRUE(reopened);
    const QString data = QDir(home.path()).filePath("Data0001");
    EXPECT_EQ(ReadFile(QDir(data).filePath("Version.Dat")).trimmed(), "240");
    EXPECT_TRUE(QDir(data + ".100").exists());
    ASSERT_EQ(boxes->texts().size(), 2);
    EXPECT_EQ(boxes->texts()[0], "Datenbanken müssen aktualisiert werden! Wollen Sie forfahren?");
    EXPECT_TRUE(boxes->texts()[1].startsWith("Mandant 0001 ("));
    EXPECT_TRUE(log().contains("ChangeTo 1"));
}

TEST_F(Startup, VaultCommandsNeedTheFtpAccessFirst)
{
    ScopedMessageScript boxes;
    QStringList menus;
    AppHooks().shell.RunMessageLoop = [&] {
        for (const char* name : {"BackupRestore", "Info1"})
            if (F_TuloMain->findChild<QMenu*>(name))
                menus << name;
        F_TuloMain->findChild<QAction*>("DatenbankenFtpUp")->trigger();
        F_TuloMain->findChild<QAction*>("DatenbankenFtpDn")->trigger();
        return 0;
    };
    ModalScript user({Login("Chef", "geheim")});
    ASSERT_EQ(ProgramStartup(), StartupOk);
    EXPECT_EQ(menus, (QStringList{"BackupRestore", "Info1"}));
    EXPECT_EQ(boxes->texts(),
        (QStringList{"Sie müssen zuerst Ihren Ftp-Zugang einrichten!",
            "Sie müssen zuerst Ihren Ftp-Zugang einrichten!"}));
}
