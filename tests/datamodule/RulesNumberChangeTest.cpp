/*
 * Checks that a changed cost-type number is carried into the tables using it, that some uses alone
 * don't cause this, and that a locked row leaves everything unchanged. kUses drives the seeding,
 * the reading and the expectation, so the lists of costTypes() and expected() match index by
 * index. addCostTypes must run before renumber, because it leaves the module table on cost type
 * 12. The last test covers the step such a change builds on: starting an edit stores the row's
 * current number.
 */
#include "core/rules/RulesNumberChange.h"

#include "RulesMasterFixture.h"
#include "platform/db/values/Errors.h"

namespace
{

// Key and number columns are named differently from table to table, so both are listed: idField
// finds the seeded rows 100 and 101, field holds the cost type.
struct CostTypeUse {
    const char* table;
    const char* idField;
    const char* field;
};

// Every table that carries a cost-type number.
const CostTypeUse kUses[] = {
    {"Artikel.DB", "A_ID", "A_Kostart"},
    {"Taetig.DB", "T_ID", "T_Kostart"},
    {"Kosten.DB", "K_ID", "K_Kostart"},
    {"KostsumH.DB", "K_ID", "K_Kostart"},
    {"KostsumD.DB", "K_ID", "K_Kostart"},
    {"Rechsatz.DB", "S_ID", "S_Erloeskonto"},
    {"GsSatz.DB", "S_ID", "S_Erloeskonto"},
    {"OpSatz.DB", "S_ID", "S_Erloeskonto"},
    {"ORgDef.DB", "T_ID", "T_Erloeskonto"},
    {"ERSatz.DB", "S_ID", "S_Kostart"},
    {"OERSatz.DB", "S_ID", "S_Kostart"},
    {"FremdLst.DB", "S_ID", "S_Kostart"},
    {"Zeiterf.DB", "Z_ID", "Z_Kostart"},
    {"Zeitart.DB", "ZA_ID", "ZA_Kostart"},
};

} // namespace

class RulesNumberChange : public RulesMasterFixture
{
protected:
    Table* kostarten() { return dm().TabKostart; }

    // Cost types 12 and 20; each listed table gets a row of 12 and one of 20. Replaces the rows
    // an earlier call added.
    void addCostTypes(const QList<QByteArray>& usedIn)
    {
        Table kostart(MandantDataPath, "Kostart.DB");
        kostart.open();
        // After an earlier round the table holds 15 and 20; emptying it lets ids 1 and 2 be added
        // again and the number start at 12.
        kostart.emptyTable();
        // Runs over all of kUses, not just usedIn, because an earlier round may have filled tables
        // this one leaves out: the first case fills fourteen, the third only two.
        for (const CostTypeUse& u : kUses) {
            for (int id : {100, 101})
                DeleteRecordsWhere(MandantDataPath, u.table, u.idField, id);
        }
        addRow("Kostart.DB", {{"A_ID", 1}, {"A_Nr", 12}, {"A_RubrikNr", 1}, {"A_Text", "Reinigung"}});
        addRow("Kostart.DB", {{"A_ID", 2}, {"A_Nr", 20}, {"A_RubrikNr", 1}, {"A_Text", "Winterdienst"}});
        for (const CostTypeUse& u : kUses) {
            // Compared by content and case, so callers must spell a table name exactly as kUses
            // does.
            if (!usedIn.contains(u.table))
                continue;
            // Row 100 carries the number that will change; row 101 with 20 shows that a rewrite
            // touches matching rows only.
            addRow(u.table, {{u.idField, 100}, {u.field, 12}});
            addRow(u.table, {{u.idField, 101}, {u.field, 20}});
        }
        moveTo(kostarten(), "A_Nr", 12);
    }

    static QList<QByteArray> allTables()
    {
        QList<QByteArray> names;
        for (const CostTypeUse& u : kUses)
            names << u.table;
        return names;
    }

