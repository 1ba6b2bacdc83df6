/*
 * Gives tests a database opened through the shared Session, with helpers that define a customer
 * table, fill it and read a column back. A derived fixture that overrides SetUp() calls this one
 * first, since db is null until then. An overriding TearDown() has to call the base as well, or
 * the Session stays open.
 */
#pragma once

#include "platform/db/store/Database.h"
#include "platform/db/store/Session.h"
#include "platform/db/table/Table.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

// A fresh database folder per test, closed again afterwards.
class EngineTest : public ::testing::Test
{
protected:
    void SetUp() override { db = Session::instance().database(dir.path()); }
    void TearDown() override { Session::instance().closeAll(); }

    // Kunden-like table: K_ID integer primary, K_Nr unique, K_Match case-insensitive.
    void createCustomers(const QString& name = QStringLiteral("Kunden.DB"))
    {
        TTableDef def;
        def.name = name;
        def.fields = {{"K_ID", ftInteger, 0}, {"K_Nr", ftInteger, 0}, {"K_Match", ftString, 40},
            {"K_Ort", ftString, 20}, {"K_Umsatz", ftCurrency, 0}};
        def.indexes = {{"", "K_ID", ixPrimary | ixUnique}, {"K_INr", "K_Nr", ixUnique | ixCaseInsensitive},
            {"K_IMatch", "K_Match", ixCaseInsensitive}, {"K_IOrtMatch", "K_Ort;K_Match", ixCaseInsensitive}};
        db->createTable(def);
    }

    // nr is a QVariant so that a null can be passed. If post() throws, the table stays in insert
    // state.
    void addCustomer(Table& t, int id, const QVariant& nr, const QString& match, const QString& ort = {})
    {
        t.append();
        t.fieldByName("K_ID")->setAsInteger(id);
        t.fieldByName("K_Nr")->setValue(nr);
        t.fieldByName("K_Match")->setAsString(match);
        t.fieldByName("K_Ort")->setAsString(ort);
        t.post();
    }

    // Values of one field over the whole view, in order.
    static QStringList column(Table& t, const QString& field)
    {
        // Moves the table's cursor and leaves it at the end.
        QStringList values;
        for (t.first(); !t.eof(); t.next())
            values << t.fieldByName(field)->asString();
        return values;
    }

    // Declared before db, so the folder outlives this reference to the database.
    TempDir dir;
    std::shared_ptr<Database> db;
};
