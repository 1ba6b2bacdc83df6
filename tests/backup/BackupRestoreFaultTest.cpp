#include "BackupTestKit.h"
#include "backup/BackupContainer.h"
#include "backup/BackupRestore.h"
#include "backup/BackupWriter.h"
#include "backup/ContainerCheck.h"
#include "core/base/JournaledFolderSwap.h"
#include "support/FaultyDisk.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace
{

void put32(QByteArray& b, int offset, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[offset + i] = char((v >> (8 * i)) & 0xFF);
}

class RestoreFaults : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TempDir source;
        for (const char* name : {"A.DB", "B.DB", "C.DB"})
            WriteBytes(source.file(name), TableLikeBytes(30000, quint32(name[0])));
        ASSERT_TRUE(WriteBackupFile("*.*", source.path(), backups.file(containerName), "gut", 240));
        good = ReadBytes(backups.file(containerName));

        target = work.file("Data001");
        QDir().mkpath(target + "/Sub");
        WriteBytes(target + "/Tables.sqlite", "aktuelle Daten");
        WriteBytes(target + "/Version.Dat", "240");
        WriteBytes(target + "/Sub/x.txt", "x");
        before = FolderState(target);
    }

    // Offset of body k (1-based) in the good container.
    int bodyOffset(int k) const
    {
        int offset = 4 * BackupRecordSize;
        for (int i = 1; i < k; ++i)
            offset += DecodeTheader(good.constData() + i * BackupRecordSize).compressedSize;
        return offset;
    }

    // Restores a changed container and checks that nothing changed on disk.
    QStringList restoreFails(const QByteArray& bytes)
    {
        WriteBytes(backups.file(containerName), bytes);
        EventLog log;
        const BackupEvents events = log.events();
        EXPECT_FALSE(RestoreBackupContainer(backups.path(), containerName, target, &events));
        EXPECT_EQ(FolderState(target), before);
        EXPECT_EQ(workEntries(), QStringList({"Data001"}));
        return log.errors;
    }

    QString containerPath() const { return QDir::toNativeSeparators(backups.file(containerName)); }
    QStringList workEntries() const
    {
        return QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    const QString containerName = QStringLiteral("FB03.05.2004v000.CCB");
    ScopedProgramFolder programFolder;
    TempDir backups;
    TempDir work;
    QString target;
    QByteArray good;
    std::map<QString, std::pair<QByteArray, QDateTime>> before;
};

// Every refusal tells the user that the restore stopped and the client's data stay as they were; a
// container found damaged says so.
const QString refused = QStringLiteral(
    "\nDie Datenrestauration wird abgebrochen!\nDer bisherige Datenbestand bleibt unverändert.");
const QString damaged = QStringLiteral("\nDie Sicherungsdatei ist beschädigt.") + refused;

