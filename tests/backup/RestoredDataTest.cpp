// A restore of a client's working or archive data replaces the client's folder only with a whole,
// sound database; anything less leaves the client's data as they were.
#include "BackupTestKit.h"
#include "backup/BackupContainer.h"
#include "backup/BackupRestore.h"
#include "backup/BackupWriter.h"
#include "backup/ContainerCheck.h"
#include "core/base/Filecopy.h"
#include "platform/db/store/DatabaseFileCheck.h"
#include "support/TempDir.h"

#include <QBuffer>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

class RestoredData : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MakeClientDatabase(source.path(), 40);
        WriteBytes(source.file("Notiz.txt"), "Notiz");
        good = containerOf(source.path());

        // The client's present data: another database, which a refused restore must leave alone.
        MakeClientDatabase(pristine.path(), 2);
        QDir().mkpath(pristine.file("Sub"));
        WriteBytes(pristine.file("Sub/x.txt"), "x");
        resetTarget();
        before = FolderState(target);
    }

    QByteArray containerOf(const QString& folder)
    {
        const QString path = backups.file("quelle.tmp");
        EXPECT_TRUE(WriteBackupFile("*.*", folder, path, "gut", 240));
        const QByteArray bytes = ReadBytes(path);
        QFile::remove(path);
        return bytes;
    }

    void resetTarget()
    {
        DeleteFolderTree(target);
        ASSERT_TRUE(CopyFolderTree(pristine.path(), target));
    }

    // Restores the container bytes under name; false with the reasons in errors.
    bool restore(const QByteArray& bytes, const QString& name = QStringLiteral("FB03.05.2004v000.CCB"))
    {
        WriteBytes(backups.file(name), bytes);
        EventLog log;
        const BackupEvents events = log.events();
        const bool done = RestoreBackupContainer(backups.path(), name, target, &events);
        errors = log.errors;
        QFile::remove(backups.file(name));
        return done;
    }

    QStringList workEntries() const
    {
        return QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    ScopedProgramFolder programFolder;
    TempDir source;
    TempDir pristine;
    TempDir backups;
    TempDir work;
    const QString target = work.file("Data0001");
    QByteArray good;
    QStringList errors;
    std::map<QString, std::pair<QByteArray, QDateTime>> before;
};

// Every byte of the directory with one bit turned: the restore is refused and the client's data
// stay, or every file of the container arrives and the database is whole.
TEST_F(RestoredData, AFlippedBitInTheDirectoryNeverLeavesTheClientWithoutItsDatabase)
{
    const int files = DecodeTheader(good.constData()).fileCount();
    const int directoryBytes = (files + 1) * BackupRecordSize;
    int restored = 0;
    for (int at = 0; at < directoryBytes; ++at) {
        // The name field's bytes after the stored length are never read.
        const int inRecord = at % BackupRecordSize;
        if (inRecord > 1 + quint8(good[at - inRecord]) && inRecord <= BackupNameCapacity)
            continue;
        QByteArray bytes = good;
        bytes[at] = char(bytes[at] ^ (1 << (at % 8)));
        SCOPED_TRACE(QStringLiteral("Byte %1").arg(at).toStdString());
        if (!restore(bytes)) {
            EXPECT_EQ(FolderState(target), before);
            EXPECT_EQ(workEntries(), QStringList({"Data0001"}));
            EXPECT_EQ(errors.size(), 1);
            continue;
        }
        ++restored;
        EXPECT_EQ(errors, QStringList());
        TheaderArray directory;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        ASSERT_EQ(ReadBackupDirectory(buffer, directory), files);
        for (size_t i = 1; i < directory.size(); ++i) {
            const QFileInfo restoredFile(QDir(target).filePath(FromAnsiName(directory[i].name)));
            EXPECT_TRUE(restoredFile.isFile()) << restoredFile.fileName().toStdString();
            EXPECT_EQ(restoredFile.size(), directory[i].size) << restoredFile.fileName().toStdString();
        }
        EXPECT_EQ(CheckDatabaseFile(QDir(target).filePath("Tables.sqlite")), DatabaseFileFault::None);
        EXPECT_EQ(ReadBytes(target + "/Version.Dat"), QByteArray("240\r\n"));
        resetTarget();
    }
    // The times and the reserved bytes carry nothing the restore relies on.
    EXPECT_GT(restored, 0);
}

