/*
 * Sets up one client in temporary folders and plays the part of the program around the backup
 * window, so that tests can run its modal dialogs without a user. SetUp fills the global paths,
 * rights and hooks, and TearDown takes them back. The hooks append their names to calls, which
 * lets a test check the order in which the window stops refreshing, closes the work table, opens
 * it again and resumes. A test normally calls makeClientData first, queues answers in boxes,
 * prepares a ModalDriver and then makes the blocking call.
 */
#pragma once

#include "BackupTestKit.h"
#include "backup/BackupHooks.h"
#include "backup/BackupWriter.h"
#include "backup/DatabaseSnapshot.h"
#include "backup/Datsich.h"
#include "core/startup/Globals.h"
#include "core/startup/Hooks.h"
#include "core/startup/ProgramFolder.h"
#include "core/startup/Rights.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/Session.h"
#include "platform/db/table/Table.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "support/ModalDriver.h"
#include "support/TempDir.h"

#include <QDate>
#include <QLineEdit>
#include <QTableWidget>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

inline QString cellText(QWidget* window, const char* grid, int row, int column)
{
    // A grid that is not found and a cell without an item both read as empty text, so a wrong
    // expectation shows up as a failed comparison and not as a crash.
    auto* g = ModalDriver::find<QTableWidget>(window, grid);
    const QTableWidgetItem* item = g ? g->item(row, column) : nullptr;
    return item ? item->text() : QString();
}

inline QString TodayText()
{
    // The same day form stands in container names: 3 May 2004 gives 03.05.2004.
    return QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
}

// A program folder with client 1 set up, the data module's part played by the test: one table
// open on the working database that the backup window closes and opens again. Every right of the
// backup functions is granted; message boxes are scripted.
class ClientFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The reset comes first because the lines below fill the globals again; run later, it
        // would undo them.
        ResetGlobals();
        SetProgramFolderOverride(home.path());
        LoadPathsHook() = [] {};
        InitProgramFolder();
        MandantNr = 1;
        SetupMandantFolders(1);
        // The closing slash is needed because file names are appended to this path directly.
        TransportPath = transport.path() + QLatin1Char('/');
        SetDatabaseSnapshotHook(SnapshotDatabaseFolder);

        CurrentUser = TUserRecord();
        // Entries 48 and 51 are the two that the rights test varies; here both are full, so no
        // test is refused by accident.
        CurrentUser.rights[48] = AllRightBits;
        CurrentUser.rights[51] = AllRightBits;

        AppBackupHooks().GetAutoRefresh = [this] { return autoRefresh; };
        AppHooks().dataModule.DisableAutoRefresh = [this] {
            autoRefresh = false;
            calls << QStringLiteral("disable");
        };
        AppHooks().dataModule.EnableAutoRefresh = [this] {
            autoRefresh = true;
            calls << QStringLiteral("enable");
        };
        AppBackupHooks().CloseWorkTables = [this] {
            calls << QStringLiteral("close");
            // The state is noted before closing, so that the reopen hook leaves a table closed
            // that was closed before. The pointer is null in tests that never call makeClientData.
            workWasOpen = work && work->isActive();
            if (work)
                work->close();
        };
        AppBackupHooks().ReopenWorkTables = [this] {
            calls << QStringLiteral("reopen");
            if (work && workWasOpen)
                work->open();
        };
        // Starts at the value a window leaves when it is closed without a run; 0 stands for
        // success and 2 for a failed restore.
        LastBackupStatus = 1;
        LastBackupFileName.clear();
        ConnectedUsers = 1;
    }

    void TearDown() override
    {
        // The table goes before the session closes its databases. The hooks reset below hold this
        // fixture's address and must not outlive it.
        work.reset();
        Session::instance().closeAll();
        AppBackupHooks().GetAutoRefresh.reset();
        AppBackupHooks().CloseWorkTables.reset();
        AppBackupHooks().ReopenWorkTables.reset();
        AppHooks().dataModule.DisableAutoRefresh.reset();
        AppHooks().dataModule.EnableAutoRefresh.reset();
        SetDatabaseSnapshotHook(nullptr);
        CurrentUser = TUserRecord();
        SetProgramFolderOverride(QString());
        LoadPathsHook().reset();
        ResetGlobals();
    }

    // A table with rows 1..count in the database on folder.
    static void makeTable(const QString& folder, const QString& table, int count)
    {
        auto db = Session::instance().database(folder);
        TTableDef def;
        def.name = table;
        def.fields = {{"X_ID", ftInteger, 0}, {"X_Text", ftString, 40}};
        def.indexes = {{"", "X_ID", ixPrimary | ixUnique}};
        db->createTable(def);
        Table t(folder, table);
        t.open();
        for (int i = 1; i <= count; ++i) {
            t.append();
            t.fieldByName("X_ID")->setAsInteger(i);
            t.fieldByName("X_Text")->setAsString(QStringLiteral("Zeile %1 äöü").arg(i));
            t.post();
        }
    }

    static qint64 rowsOf(const QString& folder, const QString& table)
    {
        // Counts through a table object of its own, so the result does not depend on the state or
        // position of work.
        Table t(folder, table);
        t.open();
        return t.recordCount();
    }

    // Working data with Kunden (and the work table open on it), archive data with Ablage.
    void makeClientData(int kunden, int ablage)
    {
        // The archive folder gets no Version.Dat, so the two folders hold different numbers of
        // files.
        makeTable(MandantDataPath, QStringLiteral("Kunden"), kunden);
        makeTable(MandantAblgPath, QStringLiteral("Ablage"), ablage);
        WriteBytes(MandantDataPath + QStringLiteral("Version.Dat"), "240\r\n");
        work = std::make_unique<Table>(MandantDataPath, QStringLiteral("Kunden"));
        work->open();
    }

    void addWorkRow(int id)
    {
        // The id must be new in the table, since X_ID is its primary key; X_Text is left unset.
        work->append();
        work->fieldByName("X_ID")->setAsInteger(id);
        work->post();
    }

    QString containerName(int number, const QString& extension) const
    {
        // The number is padded to three digits: 5 with the extension CCB ends in v005.CCB. The
        // date is read at each call, so a name belongs to the day on which it is asked for.
        return QStringLiteral("FB") + TodayText()
            + QStringLiteral("v%1.").arg(number, 3, 10, QLatin1Char('0')) + extension;
    }

    // Declared ahead of work and therefore destroyed after it, so the folders outlast the table
    // that lies in them.
    TempDir home;
    TempDir transport;
    ScopedMessageScript boxes;
    bool autoRefresh = true;
    bool workWasOpen = false;
    QStringList calls;
    std::unique_ptr<Table> work;
};
