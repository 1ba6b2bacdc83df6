/*
 * Gives the working-time tests their master data and rights, and helpers that turn table contents
 * into numbers and strings a single expectation can compare. SetUp writes the rows, creates the
 * data module and then sets the globals. The reading helpers open a table of their own on each
 * call, so a test posts its changes before using them.
 */
#pragma once

#include "core/data/RowValues.h"
#include "core/documents/DsTools.h"
#include "core/startup/Globals.h"
#include "core/startup/Rights.h"
#include "datamodule/DataModuleFixture.h"
#include "platform/db/table/Table.h"
#include "worktime/entry/ZeiterfRules.h"

#include <QDate>
#include <QFile>

#include <cmath>
#include <memory>

// Employees 7 (cost price 40.00, 8 hours a day, cost type 20 for kind 2) and 8 (cost price 30.00),
// objects 1 to 3 (ids 101 to 103), cost types 10 and 20; costs are booked from working time and the
// user holds every right of the working time.
class WorkTimeFixture : public DataModuleFixture
{
protected:
    void SetUp() override
    {
        DataModuleFixture::SetUp();
        addRow(QStringLiteral("Personal.DB"),
            {{"P_ID", 1007}, {"P_Nr", 7}, {"P_Match", "MEIER"}, {"P_Selbstkostenpreis", 40.0},
                {"P_StundenProTag", 8.0}, {"P_StundenWocheMax", 40.0}, {"P_Kostart2", 20}});
        // Weekly limit and P_Kostart2 stay unset here; tests that need them use employee 7.
        addRow(QStringLiteral("Personal.DB"),
            {{"P_ID", 1008}, {"P_Nr", 8}, {"P_Match", "SCHULZE"}, {"P_Selbstkostenpreis", 30.0},
                {"P_StundenProTag", 6.0}});
        // Id and number differ, object 2 having id 102, so code that takes one for the other finds
        // no row.
        for (int nr = 1; nr <= 3; ++nr)
            addRow(QStringLiteral("Objekte.DB"),
                {{"O_ID", 100 + nr}, {"O_Nr", nr}, {"O_Match", QStringLiteral("OBJEKT%1").arg(nr)}});
        addRow(QStringLiteral("Kostart.DB"), {{"A_ID", 1010}, {"A_Nr", 10}, {"A_Text", "Lohn"}});
        addRow(QStringLiteral("Kostart.DB"), {{"A_ID", 1020}, {"A_Nr", 20}, {"A_Text", "Überstunden"}});
        // Created after the rows, so whatever the module reads while starting already finds them.
        createModule();
        KostenAusZeiterf = true;
        // 63 sets the six lowest bits. Rights are flags joined with |, so a test withdraws some by
        // assigning a smaller set.
        for (int f : {29, 30, 32, 37})
            CurrentUser.rights[f] = 63;
    }

    void TearDown() override
    {
        // CurrentUser is global; without the reset a test's rights would reach the next test.
        CurrentUser = TUserRecord();
        DataModuleFixture::TearDown();
    }

    // A cursor on the working time with the record rules.
    struct Cursor {
        // The rules are attached before the body opens the table.
        explicit Cursor(TDataModule1& dm)
            : table(kTuloDB, QStringLiteral("Zeiterf.DB"))
            , rules(table, dm)
        {
            table.open();
        }
        // Declared before rules, which is built on it: members are destroyed in reverse order, so
        // the table outlives its rules.
        Table table;
        ZeiterfRules rules;
    };
    // The caller owns the cursor and can close it early with reset().
    std::unique_ptr<Cursor> cursor() { return std::make_unique<Cursor>(dm()); }

    static int rowCountIn(const QString& database, const QString& table, const QString& filter = {})
    {
        Table t(database, table);
        if (!filter.isEmpty()) {
            t.setFilter(filter);
            t.setFiltered(true);
        }
        t.open();
        return t.recordCount();
    }
    static int rowCount(const QString& table, const QString& filter = {})
    {
        return rowCountIn(kTuloDB, table, filter);
    }

    // A field of the employee's Zeitsum.DB row of the month; NaN without a row.
    static double monthValue(int personalNr, int year, int month, const QString& field)
    {
        Table t(kTuloDB, QStringLiteral("Zeitsum.DB"));
        t.open();
        // The key values follow the order of the field names. NaN equals nothing, so a missing row
        // cannot pass for 0 hours.
        if (!t.locate(QStringLiteral("ZS_PersNo;ZS_Jahr;ZS_Monat"), {personalNr, year, month}))
            return std::nan("");
        return RowValue::Float(t, field);
    }

    // The records in id order as "dd.mm.yyyy pers obj kind hours rate kostart".
    static QStringList records(const QString& database = kTuloDB)
    {
        Table t(database, QStringLiteral("Zeiterf.DB"));
        t.open();
        QStringList list;
        // A row reads, for example, 14.03.2008 7 1 1 8.00 25.00 0.
        for (t.first(); !t.eof(); t.next())
            list << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                        .arg(RowValue::Date(t, "Z_Datum").toString(QStringLiteral("dd.MM.yyyy")))
                        .arg(RowValue::Int(t, "Z_PersNr"))
                        .arg(RowValue::Int(t, "Z_ObjNr"))
                        .arg(RowValue::Int(t, "Z_Art"))
                        .arg(RowValue::Float(t, "Z_Stunden"), 0, 'f', 2)
                        .arg(RowValue::Float(t, "Z_EkPreis"), 0, 'f', 2)
                        .arg(RowValue::Int(t, "Z_Kostart"));
        return list;
    }

    // Returns void because ASSERT_TRUE needs it; a failed open fails the test but does not stop
    // the caller.
    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // Rounded to whole cents, so amounts compare exactly: 40.0 gives 4000.
    static qint64 cents(double amount) { return std::llround(amount * 100.0); }
};
