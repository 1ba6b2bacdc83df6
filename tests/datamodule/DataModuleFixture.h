#pragma once

#include "core/base/Filecopy.h"
#include "core/data/Datamod1.h"
#include "core/startup/Globals.h"
#include "core/startup/ProgramFolder.h"
#include "platform/db/locks/SessionRegistry.h"
#include "platform/db/store/Session.h"
#include "platform/db/table/Table.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "schema/TableCatalog.h"
#include "schema/TableCreation.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <memory>

// The program ended through the fatal-exit handler.
struct FatalExit {
    int code;
};

// A fresh program folder with client 1 and the template client 0, both with every table and the
// default rows (made once per test program and copied), the log on, boxes recorded.
class DataModuleFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetGlobals();
        SetProgramFolderOverride(home.path());
        LoadPathsHook() = [] {};
        InitProgramFolder();
        MandantNr = 1;
        SetupMandantFolders(0);
        installClient(TemplateDataPath, GetMandantAblgPath(0));
        SetupMandantFolders(1);
        installClient(MandantDataPath, MandantAblgPath);
        previousFatal_ = SetFatalExitHandler([](int code) { throw FatalExit{code}; });
    }

    void TearDown() override
    {
        freeModule();
        Session::instance().closeAll();
        Session::instance().removeAlias(QStringLiteral("TuloDB"));
        Session::instance().removeAlias(QStringLiteral("AblageDB"));
        SessionRegistry::instance().stop();
        SetFatalExitHandler(previousFatal_);
        SetProgramFolderOverride(QString());
        LoadPathsHook().reset();
        ResetGlobals();
    }

    // The module of the program with its databases and always-open tables open, timer stopped.
    TDataModule1& createModule()
    {
        module_ = std::make_unique<TDataModule1>();
        DataModule1 = module_.get();
        module_->DataModuleCreate();
        module_->Timer1->stop();
        return *module_;
    }

    void freeModule()
    {
        module_.reset();
        DataModule1 = nullptr;
    }

    TDataModule1& dm() { return *module_; }

    // Appends one row to a table of client 1's working database through a cursor of its own.
    static void addRow(const QString& tableName, const QVariantMap& values)
    {
        Table t(MandantDataPath, tableName);
        t.open();
        t.append();
        for (auto it = values.begin(); it != values.end(); ++it)
            t.fieldByName(it.key())->setValue(it.value());
        t.post();
    }

    // Writes fields of client 1's company record.
    static void setCompany(const QVariantMap& values)
    {
        Table t(MandantDataPath, QStringLiteral("Firmen"));
        t.open();
        t.first();
        t.edit();
        for (auto it = values.begin(); it != values.end(); ++it)
            t.fieldByName(it.key())->setValue(it.value());
        t.post();
    }

    static QVariant companyValue(const QString& field)
    {
        Table t(MandantDataPath, QStringLiteral("Firmen"));
        t.open();
        t.first();
        return t.fieldByName(field)->value();
    }

    static QString readFile(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    TempDir home;
    ScopedMessageScript boxes;

private:
    // Every table of the working database with its default rows, and the archive tables.
    struct ClientTemplate {
        QTemporaryDir dir;
        QString data;
        QString ablg;
        ClientTemplate()
        {
            data = dir.filePath(QStringLiteral("data"));
            ablg = dir.filePath(QStringLiteral("ablg"));
            QDir().mkpath(data);
            QDir().mkpath(ablg);
            for (const TableSchema& s : TableCatalog::tables()) {
                CreateTableByDef(data, s, true);
                if (s.defaultRowMode != DefaultRowMode::None)
                    FillDefaultsByDef(data, s);
                if (s.archiveTwin)
                    CreateTableByDef(ablg, s, true);
            }
            Session::instance().closeDatabase(data);
            Session::instance().closeDatabase(ablg);
        }
    };

    static void installClient(const QString& dataPath, const QString& ablgPath)
    {
        static ClientTemplate made;
        QFile::copy(QDir(made.data).filePath(QStringLiteral("Tables.sqlite")),
            QDir(dataPath).filePath(QStringLiteral("Tables.sqlite")));
        QFile::copy(QDir(made.ablg).filePath(QStringLiteral("Tables.sqlite")),
            QDir(ablgPath).filePath(QStringLiteral("Tables.sqlite")));
    }

    std::unique_ptr<TDataModule1> module_;
    FatalExitHandler previousFatal_;
};
