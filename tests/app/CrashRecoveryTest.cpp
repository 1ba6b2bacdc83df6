// A restore, a backup and an upgrade swap killed at each of their steps: the second program is this
// test binary again, ending itself at the named step; then the start's recovery runs here.
#include "CrashPeer.h"
#include "backup/BackupRestore.h"
#include "backup/BackupWriter.h"
#include "backup/ContainerCheck.h"
#include "backup/DatabaseSnapshot.h"
#include "core/base/DiskSync.h"
#include "core/base/InterruptionPoint.h"
#include "core/base/JournaledFolderSwap.h"
#include "core/base/PrivateWorkFolder.h"
#include "core/startup/Globals.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/Session.h"
#include "platform/db/table/Table.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "schema/SwapInFolders.h"
#include "support/TempDir.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace
{

constexpr int KilledExit = 77;

QString Backups(const QString& home)
{
    return home + QStringLiteral("/DTBU0001");
}

// What the second program does, up to the step where it ends itself.
void RunScenario(const QString& scenario, const QString& home)
{
    const QString data = ClientFolder(home, "Data");
    if (scenario == QLatin1String("restore")) {
        RestoreBackupContainer(Backups(home), RestoreContainerName, data);
    } else if (scenario == QLatin1String("upgrade")) {
        SwapInFolders({{data, home + QStringLiteral("/DataTemp")},
                          {ClientFolder(home, "Ablg"), home + QStringLiteral("/AblgTemp")}},
            210);
    } else if (scenario == QLatin1String("backup")) {
        SetDatabaseSnapshotHook(SnapshotDatabaseFolder);
        WriteBackupFile(QStringLiteral("*.*"), data, Backups(home) + QStringLiteral("/FB03.05.2004v001.CCB"),
            QStringLiteral("Test"), 240);
    }
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

void WriteTree(const QString& folder, const FileTree& tree)
{
    QDir().mkpath(folder);
    for (const auto& [name, bytes] : tree)
        WriteFile(folder + QLatin1Char('/') + name, bytes);
}

// The program folder's entries but the log and the upgrade's work folders (cleaned up by marker).
QStringList HomeEntries(const QString& home)
{
    QStringList names = QDir(home).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const char* ignored : {"Syslog.txt", "DataTemp", "AblgTemp"})
        names.removeAll(QLatin1String(ignored));
    names.sort();
    return names;
}

// A client database with a few rows.
void MakeClientDatabase(const QString& folder)
{
    QDir().mkpath(folder);
    auto db = Session::instance().database(folder);
    TTableDef def;
    def.name = QStringLiteral("Kunden");
    def.fields
        = {TFieldDef{QStringLiteral("K_Nr"), ftInteger}, TFieldDef{QStringLiteral("K_Name"), ftString, 40}};
    def.indexes << TIndexDef{QString(), QStringLiteral("K_Nr"), ixPrimary | ixUnique};
    db->createTable(def);
    Table t(folder, QStringLiteral("Kunden"));
    t.open();
    for (int i = 1; i <= 50; ++i)
        t.appendRecord({i, QStringLiteral("Kunde %1").arg(i)});
    t.close();
    Session::instance().closeAll();
}

int Mode(const QString& path)
{
    struct stat st {
    };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

struct Crash {
    const char* point;
    int occurrence;
    bool becomesNew; // killed once the renames had begun: the next start completes them
};

std::string Describe(const Crash& c)
{
    return std::string(c.point) + " #" + std::to_string(c.occurrence);
}

// The start's recovery of the program folder, as the program runs it.
void RecoverAsTheStartDoes(const QString& home)
{
    ProgramFolder = home + QLatin1Char('/');
    ScopedMessageScript boxes;
    EXPECT_TRUE(FinishInterruptedFolderSwap());
    RemoveAbandonedWorkFolders(Backups(home), SnapshotFolderPrefix());
    EXPECT_EQ(boxes->count(), 0) << boxes->texts().join(" | ").toStdString();
}

class CrashRecovery : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (IsCrashPeer())
            GTEST_SKIP();
        saved_ = ProgramFolder;
    }
    void TearDown() override
    {
        ProgramFolder = saved_;
        SetDatabaseSnapshotHook({});
    }

private:
    QString saved_;
};

} // namespace

