/*
 * Gives each test a database folder of its own with one empty table, a Table object on it, a
 * DataSource over that object and a window for the controls under test. SetUp leaves the Table
 * object unopened. Rows come from fill, which writes them through a second Table object on the
 * same folder, and settle lets pending Qt events run before a test checks its controls.
 */
#pragma once

#include "platform/db/store/Database.h"
#include "platform/db/store/Session.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "platform/ui/source/DataSource.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

// A customer-like table in a fresh database folder, its data source and a window to put
// controls on; message boxes are scripted.
class UiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db = Session::instance().database(dir.path());
        TTableDef def;
        def.name = "Kunden.DB";
        def.fields = {{"K_ID", ftInteger, 0}, {"K_Nr", ftInteger, 0}, {"K_Match", ftString, 10},
            {"K_Aktiv", ftBoolean, 0}, {"K_Notiz", ftMemo, 0}, {"K_Kz", ftString, 1}};
        def.indexes = {{"", "K_ID", ixPrimary | ixUnique}, {"K_INr", "K_Nr", ixUnique},
            {"K_IMatch", "K_Match", ixCaseInsensitive}};
        db->createTable(def);
        table = std::make_unique<Table>(dir.path(), "Kunden.DB");
        source = std::make_unique<DataSource>(table.get());
        window.resize(500, 400);
    }

    void TearDown() override
    {
        // The source was built on the raw pointer of the table, so it goes first, and the table
        // goes before the session closes its databases.
        source.reset();
        table.reset();
        Session::instance().closeAll();
    }

    // Rows 1..n: K_ID i, K_Nr n+1-i (reverse order), K_Match "M" + i zero-padded.
    void fill(int n)
    {
        Table t(dir.path(), "Kunden.DB");
        t.open();
        Transaction tx(db);
        // fill(3) writes 1, 3, M000001, false first and 3, 1, M000003, false last; K_Notiz and
        // K_Kz get no value.
        for (int i = 1; i <= n; ++i)
            t.appendRecord({i, n + 1 - i, QStringLiteral("M%1").arg(i, 6, 10, QLatin1Char('0')), i % 2 == 0});
        tx.commit();
    }

    static void settle() { QApplication::processEvents(); }

    ScopedMessageScript boxes;
    TempDir dir;
    std::shared_ptr<Database> db;
    std::unique_ptr<Table> table;
    std::unique_ptr<DataSource> source;
    QWidget window;
};
