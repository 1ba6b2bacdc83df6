/*
 * Gives cost tests a filled client, an open data module and the registered menu actions of the
 * accounts. Amounts go in through book(), which uses the program's own booking function, and come
 * back through sums(), which opens the table separately and so reads stored rows instead of the
 * module's current record. The user record and the menu registry are global, so TearDown resets
 * both.
 */
#pragma once

#include "accounts/AccountsMenu.h"
#include "core/base/DateValue.h"
#include "core/data/Datamod1.h"
#include "core/documents/DataToolKosten.h"
#include "core/startup/Globals.h"
#include "core/startup/Rights.h"
#include "datamodule/DataModuleFixture.h"
#include "platform/db/table/Table.h"
#include "shell/main/MenuRegistry.h"

#include <QDate>

#include <cmath>

// Objects 1, 2 and 3 (ids 101 to 103), the material cost type 10 "Material", the overhead cost type
// 40 "Verwaltung" and the plain cost type 41 "Fremdleistung"; the user holds the rights of the cost
// views and of the distribution.
class CostsFixture : public DataModuleFixture
{
protected:
    static constexpr int kMaterial = 10;
    static constexpr int kOverhead = 40;
    static constexpr int kPlain = 41;

    void SetUp() override
    {
        DataModuleFixture::SetUp();
        addKostart(kMaterial, "Material", 0, false);
        addKostart(kOverhead, "Verwaltung", 4, true);
        addKostart(kPlain, "Fremdleistung", 2, false);
        for (int nr = 1; nr <= 3; ++nr)
            addRow(QStringLiteral("Objekte.DB"),
                {{"O_ID", 100 + nr}, {"O_Nr", nr}, {"O_Match", QStringLiteral("OBJEKT%1").arg(nr)}});
        createModule();
        // Emptied first so that the registry holds nothing but the accounts actions registered
        // next.
        ClearMenuActions();
        RegisterAccountsMenuActions();
        CurrentUser.rights[38] = 63;
        CurrentUser.rights[39] = 63;
    }

    void TearDown() override
    {
        CurrentUser = TUserRecord();
        ClearMenuActions();
        DataModuleFixture::TearDown();
    }

    // The id is the number plus 1000, so Material has number 10 and id 1010. A mix-up of the two
    // in a lookup finds no row instead of a wrong one.
    static void addKostart(int nr, const char* text, int rubrik, bool overhead)
    {
        addRow(QStringLiteral("Kostart.DB"),
            {{"A_ID", 1000 + nr}, {"A_Nr", nr}, {"A_Text", QString::fromUtf8(text)}, {"A_RubrikNr", rubrik},
                {"A_Personal", overhead}});
    }

    void book(int objektId, int kostart, const QDate& date, double zugang, double bestand, double erloes)
    {
        BookKostSum(dm(), objektId, kostart, DateValueFromDate(date), zugang, bestand, erloes);
    }

    struct Sums {
        bool found = false;
        double zugang = 0;
        double bestand = 0;
        double erloes = 0;
    };
    // A stored sum row by year, month, cost type and object id.
    static Sums sums(const char* table, int jahr, int monat, int kostart, int objektId)
    {
        Table t(MandantDataPath, QString::fromLatin1(table));
        t.open();
        Sums s;
        // All four key fields are needed to pick out one sum. When no row matches, found stays
        // false, which tells a missing row from one whose amounts are zero.
        if (!t.locate(
                QStringLiteral("K_Jahr;K_Monat;K_Kostart;K_ObjektID"), {jahr, monat, kostart, objektId}))
            return s;
        s.found = true;
        s.zugang = t.fieldByName(QStringLiteral("K_Zugang"))->asFloat();
        s.bestand = t.fieldByName(QStringLiteral("K_Bestand"))->asFloat();
        s.erloes = t.fieldByName(QStringLiteral("K_Erloes"))->asFloat();
        return s;
    }

    // Whole cents can be compared exactly where sums of doubles can't: 0.1 + 0.2 and 0.3 both give
    // 30. Halves round away from zero.
    static qint64 cents(double amount) { return std::llround(amount * 100.0); }
};