TEST_F(RestoreFaults, DamagedContainersLeaveTheDataUntouchedAndNameTheFile)
{
    const QString decompress = QStringLiteral("Bei der Dekompression der Daten ist ein Fehler aufgetreten!");
    const QString unreadable = QStringLiteral("Datei %1 kann nicht gelesen werden!").arg(containerPath());
    const QString invalid
        = QStringLiteral("Die Datei %1 ist keine gültige Sicherungsdatei.").arg(containerName) + refused;
    const QString noData = QStringLiteral("Die Sicherungsdatei enthält keine Daten!") + refused;
    struct Case {
        const char* what;
        std::function<void(QByteArray&)> damage;
        QString error;
        bool inBody = false; // found while inflating; the directory is sound
    };
    const std::vector<Case> cases = {
        {"truncated", [](QByteArray& b) { b.chop(5); }, unreadable + "\nBetroffene Datei: C.DB" + damaged},
        {"body corrupted",
            [&](QByteArray& b) {
                const int at = bodyOffset(2) + 40;
                b[at] = char(b[at] ^ 0x5A);
            },
            decompress + "\nBetroffene Datei: B.DB" + damaged, true},
        {"check sum corrupted",
            [&](QByteArray& b) {
                const int at = bodyOffset(3) - 1;
                b[at] = char(b[at] ^ 1);
            },
            decompress + "\nBetroffene Datei: B.DB" + damaged, true},
        {"size one byte more", [](QByteArray& b) { put32(b, 2 * BackupRecordSize + 68, 30001); }, invalid},
        {"size one byte less", [](QByteArray& b) { put32(b, 2 * BackupRecordSize + 68, 29999); }, invalid},
        {"bytes after the last body", [](QByteArray& b) { b.append("x"); }, invalid},
        {"another container appended", [&](QByteArray& b) { b.append(good); }, invalid},
        {"header text without version", [](QByteArray& b) { SetStoredName(b, 0, "Kommentar"); }, invalid},
        {"huge size", [](QByteArray& b) { put32(b, BackupRecordSize + 68, 0x7FFFFFFF); },
            decompress + "\nBetroffene Datei: A.DB" + damaged},
        {"negative size", [](QByteArray& b) { put32(b, BackupRecordSize + 68, 0xFFFFFFFF); },
            decompress + "\nBetroffene Datei: A.DB" + damaged},
        {"huge compressed size", [](QByteArray& b) { put32(b, BackupRecordSize + 76, 0x7FFFFFFF); },
            unreadable + "\nBetroffene Datei: A.DB" + damaged},
        {"negative compressed size", [](QByteArray& b) { put32(b, 3 * BackupRecordSize + 76, 0x80000000); },
            unreadable + "\nBetroffene Datei: C.DB" + damaged},
        {"huge file count", [](QByteArray& b) { put32(b, 72, 0x7FFFFFFF); }, noData},
        {"negative file count", [](QByteArray& b) { put32(b, 72, 0xFFFFFFFE); }, noData},
        {"no files", [](QByteArray& b) { put32(b, 72, 0); }, noData},
        {"directory cut", [](QByteArray& b) { b.truncate(100); }, noData},
        {"empty file", [](QByteArray& b) { b.clear(); }, noData},
    };
    // One rule for the restore and the check of a downloaded container.
    WriteBytes(backups.file(containerName), good);
    EXPECT_TRUE(CheckBackupContainerFile(backups.file(containerName)));
    for (const Case& c : cases) {
        QByteArray bytes = good;
        c.damage(bytes);
        EXPECT_EQ(restoreFails(bytes), QStringList({c.error})) << c.what;
        EXPECT_EQ(CheckBackupContainerFile(backups.file(containerName)), c.inBody) << c.what;
    }
}

// A container that loses its end after its directory was checked (a medium pulled, a copy still
// being written) is refused as damaged when its last body cannot be read.
TEST_F(RestoreFaults, AContainerCutWhileItIsReadIsDamaged)
{
    QByteArray bytes = good;
    bytes.chop(5);
    WriteBytes(backups.file(containerName), bytes);
    QFile container(backups.file(containerName));
    ASSERT_TRUE(container.open(QIODevice::ReadOnly));
    TheaderArray directory;
    ASSERT_EQ(ReadBackupDirectory(container, directory), 3);
    const QString staged = work.file("neu");
    QDir().mkpath(staged);
    EventLog log;
    const BackupEvents events = log.events();
    EXPECT_FALSE(RestoreBackupFile(container, directory, staged, &events));
    EXPECT_EQ(log.errors,
        QStringList({QStringLiteral("Datei %1 kann nicht gelesen werden!\nBetroffene Datei: C.DB")
                         .arg(containerPath())
            + damaged}));
}

// A drive that takes no more bytes, or only the few of the swap's lock and journal: the restore
// stops with its cause, once and without a path, and the client's data stay as they were.
TEST_F(RestoreFaults, AFullDriveIsToldAndLeavesTheData)
{
    const QString full = QStringLiteral("Auf dem Laufwerk ist kein Platz mehr frei.");
    const struct {
        unsigned long long room;
        QString error;
    } cases[] = {
        {0,
            QStringLiteral("Der Austausch der Datenverzeichnisse kann nicht gesperrt werden: ") + full
                + refused},
        {4096, QStringLiteral("Die Daten können nicht wiederhergestellt werden: ") + full + refused},
    };
    for (const auto& c : cases) {
        EventLog log;
        const BackupEvents events = log.events();
        {
            const ScopedFileSizeLimit room(c.room);
            EXPECT_FALSE(RestoreBackupContainer(backups.path(), containerName, target, &events));
        }
        EXPECT_EQ(log.errors, QStringList({c.error})) << c.room << ": " << log.errors.join('|').toStdString();
        EXPECT_EQ(FolderState(target), before) << c.room;
        EXPECT_EQ(workEntries(), QStringList({"Data001"})) << c.room;
    }
}

