/*
 * Gives each test a registry table and a layout folder of its own in a temporary directory. SetUp
 * points MandantQrfdPath at the folder and the alias TuloDB at the table; both outlive the test
 * object, so TearDown puts them back. A test adds rows and layout files with the helpers, queues
 * its message box answers and then calls the registry functions.
 */
#pragma once

#include "core/startup/Globals.h"
#include "platform/db/store/Session.h"
#include "platform/db/table/Table.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "schema/TableCatalog.h"
#include "schema/TableCreation.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

// A client with the print-form registry (base rows only) as TuloDB and an empty layout folder;
// message boxes answered from a script.
class PrintFormRegistryFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dataPath = home.file(QStringLiteral("Data0001"));
        QDir().mkpath(dataPath);
        // The slash is part of the path, because file names are appended to it directly.
        layoutFolder = home.file(QStringLiteral("QRFD0001")) + QLatin1Char('/');
        QDir().mkpath(layoutFolder);
        savedQrfdPath = MandantQrfdPath;
        MandantQrfdPath = layoutFolder;
        const TableSchema& schema = TableCatalog::get(QStringLiteral("QrFrmDef"));
        CreateTableByDef(dataPath, schema, true);
        FillDefaultsByDef(dataPath, schema);
        Session::instance().addAlias(QStringLiteral("TuloDB"), dataPath);
    }

    void TearDown() override
    {
        // Tables are closed before their alias is removed and before home, which is destroyed
        // after TearDown.
        Session::instance().closeAll();
        Session::instance().removeAlias(QStringLiteral("TuloDB"));
        MandantQrfdPath = savedQrfdPath;
    }

    static void addVariant(int id, const QString& title, const QVariant& protect = false)
    {
        Table t(QStringLiteral("TuloDB"), QStringLiteral("QrFrmDef.DB"));
        t.open();
        t.append();
        t.fieldByName(QStringLiteral("QF_ID"))->setAsInteger(id);
        // The integer division drops the last two digits: 12003 becomes type 12000.
        t.fieldByName(QStringLiteral("Q_FormType"))->setAsInteger(id / 100 * 100);
        t.fieldByName(QStringLiteral("Q_Protect"))->setValue(protect);
        // Padded to at least five digits: 12003 gives ORM12003.QFD.
        t.fieldByName(QStringLiteral("Q_Filename"))
            ->setAsString(QStringLiteral("ORM%1.QFD").arg(id, 5, 10, QChar('0')));
        t.fieldByName(QStringLiteral("Q_Comment"))->setAsString(title);
        t.post();
    }

    // Q_Comment of the row, or "<none>" without one.
    static QString titleOf(int id)
    {
        // A row with an empty title gives an empty string, so it stays distinct from a missing
        // row.
        Table t(QStringLiteral("TuloDB"), QStringLiteral("QrFrmDef.DB"));
        t.open();
        return t.findKey({id}) ? t.fieldByName(QStringLiteral("Q_Comment"))->asString()
                               : QStringLiteral("<none>");
    }

    void writeLayout(const QString& name, const QByteArray& content) const
    {
        QFile f(layoutFolder + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }

    QByteArray readLayout(const QString& name) const
    {
        QFile f(layoutFolder + name);
        // The marker tells a missing file from an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    TempDir home;
    QString dataPath;
    QString layoutFolder;
    QString savedQrfdPath;
    ScopedMessageScript boxes;
};