TEST(CrashPeer, Run)
{
    if (!IsCrashPeer())
        GTEST_SKIP() << "runs only as the second program of the crash tests";
    const QStringList args = qEnvironmentVariable(CrashPeerEnv).split(QLatin1Char('|'));
    ASSERT_EQ(args.size(), 4);
    const QByteArray point = args[1].toLatin1();
    const int occurrence = args[2].toInt();
    ProgramFolder = args[3] + QLatin1Char('/');
    ScopedMessageScript boxes;
    int passed = 0;
    SetInterruptionHook([&](const char* reached) {
        if (point == reached && ++passed == occurrence)
            _exit(KilledExit);
    });
    RunScenario(args[0], args[3]);
    SetInterruptionHook({});
}

TEST_F(CrashRecovery, RestoreKilledAtEachStep)
{
    const FileTree old{{"Stand", "alt"}, {"Tables.sqlite", "alte Tabellen"}, {"Version.Dat", "240"},
        {"Sub/x.txt", "x"}, {"Sub2/y.txt", "y"}};
    const FileTree restored{{"Stand", "neu"}, {"Tables.sqlite", "neue Tabellen"}, {"Version.Dat", "240"},
        {"A.DB", QByteArray(200000, 'a')}};
    FileTree restoredWithSubfolders = restored;
    restoredWithSubfolders["Sub/x.txt"] = "x";
    restoredWithSubfolders["Sub2/y.txt"] = "y";

    const std::vector<Crash> crashes = {
        {"owner-lock-written", 1, false}, // the lock's owner written, the lock not placed yet
        {"swap-journal-temp", 1, false}, // the first journal not named yet, the lock taken
        {"swap-staging", 1, false},
        {"restore-file", 1, false}, // while unpacking
        {"restore-file", 4, false}, // all unpacked
        {"swap-journal-temp", 2, false}, // the journal still says the folders are being filled
        {"swap-journal", 1, true}, // before the first rename
        {"swap-subfolder", 1, true},
        {"swap-subfolder", 2, true},
        {"swap-old-aside", 1, true}, // the client folder is missing
        {"swap-new-in", 1, true},
        {"swap-old-deleted", 1, true},
    };
    for (const Crash& c : crashes) {
        SCOPED_TRACE(Describe(c));
        TempDir home;
        const QString data = ClientFolder(home.path(), "Data");
        WriteTree(data, old);
        TempDir source;
        WriteTree(source.path(), restored);
        SetDatabaseSnapshotHook({});
        QDir().mkpath(Backups(home.path()));
        ASSERT_TRUE(WriteBackupFile(
            "*.*", source.path(), Backups(home.path()) + "/" + RestoreContainerName, "Test", 240));

        EXPECT_EQ(RunCrashPeer("restore", c.point, c.occurrence, home.path()), KilledExit);
        RecoverAsTheStartDoes(home.path());

        EXPECT_EQ(ReadTree(data), c.becomesNew ? restoredWithSubfolders : old);
        EXPECT_EQ(HomeEntries(home.path()), QStringList({"DTBU0001", "Data0001"}));
        EXPECT_EQ(Entries(Backups(home.path())), QStringList{RestoreContainerName});
    }
}

