/*
 * Builds a throwaway program folder for tests that upgrade a client's databases, and gives them
 * helpers to make, fill and read tables. SetUp points process-wide state (globals, folder
 * override, environment variable, hook) at the temporary folder, and TearDown puts it back,
 * because that state outlives a single test. The table helpers work through the one shared
 * Session, so a test calls closeFolder before it hashes or replaces a folder's files.
 */
#pragma once

#include "core/startup/Globals.h"
#include "core/startup/ProgramFolder.h"
#include "platform/db/locks/SessionRegistry.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/Session.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "schema/Listmess.h"
#include "support/TempDir.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <initializer_list>

// A program folder with client 1's folder set, the Windows folder inside it and recorded boxes.
class UpgradeFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Comes before the folder calls, so that they start from fresh globals and not from what
        // an earlier test left.
        ResetGlobals();
        SetProgramFolderOverride(home.path());
        qputenv("VERIMO_WINDIR", home.file(QStringLiteral("Windows")).toUtf8());
        LoadPathsHook() = [] {};
        InitWindowsFolder();
        InitProgramFolder();
        SetupMandantFolders(1);
        ShowMessList = false;
    }
    void TearDown() override
    {
        // The temporary folder is deleted with the fixture object, after TearDown, so the
        // databases are closed while their files still exist.
        Session::instance().closeAll();
        for (const QString& alias : Session::instance().aliasNames())
            Session::instance().removeAlias(alias);
        SessionRegistry::instance().stop();
        SetProgramFolderOverride(QString());
        LoadPathsHook().reset();
        qunsetenv("VERIMO_WINDIR");
        ResetGlobals();
    }

public:
    // Creates a table with the given fields (the first is the primary key) in a folder's database.
    static void createTable(const QString& folder, const QString& name, const QVector<TFieldDef>& fields,
        const QVector<TIndexDef>& extraIndexes = {})
    {
        QDir().mkpath(folder);
        TTableDef def;
        def.name = name;
        def.fields = fields;
        // The first field gets the unique primary index, so the field list must not be empty.
        def.indexes << TIndexDef{QString(), fields.first().name, ixPrimary | ixUnique};
        def.indexes += extraIndexes;
        Session::instance().database(folder)->createTable(def);
    }
    static void appendRows(const QString& folder, const QString& table, const QList<QVariantList>& rows)
    {
        // One transaction spans the whole list; commit is reached after the last row is in and the
        // table is closed.
        Transaction tx(Session::instance().database(folder));
        Table t(folder, table);
        t.open();
        for (const QVariantList& row : rows)
            t.appendRecord(row);
        t.close();
        tx.commit();
    }
    static void closeFolder(const QString& folder)
    {
        // A folder the session has not opened is skipped, so callers need not know whether it was
        // used.
        if (Session::instance().openedDatabase(folder))
            Session::instance().closeDatabase(folder);
    }

    // Every row of a table as value lists in primary-key order.
    static QList<QVariantList> rows(const QString& folder, const QString& table)
    {
        QList<QVariantList> result;
        Table t(folder, table);
        t.open();
        for (t.first(); !t.eof(); t.next()) {
            QVariantList row;
            for (Field* f : t.fields())
                row << f->value();
            result << row;
        }
        t.close();
        return result;
    }
    static QVariant value(const QString& folder, const QString& table, int key, const QString& field)
    {
        Table t(folder, table);
        t.open();
        // An unknown key gives an invalid QVariant, which isNull() reports just like an empty
        // field. To show that a row is absent, read its key field.
        const QVariant v = t.findKey({key}) ? t.fieldByName(field)->value() : QVariant();
        t.close();
        return v;
    }
    static qint64 rowCount(const QString& folder, const QString& table)
    {
        return Session::instance().database(folder)->rowCount(table);
    }

    static QByteArray readFile(const QString& path)
    {
        QFile f(path);
        // A file that cannot be opened reads as empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        // A failed assertion leaves this helper only; the calling test goes on, marked as failed.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // Hash of every file below a folder, names included: equal before and after means untouched.
    static QByteArray folderHash(const QString& folder)
    {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        QStringList files;
        const QDir dir(folder);
        // Sorting by name keeps the hash repeatable. Subfolders are not entered, and a missing
        // folder gives the hash of no data.
        for (const QFileInfo& fi : dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name)) {
            hash.addData(fi.fileName().toUtf8());
            hash.addData(readFile(fi.absoluteFilePath()));
        }
        return hash.result();
    }

protected:
    TempDir home;
    ScopedMessageScript boxes;
};