TEST_F(RestoreFaults, StoredNamesMustBePlainFileNames)
{
    for (const QByteArray& name : {QByteArray("../x"), QByteArray("/etc/passwd"), QByteArray("a\\b"),
             QByteArray("C:x"), QByteArray(".."), QByteArray("."), QByteArray(), QByteArray("a\nb")}) {
        QByteArray bytes = good;
        SetStoredName(bytes, 2, name);
        // The container by its name alone; the name inside may be anything and is not shown.
        EXPECT_EQ(restoreFails(bytes),
            QStringList({QStringLiteral("Die Sicherungsdatei %1 enthält einen unzulässigen Dateinamen.")
                             .arg(containerName)
                + damaged}))
            << name.constData();
        EXPECT_FALSE(QFile::exists(work.file("x")));
    }
}

TEST_F(RestoreFaults, MissingContainerAndContainerInsideTarget)
{
    EventLog log;
    BackupEvents events = log.events();
    EXPECT_FALSE(RestoreBackupContainer(backups.path(), "FB01.01.2004v000.CCB", target, &events));
    // The message the worker knows keeps the container's path; the drive's cause follows it.
    EXPECT_EQ(log.errors,
        QStringList({QStringLiteral("Datei %1 kann nicht geöffnet werden!\nDie Datei ist nicht erreichbar.")
                         .arg(QDir::toNativeSeparators(backups.file("FB01.01.2004v000.CCB")))
            + refused}));
    EXPECT_FALSE(RestoreBackupContainer(backups.path(), "../" + containerName, target, &events));

    // Restoring into the folder that holds the container would delete it and its neighbours.
    log.errors.clear();
    const QString inside = backups.file("Data");
    QDir().mkpath(inside);
    QFile::copy(backups.file(containerName), inside + "/" + containerName);
    EXPECT_FALSE(RestoreBackupContainer(inside, containerName, inside, &events));
    EXPECT_EQ(log.errors,
        QStringList({QStringLiteral("Die Sicherungsdatei %1 liegt im Datenverzeichnis, das wiederhergestellt "
                                    "werden soll.")
                         .arg(containerName)
            + refused}));
    EXPECT_TRUE(QFile::exists(inside + "/" + containerName));
}

TEST_F(RestoreFaults, FailedSwapPutsTheOldFolderBack)
{
    const QString staged = work.file("Data001.neu");
    auto swapIn = [&](const QList<FolderSwapEntry>& entries) {
        JournaledFolderSwap swap;
        QString error;
        EXPECT_TRUE(swap.begin(entries, &error)) << error.toStdString();
        const FolderSwapResult result = swap.commit(&error);
        EXPECT_EQ(error.isEmpty(), result == FolderSwapResult::Done);
        return result;
    };
    const FolderSwapEntry toTarget{target, staged, work.file("Data001.alt"), false};

    // The staged folder is missing: nothing happens.
    EXPECT_EQ(swapIn({toTarget}), FolderSwapResult::Unchanged);
    EXPECT_EQ(FolderState(target), before);
    EXPECT_EQ(workEntries(), QStringList({"Data001"}));

    // A staged file of the same name as a subfolder of the target: refused, nothing moved.
    QDir().mkpath(staged);
    WriteBytes(staged + "/Sub", "Datei statt Ordner");
    EXPECT_EQ(swapIn({toTarget}), FolderSwapResult::Unchanged);
    EXPECT_EQ(FolderState(target), before);
    EXPECT_EQ(workEntries(), QStringList({"Data001"}));

    // A rename refused after another folder was swapped and subfolders moved: all come back.
    const QString other = work.file("Ablg001");
    QDir().mkpath(other + "/Sub");
    WriteBytes(other + "/Stand", "alt");
    WriteBytes(other + "/Sub/z.txt", "z");
    const auto otherBefore = FolderState(other);
    for (const QString& folder : {staged, other + ".neu"}) {
        QDir().mkpath(folder);
        WriteBytes(folder + "/Stand", "neu");
    }
    EXPECT_EQ(swapIn({{other, other + ".neu", other + ".alt", false},
                  {target, staged, work.file("fehlt/Data001.alt"), false}}),
        FolderSwapResult::Unchanged);
    EXPECT_EQ(FolderState(target), before);
    EXPECT_EQ(FolderState(other), otherBefore);
    EXPECT_EQ(workEntries(), QStringList({"Ablg001", "Data001"}));
    EXPECT_FALSE(QFileInfo::exists(FolderSwapJournalPath()));

    // A target that does not exist yet is simply created.
    QDir().mkpath(staged);
    WriteBytes(staged + "/Sub", "Datei statt Ordner");
    EXPECT_EQ(swapIn({{work.file("Neu"), staged, work.file("Neu.alt"), false}}), FolderSwapResult::Done);
    EXPECT_EQ(ReadBytes(work.file("Neu/Sub")), QByteArray("Datei statt Ordner"));
}

} // namespace

