/*
 * Packs folders into containers and restores them, comparing contents, times, progress reports and
 * error texts with what went in. Each test fills the source folder, writes through WriteBackupFile
 * and then either restores into the work folder or decodes the container itself. Further tests
 * cover which files are left out, how a database with a pending journal is packed through the
 * snapshot hook, and how failed writes behave. The hook is global state, so the fixture clears it
 * after each test.
 */
#include "BackupTestKit.h"
#include "backup/BackupContainer.h"
#include "backup/BackupRestore.h"
#include "backup/BackupWriter.h"
#include "platform/db/values/Errors.h"
#include "support/FaultyDisk.h"
#include "support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

namespace
{

// Gives each test its own source, backup and work folders. Keeping them apart lets a test list a
// folder completely and so notice work files left behind.
class BackupRoundTrip : public ::testing::Test
{
protected:
    // Hooks set by a test capture its local variables by reference. Clearing here, even after a
    // failed assertion ended the test early, keeps a later test from calling into variables that
    // are gone.
    void TearDown() override { SetDatabaseSnapshotHook({}); }

    QString container(const char* name = "FB03.05.2004v000.CCB") const { return backups.file(name); }
    // The fixed comment goes into the header behind the version, and the restore reports it back
    // without that prefix.
    bool write(const QString& folder, EventLog& log, const char* name = "FB03.05.2004v000.CCB")
    {
        const BackupEvents events = log.events();
        return WriteBackupFile("*.*", folder, container(name), "Vor Restauration", 240, &events);
    }
    // The names and sizes stored in a container.
    QStringList stored(const char* name = "FB03.05.2004v000.CCB") const
    {
        QFile f(container(name));
        TheaderArray dir;
        QStringList out;
        // A marker instead of an empty list, so that an unreadable container cannot pass for one
        // without files.
        if (!f.open(QIODevice::ReadOnly) || ReadBackupDirectory(f, dir) < 0)
            return {QStringLiteral("unreadable")};
        // Record 0 is the header, so the files start at index 1.
        for (size_t i = 1; i < dir.size(); ++i)
            out << FromAnsiName(dir[i].name);
        return out;
    }

