#pragma once

#include "core/data/Datamod1.h"
#include "core/startup/Globals.h"
#include "core/startup/Hooks.h"
#include "core/startup/ProgramFolder.h"
#include "core/startup/Rights.h"
#include "platform/db/locks/SessionRegistry.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/Session.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "schema/Listmess.h"
#include "schema/TableCatalog.h"
#include "schema/TableCreation.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

// Client 1 of a fresh program folder with every table of the catalogue and its default rows,
// version 240, the data module open on it and recorded boxes.
class DbReorgFixture : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Building a hundred tables takes a while: built once, copied for each test.
        ShowMessList = false;
        templateDir_ = new TempDir;
        const QString folder = templateDir_->path();
        for (const TableSchema& schema : TableCatalog::tables()) {
            CreateTableByDef(folder, schema, true);
            if (schema.defaultRowMode != DefaultRowMode::None)
                FillDefaultsByDef(folder, schema);
        }
        Session::instance().closeDatabase(folder);
    }
    static void TearDownTestSuite()
    {
        delete templateDir_;
        templateDir_ = nullptr;
    }

    void SetUp() override
    {
        ResetGlobals();
        SetProgramFolderOverride(home.path());
        qputenv("VERIMO_WINDIR", home.file(QStringLiteral("Windows")).toUtf8());
        LoadPathsHook() = [] {};
        InitWindowsFolder();
        InitProgramFolder();
        MandantNr = 1;
        SetupMandantFolders(1);
        ShowMessList = false;
        ASSERT_TRUE(QFile::copy(QDir(templateDir_->path()).filePath(QLatin1String(Database::kFileName)),
            QDir(MandantDataPath).filePath(QLatin1String(Database::kFileName))));
        ASSERT_TRUE(WriteDbVersion(240));
        CurrentUser = TUserRecord();
        CreateDataModule();
        boxes->clear();
    }
    void TearDown() override
    {
        FreeDataModule();
        Session::instance().closeAll();
        for (const QString& alias : Session::instance().aliasNames())
            Session::instance().removeAlias(alias);
        SessionRegistry::instance().stop();
        AppHooks().shell.SelectMandant.reset();
        CurrentUser = TUserRecord();
        SetProgramFolderOverride(QString());
        LoadPathsHook().reset();
        qunsetenv("VERIMO_WINDIR");
        ResetGlobals();
    }

public:
    static std::shared_ptr<Database> db() { return Session::instance().database(QStringLiteral("TuloDB")); }

    static void appendRows(const QString& table, const QList<QVariantMap>& rows)
    {
        Transaction tx(db());
        Table t(QStringLiteral("TuloDB"), table);
        t.open();
        for (const QVariantMap& row : rows) {
            t.append();
            for (auto it = row.cbegin(); it != row.cend(); ++it)
                t.fieldByName(it.key())->setValue(it.value());
            t.post();
        }
        tx.commit();
    }

    // The data module's open tables see rows written through other cursors.
    static void refreshOpenTables()
    {
        for (Table* t : db()->openTables())
            t->refresh();
    }

    // One field of every row, in the order of the index (primary index when empty).
    static QVariantList column(const QString& table, const QString& field, const QString& index = QString())
    {
        QVariantList values;
        Table t(QStringLiteral("TuloDB"), table);
        t.setIndexName(index);
        t.open();
        for (t.first(); !t.eof(); t.next())
            values << t.fieldByName(field)->value();
        return values;
    }

    static QByteArray readFile(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Runs `inside` once the modal window named `name` is shown, then rejects it (or leaves that
    // to `inside` when it closed the window itself).
    static void whenModalShown(const QString& name, const std::function<void(QWidget*)>& inside)
    {
        QTimer::singleShot(0, [name, inside] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || w->objectName() != name) {
                ADD_FAILURE() << "modal window " << name.toStdString() << " not shown";
                if (w)
                    w->close();
                return;
            }
            inside(w);
            if (w->isVisible())
                QMetaObject::invokeMethod(w, "reject");
        });
    }

protected:
    TempDir home;
    ScopedMessageScript boxes;

private:
    static inline TempDir* templateDir_ = nullptr;
};