// A link in the client folder is the folder's entry, never what it points to: where the container
// holds a file of its name the restore puts the file in its place; a link to a folder the container
// lacks stays. Nothing outside the folder changes.
TEST_F(RestoreFaults, LinksInTheTargetAreReplacedNeverFollowed)
{
    TempDir source;
    MakeClientDatabase(source.path());
    const QByteArray saved = ReadBytes(source.file("Tables.sqlite"));
    const QString withVersion = QStringLiteral("FB04.05.2004v000.CCB");
    ASSERT_TRUE(WriteBackupFile("*.*", source.path(), backups.file(withVersion), "", 240));
    TempDir outside;
    QDir().mkpath(outside.file("Ordner"));
    WriteBytes(outside.file("Ordner/Version.Dat"), "draußen");
    const auto outsideBefore = FolderState(outside.path());

    const struct {
        const char* linkTo;
        const char* what;
    } cases[] = {{"fehlt", "a link to nothing"}, {"Ordner", "a link to a folder"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(target + "/Version.Dat");
        ASSERT_TRUE(QFile::link(outside.file(c.linkTo), target + "/Version.Dat"));
        ASSERT_TRUE(QFile::link(outside.file("Ordner"), target + "/Extern"));
        EventLog log;
        const BackupEvents events = log.events();
        EXPECT_TRUE(RestoreBackupContainer(backups.path(), withVersion, target, &events));
        EXPECT_EQ(log.errors, QStringList());
        const QFileInfo version(target + "/Version.Dat");
        EXPECT_FALSE(version.isSymLink());
        EXPECT_EQ(ReadBytes(version.filePath()), QByteArray("240\r\n"));
        EXPECT_EQ(ReadBytes(target + "/Tables.sqlite"), saved);
        EXPECT_EQ(ReadBytes(target + "/Sub/x.txt"), QByteArray("x"));
        EXPECT_EQ(QFileInfo(target + "/Extern").symLinkTarget(), outside.file("Ordner"));
        EXPECT_EQ(FolderState(outside.path()), outsideBefore);
        EXPECT_FALSE(QFileInfo::exists(outside.file("fehlt")));
        EXPECT_EQ(workEntries(), QStringList({"Data001"}));
        QFile::remove(target + "/Extern");
    }
}

// A file of the container where the folder has a subfolder: the restore is refused for that reason.
TEST_F(RestoreFaults, ARefusedSwapNamesItsReason)
{
    TempDir source;
    MakeClientDatabase(source.path());
    WriteBytes(source.file("Sub"), "Datei statt Ordner");
    const QString withSub = QStringLiteral("FB05.05.2004v000.CCB");
    ASSERT_TRUE(WriteBackupFile("*.*", source.path(), backups.file(withSub), "", 240));
    EventLog log;
    const BackupEvents events = log.events();
    EXPECT_FALSE(RestoreBackupContainer(backups.path(), withSub, target, &events));
    ASSERT_EQ(log.errors.size(), 1);
    EXPECT_TRUE(log.errors.first().contains(QDir::toNativeSeparators(target + "/Sub")))
        << log.errors.first().toStdString();
    EXPECT_FALSE(log.errors.first().contains("geöffnet"));
    EXPECT_EQ(FolderState(target), before);
    EXPECT_EQ(workEntries(), QStringList({"Data001"}));
}