    ScopedProgramFolder programFolder;
    TempDir source;
    TempDir backups;
    TempDir work;
};

TEST_F(BackupRoundTrip, FilesComeBackWithContentsAndTimes)
{
    const std::map<QString, QByteArray> files = {
        {"Tables.sqlite", NoiseBytes(5 * 1024 * 1024, 7)},
        {"Kunden.DB", TableLikeBytes(100000, 3)},
        {"Leer.DB", QByteArray()},
        {"Version.Dat", "240"},
        {QString::fromUtf8("Grüße.txt"), QByteArray(70000, 'x')},
        {"binaer.bin", QByteArray::fromHex("00ff0d0a1a00")},
    };
    // An even second, because the container stores times in steps of two seconds; 35 would come
    // back as 34 and fail the comparison.
    const QDateTime stamp(QDate(2004, 5, 3), QTime(17, 12, 34));
    for (const auto& [name, data] : files) {
        WriteBytes(source.file(name), data);
        SetModified(source.file(name), stamp);
    }
    // A kind without a database: the bytes come back as they were, whatever they are.
    EventLog saved;
    ASSERT_TRUE(write(source.path(), saved, "FB03.05.2004v000.CCL")) << saved.errors.join("|").toStdString();
    EXPECT_TRUE(saved.errors.isEmpty());

    // The target holds older data, which is replaced entirely; its subfolders stay.
    const QString target = work.file("Data001");
    QDir().mkpath(target + "/Unterordner");
    WriteBytes(target + "/Tables.sqlite", "alt");
    // The container has no file of this name. It must still disappear, since a journal left from
    // the old database does not belong to the restored one.
    WriteBytes(target + "/Tables.sqlite-wal", "altes Journal");
    WriteBytes(target + "/Unterordner/notiz.txt", "bleibt");

    EventLog restored;
    const BackupEvents events = restored.events();
    ASSERT_TRUE(RestoreBackupContainer(backups.path(), "FB03.05.2004v000.CCL", target, &events))
        << restored.errors.join("|").toStdString();
    EXPECT_TRUE(restored.errors.isEmpty());
    EXPECT_EQ(restored.comment, QString("Vor Restauration"));
    qint64 total = 0;
    for (const auto& [name, data] : files)
        total += data.size();
    // Progress counts uncompressed bytes: 5242880 + 100000 + 0 + 3 + 70000 + 6 = 5412889. The
    // empty file adds nothing here but counts among the six restored files.
    EXPECT_EQ(restored.started, total);
    EXPECT_EQ(restored.restoredFiles, int(files.size()));
    EXPECT_EQ(restored.restoredTotal, total);

    auto state = FolderState(target);
    EXPECT_EQ(ReadBytes(target + "/Unterordner/notiz.txt"), QByteArray("bleibt"));
    // FolderState lists a subfolder under its name with a trailing slash and its files under their
    // relative path. With both taken out, exactly the container's files must remain.
    state.erase("Unterordner/");
    state.erase("Unterordner/notiz.txt");
    ASSERT_EQ(state.size(), files.size());
    for (const auto& [name, data] : files) {
        // Checked before the lookups below, because operator[] on the map would insert a missing
        // name.
        ASSERT_TRUE(state.count(name)) << name.toStdString();
        EXPECT_EQ(state[name].first, data) << name.toStdString();
        EXPECT_EQ(state[name].second, stamp) << name.toStdString();
    }
    // Nothing of the work folders is left beside the target.
    EXPECT_EQ(QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList({"Data001"}));
}

TEST_F(BackupRoundTrip, ManyFilesCompressedInParallelKeepOrderAndBytes)
{
    std::vector<std::pair<QString, QByteArray>> files;
    for (int i = 0; i < 24; ++i) {
        // Two digits with a leading zero make name order equal creation order, so record i + 1
        // belongs to files[i].
        const QString name = QStringLiteral("T%1.DB").arg(i, 2, 10, QLatin1Char('0'));
        // Sizes jump about, with 0 for i = 0, 55433 for i = 7 and 3352 for i = 8, so parallel jobs
        // have very unequal work and the order must not depend on which finishes first.
        files.push_back({name, TableLikeBytes((i * 7919) % 60000, quint32(i + 1))});
        WriteBytes(source.file(name), files.back().second);
    }
    EventLog log;
    ASSERT_TRUE(write(source.path(), log));

    // Bodies follow the directory, each zlib's one-call level-9 stream of its file.
    const QByteArray b = ReadBytes(container());
    // One header and 24 file records come before the first body: 25 * 84 = 2100.
    qint64 offset = 25 * BackupRecordSize;
    for (size_t i = 0; i < files.size(); ++i) {
        const Theader r = DecodeTheader(b.constData() + (i + 1) * BackupRecordSize);
        EXPECT_EQ(FromAnsiName(r.name), files[i].first);
        EXPECT_EQ(r.size, files[i].second.size());
        const QByteArray expected = Compress9(files[i].second);
        ASSERT_EQ(r.compressedSize, expected.size());
        EXPECT_EQ(b.mid(offset, r.compressedSize), expected) << i;
        // No record stores where its body starts; the position follows only from adding up the
        // compressed sizes before it.
        offset += r.compressedSize;
    }
    // The last body ends exactly at the end of the container, with nothing behind it.
    EXPECT_EQ(offset, b.size());
    const Theader head = DecodeTheader(b.constData());
    EXPECT_EQ(head.compressedSize, b.size() - 25 * BackupRecordSize);
}

TEST_F(BackupRoundTrip, LockJournalAndHiddenFilesAreNotPacked)
{
    for (const char* name : {"Tables.sqlite", "Tables.sqlite-shm", "Tables.sqlite-wal",
             "Tables.sqlite-journal", "PDOXUSRS.LCK", "paradox.lck", ".versteckt", "Version.Dat"})
        WriteBytes(source.file(name), name);
    // Emptied again because a write-ahead log with content makes the writer ask for a snapshot,
    // and no hook is set here.
    WriteBytes(source.file("Tables.sqlite-wal"), QByteArray());
    WriteBytes(source.file("Tables.sqlite-journal"), QByteArray());
    QDir(source.path()).mkdir("Ordner");
    EventLog log;
    ASSERT_TRUE(write(source.path(), log)) << log.errors.join("|").toStdString();
    // Names are ordered by character code, capitals before small letters. The lower-case
    // paradox.lck is packed as an ordinary file, while PDOXUSRS.LCK is left out, and so is the
    // subfolder.
    EXPECT_EQ(stored(), QStringList({"Tables.sqlite", "Version.Dat", "paradox.lck"}));
}

TEST_F(BackupRoundTrip, OpenDatabaseIsPackedOnlyThroughTheSnapshot)
{
    WriteBytes(source.file("Tables.sqlite"), "Hauptdatei ohne Journal");
    WriteBytes(source.file("Tables.sqlite-wal"), "noch nicht eingespielte Transaktionen");
    WriteBytes(source.file("Version.Dat"), "240");

    // Without the engine's snapshot the journal's data would be lost: refused.
    EventLog refused;
    EXPECT_FALSE(write(source.path(), refused));
    ASSERT_EQ(refused.errors.size(), 1);
    EXPECT_TRUE(refused.errors[0].startsWith("Die Datenbank ")) << refused.errors[0].toStdString();
    // The refusal must come without leaving a container, since one holding only the main file
    // would look complete.
    EXPECT_FALSE(QFile::exists(container()));

    // The engine's consistent copy of the open database.
    TempDir engine;
    // A real database, because this container is of the .CCB kind and is restored below; arbitrary
    // bytes are used only with .CCL above.
    MakeClientDatabase(engine.path());
    const QByteArray copy = ReadBytes(engine.file("Tables.sqlite"));
    QString seenFolder;
    // The hook gets the folder of the open database and a folder to fill, and returns whether the
    // copy succeeded. What it puts there is packed in place of the source's Tables.sqlite.
    SetDatabaseSnapshotHook([&](const QString& dbFolder, const QString& targetFolder) {
        seenFolder = dbFolder;
        WriteBytes(targetFolder + "/Tables.sqlite", copy);
        return true;
    });
    EventLog log;
    ASSERT_TRUE(write(source.path(), log)) << log.errors.join("|").toStdString();
    EXPECT_EQ(seenFolder, source.path());
    // Version.Dat still comes from the source folder, as the hook wrote only the database; the log
    // file is not packed.
    EXPECT_EQ(stored(), QStringList({"Tables.sqlite", "Version.Dat"}));
    const QString target = work.file("Data001");
    // The target does not exist yet; the restore creates it.
    ASSERT_TRUE(RestoreBackupContainer(backups.path(), "FB03.05.2004v000.CCB", target));
    EXPECT_EQ(ReadBytes(target + "/Tables.sqlite"), copy);
    // Snapshot folders are gone.
    EXPECT_EQ(QDir(backups.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList({"FB03.05.2004v000.CCB"}));

    // A plain false carries no reason, so the user gets the general text that the database cannot
    // be read.
    SetDatabaseSnapshotHook([](const QString&, const QString&) { return false; });
    EventLog failed;
    EXPECT_FALSE(write(source.path(), failed, "FB03.05.2004v001.CCB"));
    EXPECT_EQ(failed.errors,
        QStringList({QStringLiteral("Die Datensicherung wurde nicht erstellt.\nDie Datenbank kann nicht "
                                    "gelesen werden.")}));

    // The engine's refusal tells why, without a path.
    SetDatabaseSnapshotHook([](const QString&, const QString&) -> bool {
        // The body only throws, so the return type is spelled out; deduced, it would be void and
        // not fit a hook that returns bool. The exception's text becomes the second line of the
        // message.
        throw EDatabaseError(QStringLiteral("Auf dem Laufwerk ist kein Platz mehr frei."), DbErrorCode::Io);
    });
    EventLog full;
    EXPECT_FALSE(write(source.path(), full, "FB03.05.2004v001.CCB"));
    EXPECT_EQ(full.errors,
        QStringList({QStringLiteral(
            "Die Datensicherung wurde nicht erstellt.\nAuf dem Laufwerk ist kein Platz mehr frei.")}));
    EXPECT_FALSE(QFile::exists(container("FB03.05.2004v001.CCB")));
}

TEST_F(BackupRoundTrip, WriteFailuresLeaveNoContainer)
{
    WriteBytes(source.file("A.DB"), "abc");
    // Stands for an earlier backup under the same name. A failed write must leave its bytes alone,
    // so the new container may replace it only once it is complete.
    WriteBytes(container(), "older container");

    struct Case {
        const char* what;
        std::function<void()> prepare;
        QString path;
        QString error;
    };
    // One character more than a record's name may have. A header comment that is too long gets
    // cut, but a file name is refused, as a cut name would restore under the wrong one.
    const QString longName = QString(67, 'n');
    const QString foreignName = QString::fromUtf8("日本.DB");
    const std::vector<Case> cases = {
        {"name longer than 66", [&] { WriteBytes(source.file(longName), "x"); }, container(),
            QStringLiteral("Datei %1 kann nicht geöffnet werden!").arg(source.file(longName))},
        {"name outside the code page", [&] { WriteBytes(source.file(foreignName), "x"); }, container(),
            QStringLiteral("Datei %1 kann nicht geöffnet werden!").arg(source.file(foreignName))},
        {"source file gone", [&] { QFile::link(source.file("weg.DB"), source.file("B.DB")); }, container(),
            QStringLiteral("Datei %1 kann nicht geöffnet werden!\nDie Datei ist nicht erreichbar.")
                .arg(source.file("B.DB"))},
        {"container folder missing", [] {}, backups.file("fehlt/FB03.05.2004v000.CCB"),
            QStringLiteral("Die Datensicherung wurde nicht erstellt.\nDie Datei ist nicht erreichbar.")},
    };
    for (const Case& c : cases) {
        // Removes the folder itself as well, hence the mkpath after it. Otherwise the bad file of
        // one case would also make the following cases fail, for the wrong reason.
        QDir(source.path()).removeRecursively();
        QDir().mkpath(source.path());
        WriteBytes(source.file("A.DB"), "abc");
        c.prepare();
        EventLog log;
        const BackupEvents events = log.events();
        EXPECT_FALSE(WriteBackupFile("*.*", source.path(), c.path, "x", 240, &events)) << c.what;
        EXPECT_EQ(log.errors, QStringList({c.error})) << c.what;
        EXPECT_EQ(ReadBytes(container()), QByteArray("older container")) << c.what;
        // Hidden files are listed too, so a partly written work file beside the container would
        // show up.
        EXPECT_EQ(QDir(backups.path()).entryList(QDir::Files | QDir::Hidden),
            QStringList({container().section('/', -1)}))
            << c.what;
    }

    EventLog log;
    const BackupEvents events = log.events();
    // A missing source folder is an error, unlike an empty one, which gives a container with only
    // a header.
    EXPECT_FALSE(WriteBackupFile("*.*", source.file("fehlt"), container("x.CCB"), "x", 240, &events));
    EXPECT_EQ(log.errors,
        QStringList({QStringLiteral("Die Datensicherung wurde nicht erstellt.\nDer Datenordner ist nicht "
                                    "vorhanden oder nicht erreichbar.")}));
    EXPECT_FALSE(QFile::exists(container("x.CCB")));

    // A drive that takes no more bytes: the container goes, the older one stays, the cause is told.
    {
        // The last case above left only a readable A.DB in the source, so the limit is the sole
        // cause of failure. The block ends the limit before the checks that follow.
        const ScopedFileSizeLimit full(0);
        EventLog refused;
        const BackupEvents refusedEvents = refused.events();
        EXPECT_FALSE(WriteBackupFile("*.*", source.path(), container(), "x", 240, &refusedEvents));
        EXPECT_EQ(refused.errors,
            QStringList({QStringLiteral(
                "Die Datensicherung wurde nicht erstellt.\nAuf dem Laufwerk ist kein Platz mehr frei.")}));
    }
    EXPECT_EQ(ReadBytes(container()), QByteArray("older container"));
    EXPECT_EQ(QDir(backups.path()).entryList(QDir::Files | QDir::Hidden),
        QStringList({container().section('/', -1)}));
}

} // namespace