TEST_F(CrashRecovery, UpgradeSwapKilledAtEachStep)
{
    const FileTree oldData{{"Stand", "alt"}, {"Tables.sqlite", "alt"}, {"Sub/x.txt", "x"}};
    const FileTree oldAblg{{"Stand", "alt"}, {"Tables.sqlite", "alt"}};
    const FileTree earlierBackup{{"Stand", "ganz alt"}};
    const FileTree newData{{"Stand", "neu"}, {"Tables.sqlite", "neu"}};
    const FileTree newAblg{{"Stand", "neu"}, {"Tables.sqlite", "neu"}};
    FileTree newDataCarried = newData;
    newDataCarried["Sub/x.txt"] = "x";

    const std::vector<Crash> crashes = {
        {"swap-journal-temp", 1, false},
        {"swap-staging", 1, false},
        {"upgrade-staged", 1, false},
        {"upgrade-staged", 2, false},
        {"swap-journal-temp", 2, false},
        {"swap-journal", 1, true},
        {"swap-earlier-aside", 1, true},
        {"swap-old-aside", 1, true},
        {"swap-new-in", 1, true}, // the data folder new, the archive folder old
        {"swap-old-aside", 2, true},
        {"swap-new-in", 2, true},
        {"swap-old-deleted", 1, true},
    };
    for (const Crash& c : crashes) {
        SCOPED_TRACE(Describe(c));
        TempDir home;
        const QString data = ClientFolder(home.path(), "Data");
        const QString ablg = ClientFolder(home.path(), "Ablg");
        WriteTree(data, oldData);
        WriteTree(ablg, oldAblg);
        WriteTree(data + ".210", earlierBackup);
        WriteTree(home.file("DataTemp"), newData);
        WriteTree(home.file("AblgTemp"), newAblg);

        EXPECT_EQ(RunCrashPeer("upgrade", c.point, c.occurrence, home.path()), KilledExit);
        RecoverAsTheStartDoes(home.path());

        // Both folders change together.
        if (c.becomesNew) {
            EXPECT_EQ(ReadTree(data), newDataCarried);
            EXPECT_EQ(ReadTree(ablg), newAblg);
            EXPECT_EQ(ReadTree(data + ".210"), oldData);
            EXPECT_EQ(ReadTree(ablg + ".210"), oldAblg);
            EXPECT_EQ(HomeEntries(home.path()),
                QStringList({"Ablg0001", "Ablg0001.210", "Data0001", "Data0001.210"}));
        } else {
            EXPECT_EQ(ReadTree(data), oldData);
            EXPECT_EQ(ReadTree(ablg), oldAblg);
            EXPECT_EQ(ReadTree(data + ".210"), earlierBackup);
            EXPECT_EQ(HomeEntries(home.path()), QStringList({"Ablg0001", "Data0001", "Data0001.210"}));
        }
    }
}

TEST_F(CrashRecovery, BackupKilledAtEachStepLeavesNoSnapshot)
{
    struct BackupCrash {
        Crash crash;
        bool nextBackupCleans; // otherwise the start does
    };
    const std::vector<BackupCrash> crashes = {
        {{"backup-snapshot", 1, false}, false},
        {{"backup-snapshot", 1, false}, true},
        {{"backup-body", 1, false}, false},
        {{"backup-body", 1, false}, true},
    };
    for (const BackupCrash& c : crashes) {
        SCOPED_TRACE(Describe(c.crash) + (c.nextBackupCleans ? " next backup" : " start"));
        TempDir home;
        const QString data = ClientFolder(home.path(), "Data");
        MakeClientDatabase(data);
        WriteFile(data + "/Version.Dat", "240");
        const FileTree before = ReadTree(data);
        QDir().mkpath(Backups(home.path()));

        EXPECT_EQ(RunCrashPeer("backup", c.crash.point, c.crash.occurrence, home.path()), KilledExit);
        EXPECT_EQ(Entries(Backups(home.path())).filter(SnapshotFolderPrefix()).size(), 1);

        QStringList expected;
        if (c.nextBackupCleans) {
            ProgramFolder = home.path() + QLatin1Char('/');
            SetDatabaseSnapshotHook(SnapshotDatabaseFolder);
            ASSERT_TRUE(
                WriteBackupFile("*.*", data, Backups(home.path()) + "/FB03.05.2004v002.CCB", "Danach", 240));
            Session::instance().closeAll();
            expected << "FB03.05.2004v002.CCB";
        } else {
            RecoverAsTheStartDoes(home.path());
        }
        EXPECT_EQ(Entries(Backups(home.path())), expected);
        // The killed program's own journal files of the database are the engine's to recover.
        FileTree after = ReadTree(data);
        std::erase_if(after, [](const auto& file) { return file.first.contains(QLatin1String(".sqlite-")); });
        EXPECT_EQ(after, before);
    }
}

