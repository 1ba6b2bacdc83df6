/*
 * Builds a small test client for the open payables window and reads its results back. SetUp writes
 * the rows before it creates the data module, then window() opens the module's payables table and
 * puts it on one payable. The stored-value helpers each open a table of their own by folder and
 * name, so a test compares what was written and not what the window holds in memory. TearDown puts
 * back the global user record, menu actions and environment variable that SetUp changed.
 */
#pragma once

#include "accounts/AccountsMenu.h"
#include "accounts/payables/OpER.h"
#include "core/data/Datamod1.h"
#include "core/startup/Globals.h"
#include "core/startup/Rights.h"
#include "datamodule/DataModuleFixture.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "shell/main/MenuRegistry.h"
#include "support/TempDir.h"

#include <QDate>

// A fresh client with suppliers 70 and 80 and three open payables put in through the engine's
// tables: ER-1 (119.00, supplier 70, March 2026), ER-2 (238.00, supplier 70, April 2026), ER-3
// (100.00, supplier 80, March 2026); the user holds every right of the open payables.
class OpERFixture : public DataModuleFixture
{
protected:
    void SetUp() override
    {
        DataModuleFixture::SetUp();
        qputenv("VERIMO_WINDIR", windir.path().toUtf8());
        addRow(QStringLiteral("Liefrnt.db"), {{"K_ID", 1}, {"K_Nr", 70}, {"K_Match", "HOLZBAU"}});
        addRow(QStringLiteral("Liefrnt.db"), {{"K_ID", 2}, {"K_Nr", 80}, {"K_Match", "FARBEN"}});
        addPayable(1, "ER-1", 70, 119.0, QDate(2026, 3, 2));
        addPayable(2, "ER-2", 70, 238.0, QDate(2026, 4, 6));
        addPayable(3, "ER-3", 80, 100.0, QDate(2026, 3, 20));
        createModule();
        ClearMenuActions();
        RegisterAccountsMenuActions();
        CurrentUser.rights[28] = 63;
    }

    void TearDown() override
    {
        // The window goes before the base takes down the data module it works on; left to the
        // member's destructor it would outlive TearDown.
        window_.reset();
        CurrentUser = TUserRecord();
        ClearMenuActions();
        qunsetenv("VERIMO_WINDIR");
        DataModuleFixture::TearDown();
    }

    static void addPayable(int id, const char* nr, int lieferant, double brutto, const QDate& date)
    {
        // Nothing is paid yet, so the open sum equals the gross: ER-1 has 119.00 open and a net of
        // 119.00 / 1.19 = 100.00. It falls due 30 days after its date, 2 March giving 1 April
        // 2026.
        addRow(QStringLiteral("OERkopf.DB"),
            {{"R_ID", id}, {"R_Nr", nr}, {"E_LiefRgNr", QStringLiteral("L-%1").arg(id)},
                {"R_KundenNr", lieferant}, {"R_Brutto", brutto}, {"R_Netto", brutto / 1.19},
                {"R_DatumDruck", date}, {"R_Jahr", date.year()}, {"R_Monat", date.month()},
                {"O_ZahlSumme", 0.0}, {"O_OffenSumme", brutto}, {"O_Erledigt", false},
                {"R_FaelligDatum", date.addDays(30)}});
    }

    // The window, shown without its modal loop, on the payable.
    TF_OpER& window(const char* nr = "ER-1")
    {
        Table* t = dm().TabOErKopf;
        if (!t->isActive())
            t->open();
        // The new window is built before the assignment destroys an old one, so a test that wants
        // a second window resets window_ first.
        window_ = std::make_unique<TF_OpER>();
        // The filter is lifted before the locate below, so the payable is found whatever view was
        // set before.
        window_->ApplyFilter(OpERFilterAll);
        window_->show();
        EXPECT_TRUE(t->locate(QStringLiteral("R_Nr"), QString::fromLatin1(nr)));
        return *window_;
    }

    static QVariant stored(const QString& folder, const QString& table, const char* keyField,
        const QVariant& key, const char* field)
    {
        Table t(folder, table);
        t.open();
        if (!t.locate(QString::fromLatin1(keyField), key))
            return {};
        return t.fieldByName(QString::fromLatin1(field))->value();
    }
    static double rechOffen(int lieferant)
    {
        return stored(MandantDataPath, QStringLiteral("Liefrnt.db"), "K_Nr", lieferant, "K_Rechoffen")
            .toDouble();
    }
    static QVariant payable(const char* nr, const char* field)
    {
        return stored(MandantDataPath, QStringLiteral("OERkopf.DB"), "R_Nr", QString::fromLatin1(nr), field);
    }
    static int paymentCount(const char* nr)
    {
        Table t(MandantDataPath, QStringLiteral("ERZahl.db"));
        t.open();
        int n = 0;
        // The comparison is exact in case, so a payment stored under "er-1" does not count for
        // "ER-1".
        for (t.first(); !t.eof(); t.next())
            n += t.fieldByName(QStringLiteral("OZ_RgNo"))->asString() == QLatin1String(nr);
        return n;
    }

    std::unique_ptr<TF_OpER> window_;
    TempDir windir;
};