    // Per table the cost types of its rows 100 and 101 (tables without them give an empty list).
    static QList<QVariantList> costTypes()
    {
        QList<QVariantList> all;
        for (const CostTypeUse& u : kUses) {
            QVariantList mine;
            Table t(MandantDataPath, u.table);
            t.open();
            // The fixed order puts the changing number first, as in 12, 20. A missing row adds
            // nothing instead of a null, which gives the empty list expected() uses for an unused
            // table.
            for (int id : {100, 101}) {
                if (t.locate(u.idField, id))
                    mine << t.fieldByName(u.field)->value();
            }
            all << mine;
        }
        return all;
    }

    // Changes whatever cost type the module table stands on, so the caller has to locate it first.
    // An error raised by a rule passes through to the caller.
    void renumber(int nr)
    {
        kostarten()->edit();
        kostarten()->fieldByName("A_Nr")->setAsInteger(nr);
        kostarten()->post();
    }

    // Builds the result costTypes() should give: with Zeiterf.DB and Kosten.DB in use and first =
    // 12, those two lists are 12, 20 and the other twelve are empty.
    static QList<QVariantList> expected(const QList<QByteArray>& usedIn, int first)
    {
        QList<QVariantList> all;
        for (const CostTypeUse& u : kUses)
            all << (usedIn.contains(u.table) ? QVariantList({first, 20}) : QVariantList());
        return all;
    }
};

TEST_F(RulesNumberChange, ACostTypeUsedByArticlesOrServicesFollowsInEveryTable)
{
    struct Case {
        QList<QByteArray> usedIn;
        int after; // the first rows' cost type after 12 became 15
    };
    const QList<QByteArray> all = allTables();
    QList<QByteArray> withoutArticles = all;
    // Taetig.DB is still in use here, so the second case shows that the rewrite doesn't depend on
    // articles alone.
    withoutArticles.removeAll("Artikel.DB");
    const Case cases[] = {
        {all, 15}, {withoutArticles, 15},
        {{"Zeiterf.DB", "Kosten.DB"}, 12}, // only time records and costs: nothing is rewritten
    };
    for (const Case& c : cases) {
        // The size tells the cases apart in a failure message: 14, 13 or 2.
        SCOPED_TRACE(c.usedIn.size());
        addCostTypes(c.usedIn);
        // Same table name but in the other folder, holding number 12 as well; it is emptied in
        // each round because the previous one left its row.
        Table archive(MandantAblgPath, "Rechsatz.DB");
        archive.open();
        archive.emptyTable();
        archive.append();
        archive.fieldByName("S_ID")->setAsInteger(1);
        archive.fieldByName("S_Erloeskonto")->setAsInteger(12);
        archive.post();

        renumber(15);
        // The cost type itself becomes 15 in all three cases, even where the using tables keep 12.
        EXPECT_EQ(column("Kostart.DB", "A_Nr"), QVariantList({15, 20}));
        EXPECT_EQ(costTypes(), expected(c.usedIn, c.after));
        archive.refresh();
        EXPECT_EQ(archive.fieldByName("S_Erloeskonto")->asInteger(), 12) << "the archive keeps its numbers";
        // The remembered number moves along, so a further change would start from 15 and not from
        // 12.
        EXPECT_EQ(Remembered(dm()).OldKostartNr, 15);
        EXPECT_EQ(boxes->count(), 0);
    }
}

TEST_F(RulesNumberChange, SavingACostTypeWithItsOwnNumberRewritesNothing)
{
    addCostTypes(allTables());
    kostarten()->edit();
    // A_Nr stays 12, equal to the remembered number, so posting another field must not start a
    // rewrite.
    kostarten()->fieldByName("A_Text")->setAsString("Glasreinigung");
    kostarten()->post();
    EXPECT_EQ(costTypes(), expected(allTables(), 12));
}