TEST_F(CrashRecovery, SnapshotIsForTheOwnerOnlyAndStaysWhileInUse)
{
    TempDir home;
    const QString data = ClientFolder(home.path(), "Data");
    MakeClientDatabase(data);
    const QString backups = Backups(home.path());
    QDir().mkpath(backups);
    SetDatabaseSnapshotHook(SnapshotDatabaseFolder);
    int seen = 0;
    SetInterruptionHook([&](const char* point) {
        if (QByteArray(point) != "backup-snapshot")
            return;
        const QStringList snapshots = Entries(backups).filter(SnapshotFolderPrefix());
        ASSERT_EQ(snapshots.size(), 1);
        const QString folder = backups + QLatin1Char('/') + snapshots.first();
        EXPECT_EQ(Mode(folder), 0700);
        EXPECT_EQ(Mode(folder + "/Tables.sqlite"), 0600);
        // Another run (or a start) leaves the folder of a running backup alone.
        RemoveAbandonedWorkFolders(backups, SnapshotFolderPrefix());
        EXPECT_TRUE(QFileInfo::exists(folder + "/Tables.sqlite"));
        ++seen;
    });
    ASSERT_TRUE(WriteBackupFile("*.*", data, backups + "/FB03.05.2004v001.CCB", "Test", 240));
    SetInterruptionHook({});
    Session::instance().closeAll();
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(Entries(backups), QStringList{"FB03.05.2004v001.CCB"});
}

TEST_F(CrashRecovery, AnOwnerlessSwapLockIsRemovedAtStart)
{
    // A program killed between creating the lock file and writing its owner into it.
    TempDir home;
    const QString lock = home.file("DBSWAP.LCK");
    WriteFile(lock, QByteArray());
    QFile f(lock);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
    f.close();
    RecoverAsTheStartDoes(home.path());
    EXPECT_FALSE(QFileInfo::exists(lock));

    // One just being created is left alone.
    WriteFile(lock, QByteArray());
    RecoverAsTheStartDoes(home.path());
    EXPECT_TRUE(QFileInfo::exists(lock));
}

TEST_F(CrashRecovery, StagedFilesReachTheDiskBeforeTheJournalLetsTheRenamesBegin)
{
    for (const char* scenario : {"restore", "upgrade"}) {
        SCOPED_TRACE(scenario);
        TempDir home;
        const QString data = ClientFolder(home.path(), "Data");
        WriteTree(data, {{"Stand", "alt"}, {"Tables.sqlite", "alt"}});
        WriteTree(ClientFolder(home.path(), "Ablg"), {{"Stand", "alt"}});
        const FileTree fresh{{"Stand", "neu"}, {"Tables.sqlite", "neue Tabellen"}};
        WriteTree(home.file("DataTemp"), fresh);
        WriteTree(home.file("AblgTemp"), {{"Stand", "neu"}});
        QDir().mkpath(Backups(home.path()));
        SetDatabaseSnapshotHook({});
        ASSERT_TRUE(WriteBackupFile(
            "*.*", home.file("DataTemp"), Backups(home.path()) + "/" + RestoreContainerName, "Test", 240));

        ProgramFolder = home.path() + QLatin1Char('/');
        ScopedMessageScript boxes;
        QStringList events;
        SetDiskSyncObserver([&](const QString& path) { events << QDir::cleanPath(path); });
        SetInterruptionHook([&](const char* point) { events << QString::fromLatin1(point); });
        RunScenario(QString::fromLatin1(scenario), home.path());
        SetInterruptionHook({});
        SetDiskSyncObserver({});
        Session::instance().closeAll();
        ASSERT_EQ(ReadTree(data), fresh) << boxes->texts().join(" | ").toStdString();

        // Every staged file and folder before the journal says the renames may begin.
        const qsizetype journal = events.indexOf(QStringLiteral("swap-journal"));
        ASSERT_GE(journal, 0);
        const QStringList beforeJournal = events.mid(0, journal);
        for (const QString name : {"/Stand", "/Tables.sqlite", ""}) {
            EXPECT_TRUE(std::any_of(beforeJournal.begin(), beforeJournal.end(), [&](const QString& e) {
                return e.startsWith(data + ".neu") && e.endsWith(name)
                    && e.count('/') == data.count('/') + name.count('/');
            })) << name.toStdString();
        }
        EXPECT_TRUE(beforeJournal.contains(QDir::cleanPath(home.path()))) << "the staged folder's entry";
        // The folders the renames changed after the last of them.
        const QStringList afterRenames = events.mid(events.lastIndexOf(QStringLiteral("swap-new-in")));
        EXPECT_TRUE(afterRenames.contains(QDir::cleanPath(home.path())));
        EXPECT_TRUE(afterRenames.contains(data));
    }
}