TEST_F(RestoredData, OnlyAWholeDatabaseOfAKnownVersionReplacesTheClientsData)
{
    // The container by the name the worker picked it by, never its folder nor the files inside.
    const QString path = QStringLiteral("FB03.05.2004v000.CCB");
    const QString refused = QStringLiteral("\nDie Datenrestauration wird abgebrochen!\nDer bisherige "
                                           "Datenbestand bleibt unverändert.");
    const QString noDatabase
        = QStringLiteral("Die Sicherungsdatei %1 enthält keine Datenbank.").arg(path) + refused;
    const QString notOpening
        = QStringLiteral("Die Datenbank in der Sicherungsdatei %1 kann nicht geöffnet werden.").arg(path)
        + refused;
    const QString damaged
        = QStringLiteral("Die Datenbank in der Sicherungsdatei %1 ist beschädigt.").arg(path) + refused;
    const QString badVersion
        = QStringLiteral("Die Sicherungsdatei %1 enthält keine gültige Datenbank-Version.").arg(path)
        + refused;
    const QString twice
        = QStringLiteral("Die Sicherungsdatei %1 enthält eine Datei mehrfach.\nDie Sicherungsdatei ist "
                         "beschädigt.")
              .arg(path)
        + refused;

    // The record of a stored name in the good container.
    const auto recordOf = [&](const QByteArray& name) {
        for (int i = 1; i <= DecodeTheader(good.constData()).fileCount(); ++i) {
            if (DecodeTheader(good.constData() + i * BackupRecordSize).name == name)
                return i;
        }
        return 0;
    };
    struct Case {
        const char* what;
        std::function<void(const QString& folder)> change; // on a copy of the source folder
        QString error;
    };
    const std::vector<Case> cases = {
        {"database renamed",
            [](const QString& f) { QFile::rename(f + "/Tables.sqlite", f + "/Tabler.sqlite"); }, noDatabase},
        {"text under the database's name", [](const QString& f) { WriteBytes(f + "/Tables.sqlite", "Text"); },
            notOpening},
        {"a database of another program",
            [](const QString& f) {
                QByteArray bytes = ReadBytes(f + "/Tables.sqlite");
                // The catalogue's name is no longer there.
                bytes.replace("__tables", "__andere");
                WriteBytes(f + "/Tables.sqlite", bytes);
            },
            notOpening},
        {"a page of the database overwritten",
            [](const QString& f) {
                QByteArray bytes = ReadBytes(f + "/Tables.sqlite");
                const int page = 4096;
                for (int i = bytes.size() - page + 100; i < bytes.size() - 100; ++i)
                    bytes[i] = char(0x5A);
                WriteBytes(f + "/Tables.sqlite", bytes);
            },
            damaged},
        {"no version", [](const QString& f) { QFile::remove(f + "/Version.Dat"); }, badVersion},
        {"empty version", [](const QString& f) { WriteBytes(f + "/Version.Dat", ""); }, badVersion},
        {"text as version", [](const QString& f) { WriteBytes(f + "/Version.Dat", "abc\r\n"); }, badVersion},
        {"a later version", [](const QString& f) { WriteBytes(f + "/Version.Dat", "250\r\n"); }, badVersion},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir changed;
        DeleteFolderTree(changed.path());
        ASSERT_TRUE(CopyFolderTree(source.path(), changed.path()));
        c.change(changed.path());
        EXPECT_FALSE(restore(containerOf(changed.path())));
        EXPECT_EQ(errors, QStringList({c.error}));
        EXPECT_EQ(FolderState(target), before);
        EXPECT_EQ(workEntries(), QStringList({"Data0001"}));
    }

    // Two entries of one name: the later would replace the earlier. The check of a downloaded
    // container refuses it as well.
    QByteArray bytes = good;
    SetStoredName(bytes, recordOf("Notiz.txt"), "Tables.sqlite");
    EXPECT_FALSE(restore(bytes));
    EXPECT_EQ(errors, QStringList({twice}));
    EXPECT_EQ(FolderState(target), before);
    WriteBytes(backups.file("geladen.CCB"), bytes);
    EXPECT_FALSE(CheckBackupContainerFile(backups.file("geladen.CCB")));

    // An older version is taken: the next start brings it up to date.
    TempDir older;
    DeleteFolderTree(older.path());
    ASSERT_TRUE(CopyFolderTree(source.path(), older.path()));
    WriteBytes(older.file("Version.Dat"), "210\r\n");
    EXPECT_TRUE(restore(containerOf(older.path())));
    EXPECT_EQ(ReadBytes(target + "/Version.Dat"), QByteArray("210\r\n"));
}

// The archive has no version file of its own; the other kinds hold no database.
TEST_F(RestoredData, ArchiveNeedsItsDatabaseOtherKindsNone)
{
    QFile::remove(source.file("Version.Dat"));
    const QByteArray archive = containerOf(source.path());
    EXPECT_TRUE(restore(archive, QStringLiteral("FB03.05.2004v000.CCA"))) << errors.join("|").toStdString();
    EXPECT_EQ(ReadBytes(target + "/Tables.sqlite"), ReadBytes(source.file("Tables.sqlite")));

    resetTarget();
    QFile::rename(source.file("Tables.sqlite"), source.file("Tabler.sqlite"));
    EXPECT_FALSE(restore(containerOf(source.path()), QStringLiteral("FB03.05.2004v000.CCA")));
    EXPECT_EQ(FolderState(target), before);

    TempDir layouts;
    WriteBytes(layouts.file("ORM10001.qfd"), "Layout");
    EXPECT_TRUE(restore(containerOf(layouts.path()), QStringLiteral("FB03.05.2004v000.CCL")));
    EXPECT_EQ(ReadBytes(target + "/ORM10001.qfd"), QByteArray("Layout"));
}

// The shared folder set-up gives the client's folder to the office's group with the set-group-ID
// bit; a restored folder keeps both.
TEST_F(RestoredData, TheRestoredFolderKeepsItsGroupAndMode)
{
    struct stat st {
    };
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
    // Another group than the one new folders get: as root any, otherwise one of this user's.
    gid_t group = st.st_gid == 4242 ? 4243 : 4242;
    if (::geteuid() != 0) {
        gid_t groups[64];
        const int count = ::getgroups(64, groups);
        group = st.st_gid;
        for (int i = 0; i < count; ++i) {
            if (groups[i] != st.st_gid)
                group = groups[i];
        }
    }
    ASSERT_EQ(::chown(QFile::encodeName(target).constData(), uid_t(-1), group), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 02770), 0);

    ASSERT_TRUE(restore(good)) << errors.join("|").toStdString();
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode_t(02770));
    EXPECT_EQ(st.st_gid, group);
    ASSERT_EQ(::stat(QFile::encodeName(target + "/Tables.sqlite").constData(), &st), 0);
    EXPECT_EQ(st.st_gid, group);
}

} // namespace
