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
#include "support/TempDir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTableWidget>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>

// Works the program's modal windows as a user would: each step waits until its condition holds
// for the active modal window, then acts on it. A window still open when the steps ran out or
// after a minute of waiting is closed and the test fails, so a test never hangs.
class ModalDriver
{
public:
    using Condition = std::function<bool(QWidget*)>;
    using Action = std::function<void(QWidget*)>;

    ModalDriver()
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
        timer_.start(5);
        clock_.start();
    }
    ~ModalDriver() { EXPECT_TRUE(steps_.empty()) << steps_.size() << " steps not taken"; }

    ModalDriver& when(Condition condition, Action action)
    {
        steps_.push_back({std::move(condition), std::move(action)});
        return *this;
    }
    // Acts on the window once its button is enabled.
    ModalDriver& whenEnabled(const char* window, const char* button, Action action)
    {
        return when(
            [=](QWidget* w) {
                auto* b = find<QAbstractButton>(w, button);
                return w->objectName() == QLatin1String(window) && b && b->isEnabled();
            },
            std::move(action));
    }
    // Clicks the button of the window once it is enabled and (when given) carries the caption.
    ModalDriver& click(const char* window, const char* button, const QString& caption = {})
    {
        return when(
            [=](QWidget* w) {
                auto* b = find<QAbstractButton>(w, button);
                return w->objectName() == QLatin1String(window) && b && b->isEnabled()
                    && (caption.isNull() || b->text() == caption);
            },
            [=](QWidget* w) { find<QAbstractButton>(w, button)->click(); });
    }
    int remaining() const { return int(steps_.size()); }

    template <class T> static T* find(QWidget* w, const char* name)
    {
        return w->findChild<T*>(QString::fromLatin1(name));
    }

private:
    struct Step {
        Condition condition;
        Action action;
    };

    void tick()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (!steps_.empty() && steps_.front().condition(modal)) {
            Step step = std::move(steps_.front());
            steps_.pop_front();
            clock_.restart();
            step.action(modal);
            return;
        }
        if (clock_.elapsed() > 60000) {
            ADD_FAILURE() << "window " << modal->objectName().toStdString() << " left open";
            clock_.restart();
            steps_.clear();
            modal->hide();
            QMetaObject::invokeMethod(modal, "done", Qt::QueuedConnection, Q_ARG(int, 0));
        }
    }

    std::deque<Step> steps_;
    QTimer timer_;
    QElapsedTimer clock_;
};

inline QString cellText(QWidget* window, const char* grid, int row, int column)
{
    auto* g = ModalDriver::find<QTableWidget>(window, grid);
    const QTableWidgetItem* item = g ? g->item(row, column) : nullptr;
    return item ? item->text() : QString();
}

inline QString TodayText()
{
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
        ResetGlobals();
        SetProgramFolderOverride(home.path());
        LoadPathsHook() = [] {};
        InitProgramFolder();
        MandantNr = 1;
        SetupMandantFolders(1);
        TransportPath = transport.path() + QLatin1Char('/');
        SetDatabaseSnapshotHook(SnapshotDatabaseFolder);

        CurrentUser = TUserRecord();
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
            workWasOpen = work && work->isActive();
            if (work)
                work->close();
        };
        AppBackupHooks().ReopenWorkTables = [this] {
            calls << QStringLiteral("reopen");
            if (work && workWasOpen)
                work->open();
        };
        LastBackupStatus = 1;
        LastBackupFileName.clear();
        ConnectedUsers = 1;
    }

    void TearDown() override
    {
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
        Table t(folder, table);
        t.open();
        return t.recordCount();
    }

    // Working data with Kunden (and the work table open on it), archive data with Ablage.
    void makeClientData(int kunden, int ablage)
    {
        makeTable(MandantDataPath, QStringLiteral("Kunden"), kunden);
        makeTable(MandantAblgPath, QStringLiteral("Ablage"), ablage);
        WriteBytes(MandantDataPath + QStringLiteral("Version.Dat"), "240\r\n");
        work = std::make_unique<Table>(MandantDataPath, QStringLiteral("Kunden"));
        work->open();
    }

    void addWorkRow(int id)
    {
        work->append();
        work->fieldByName("X_ID")->setAsInteger(id);
        work->post();
    }

    QString containerName(int number, const QString& extension) const
    {
        return QStringLiteral("FB") + TodayText()
            + QStringLiteral("v%1.").arg(number, 3, 10, QLatin1Char('0')) + extension;
    }

    TempDir home;
    TempDir transport;
    ScopedMessageScript boxes;
    bool autoRefresh = true;
    bool workWasOpen = false;
    QStringList calls;
    std::unique_ptr<Table> work;
};
