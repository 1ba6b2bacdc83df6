/*
 * Backs up a database while this program still has it open and checks that the restored copy holds
 * all of its rows. The snapshot hook is what lets the writer take a consistent copy of the
 * database, so it is set just before the write and removed right after it. The restored folder is
 * then opened as a database of its own and its rows are counted.
 */
#include "backup/DatabaseSnapshot.h"

#include "BackupTestKit.h"
#include "backup/BackupRestore.h"
#include "backup/BackupWriter.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/Session.h"
#include "platform/db/table/Table.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

// A database open in this program, with rows still in its journal, is backed up whole.
TEST(DatabaseSnapshot, OpenDatabaseIsBackedUpWithEveryRow)
{
    ScopedProgramFolder programFolder;
    TempDir dir;
    const QString data = dir.file("Data0001");
    QDir().mkpath(data);
    auto db = Session::instance().database(data);
    db->createTable(
        {"Kunden.DB", {{"K_ID", ftInteger}, {"K_Name", ftString, 40}}, {{"", "K_ID", ixPrimary | ixUnique}}});
    {
        // The table lives in a block of its own, but db and the session keep the database open
        // afterwards, so the backup meets it in use.
        Table t;
        t.setDatabaseName(data);
        t.setTableName("Kunden");
        t.open();
        for (int i = 1; i <= 500; ++i)
            t.appendRecord({i, QStringLiteral("Kunde %1").arg(i)});
    }

    QFile version(QDir(data).filePath("Version.Dat"));
    ASSERT_TRUE(version.open(QIODevice::WriteOnly));
    version.write("240\r\n");
    version.close();
    SetDatabaseSnapshotHook(SnapshotDatabaseFolder);
    const QString container = dir.file("FB12.12.2026v000.CCB");
    ASSERT_TRUE(WriteBackupFile("*.*", data, container, "Test", 240));
    SetDatabaseSnapshotHook(nullptr);

    const QString restored = dir.file("Restored");
    QDir().mkpath(restored);
    ASSERT_TRUE(RestoreBackupContainer(dir.path(), "FB12.12.2026v000.CCB", restored));
    // A journal file beside the copy would mean that the live files had been packed as they lay.
    EXPECT_FALSE(QFileInfo::exists(QDir(restored).filePath("Tables.sqlite-wal")));
    Table copy;
    copy.setDatabaseName(restored);
    // Case and ending differ on purpose from the name at creation, Kunden.DB: a restored table
    // must be found in either spelling.
    copy.setTableName("KUNDEN.db");
    copy.open();
    EXPECT_EQ(copy.recordCount(), 500);
    copy.close();
    // Both databases are closed before the temporary folder is removed, since an open file can
    // keep its folder from being deleted.
    Session::instance().closeDatabase(restored);
    Session::instance().closeDatabase(data);
}