TEST_F(RulesNumberChange, ALockedRowInTheMiddleLeavesEveryTableAndTheCostTypeAsTheyWere)
{
    addCostTypes(allTables());
    OtherSession other;
    // Row 100 holds 12, so the rewrite needs exactly this row. The lock takes the table name
    // without its extension and the engine's row id, not the S_ID value.
    other.locks.lockRecord(MandantDataPath, QStringLiteral("OpSatz"), rowIdOf("OpSatz.DB", "S_ID", 100));
    // Set only in the handler, so the test also fails if the renumbering goes through without an
    // exception.
    bool lockReported = false;
    try {
        renumber(15);
    } catch (const EDatabaseError& e) {
        lockReported = IsLockError(e);
        // The engine's own text, without the table's file name.
        EXPECT_FALSE(e.message().contains(QStringLiteral(".DB"), Qt::CaseInsensitive))
            << e.message().toStdString();
    }
    EXPECT_TRUE(lockReported);
    EXPECT_EQ(costTypes(), expected(allTables(), 12));
    EXPECT_EQ(column("Kostart.DB", "A_Nr"), QVariantList({12, 20}));
    // Still 12, in step with the stored row, so a later attempt would look for the right old
    // number.
    EXPECT_EQ(Remembered(dm()).OldKostartNr, 12);
}

TEST_F(RulesNumberChange, EditingAMasterRemembersItsNumberFirst)
{
    addRow("Kunden.DB", {{"K_ID", 1}, {"K_Nr", 31}});
    addRow("Objekte.DB", {{"O_ID", 1}, {"O_Nr", 32}});
    addRow("Taetig.DB", {{"T_ID", 1}, {"T_Nr", 33}});
    addRow("Notdnst.DB", {{"ND_ID", 1}, {"ND_Nr", 34}});
    addRow("Kostart.DB", {{"A_ID", 1}, {"A_Nr", 35}});
    addRow("Liefrnt.db", {{"K_ID", 1}, {"K_Nr", 36}});
    addRow("Personal.DB", {{"P_ID", 1}, {"P_Nr", 37}});
    addRow("Touren.db", {{"TO_ID", 1}, {"TO_Nr", 38}});
    addRow("Artikel.DB", {{"A_ID", 1}, {"A_ArtNo", "000039"}, {"A_ObjID", 0}});
    TDataModule1& m = dm();
    m.TabTour->open();
    // The remembered numbers live partly in the module and partly in Remembered(m), and the
    // article's is text with leading zeros; functions let one loop reset and read them all, the
    // reading taking place after edit().
    struct Case {
        Table* table;
        std::function<QVariant()> remembered;
        std::function<void()> forget;
        QVariant expected;
    };
    const Case cases[] = {
        {m.TabKunden, [&] { return m.OldKundenNr; }, [&] { m.OldKundenNr = -1; }, 31},
        {m.TabObjekt, [&] { return m.OldObjektNr; }, [&] { m.OldObjektNr = -1; }, 32},
        {m.TabTaetig, [&] { return m.OldTaetigNr; }, [&] { m.OldTaetigNr = -1; }, 33},
        {m.TabNotdienst, [&] { return Remembered(m).OldNotdienstNr; },
            [&] { Remembered(m).OldNotdienstNr = -1; }, 34},
        {m.TabKostart, [&] { return Remembered(m).OldKostartNr; }, [&] { Remembered(m).OldKostartNr = -1; },
            35},
        {m.TabLieferant, [&] { return m.OldLieferantNr; }, [&] { m.OldLieferantNr = -1; }, 36},
        {m.TabPersonal, [&] { return m.OldPersonalNr; }, [&] { m.OldPersonalNr = -1; }, 37},
        {m.TabTour, [&] { return m.OldTourNr; }, [&] { m.OldTourNr = -1; }, 38},
        {m.TabArtikel, [&] { return m.OldArtikelArtNo; }, [&] { m.OldArtikelArtNo = "x"; }, "000039"},
    };
    for (const Case& c : cases) {
        c.table->refresh();
        c.table->first();
        // Overwrites the stored number after the move to the row, so the expected value can only
        // come from the edit() that follows.
        c.forget();
        c.table->edit();
        EXPECT_EQ(c.remembered(), c.expected) << c.table->objectName().toStdString();
        c.table->cancel();
    }
}
