/*
 * Seeds tables with rows, triggers a rule through append, edit, post, deleteRecord or a direct
 * function call, and compares what the tables then hold. The rules under test book turnover by
 * month, compose article descriptions, spread ordered quantities, number billing calendars and
 * fill in IDs and defaults. Results are read from the edited record itself or back from the table
 * through turnover, column and rowsWith. TabDefYear and TabTourPers are not opened here: the tests
 * expect them to open and close with their head table.
 */
#include "RulesMasterFixture.h"
#include "core/rules/DataModuleRulesFurther.h"
#include "platform/db/values/Errors.h"

#include <QDate>

class RulesFurther : public RulesMasterFixture
{
protected:
    // (month, amount, cost) of the key's rows of the year in month order.
    static QList<QVariantList> turnover(const QString& table, const QString& keyField, int key, int year)
    {
        Table t(MandantDataPath, table);
        // The range below compares the leading index fields, so the key and U_Jahr must come
        // first; U_Monat behind them puts the rows in month order.
        t.setIndexFieldNames(keyField + ";U_Jahr;U_Monat");
        t.open();
        // Both ends are equal, which narrows the table to one key and one year.
        t.setRange({key, year}, {key, year});
        QList<QVariantList> rows;
        for (t.first(); !t.eof(); t.next())
            rows << QVariantList{t.fieldByName("U_Monat")->asInteger(), t.fieldByName("U_Betrag")->asFloat(),
                t.fieldByName("U_Kosten")->asFloat()};
        return rows;
    }

    static QList<QVariantList> emptyYear()
    {
        // Month m sits at index m - 1, so a test changes March through index 2 and December
        // through index 11.
        QList<QVariantList> rows;
        for (int m = 1; m <= 12; ++m)
            rows << QVariantList{m, 0.0, 0.0};
        return rows;
    }
};

TEST_F(RulesFurther, TheFirstBookingOfAYearMakesTwelveMonthRowsAndBooksIntoItsMonth)
{
    using Booking = void (*)(int, double, double, TDateTime);
    struct Case {
        const char* table;
        const char* keyField;
        Booking book;
    };
    // Both booking functions share one signature, so the same steps and numbers run against the
    // customer and the article table.
    const Case cases[]
        = {{"KUmsatz.DB", "U_Kunde", AddKundenUmsatz}, {"AUmsatz.DB", "U_ArtikelID", AddArtikelUmsatz}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        const QString table = QString::fromLatin1(c.table);
        const QString key = QString::fromLatin1(c.keyField);
        // Another key's row of the same year is no reason to skip the creation.
        addRow(table, {{"U_ID", 50}, {key, 8}, {"U_Jahr", 2024}, {"U_Monat", 3}, {"U_Betrag", 5.0}});

        // The amount is stored in whole cents with the half cent rounded up: 100.105 becomes
        // 100.11. The other eleven months must appear with zeros.
        c.book(7, 100.105, 40.0, DateValueFromDate(QDate(2024, 3, 15)));
        QList<QVariantList> expected = emptyYear();
        expected[2] = {3, 100.11, 40.0};
        EXPECT_EQ(turnover(table, key, 7, 2024), expected);

        c.book(7, -0.1, 2.5, DateValueFromDate(QDate(2024, 3, 1)));
        c.book(7, 20.0, 0.0, DateValueFromDate(QDate(2024, 12, 31)));
        // The year now exists, so bookings add to its rows and a negative amount reduces them:
        // 100.11 - 0.1 = 100.01, and the cost is 40.0 + 2.5 = 42.5.
        expected[2] = {3, 100.01, 42.5};
        expected[11] = {12, 20.0, 0.0};
        EXPECT_EQ(turnover(table, key, 7, 2024), expected);
        EXPECT_EQ(turnover(table, key, 8, 2024), QList<QVariantList>({{3, 5.0, 0.0}}));

        // A month brought to less than half a cent holds 0.
        c.book(7, -100.006, 0.0, DateValueFromDate(QDate(2024, 3, 2)));
        // 100.01 - 100.006 leaves 0.004, which is stored as 0; the cost of the month is not
        // touched by that.
        EXPECT_EQ(turnover(table, key, 7, 2024)[2], QVariantList({3, 0.0, 42.5}));

        c.book(7, 1.0, 0.0, DateValueFromDate(QDate(2025, 1, 1)));
        EXPECT_EQ(turnover(table, key, 7, 2025).size(), 12);
        // One seeded row of key 8 plus twelve rows for each of the two years of key 7. A higher
        // count would mean that a later booking created a year again.
        EXPECT_EQ(column(table, "U_ID").size(), 1 + 12 + 12);
    }
}

TEST_F(RulesFurther, AnArticleWithoutDescriptionIsDescribedByItsLines)
{
    struct Case {
        const char* b1;
        const char* b2;
        const char* b3;
        const char* description;
        const char* expected;
    };
    // Empty parts are skipped together with their separator, and a description that was typed in
    // wins over the composed one.
    const Case cases[] = {
        {"Glasreiniger", "", "5 Liter", "", "Glasreiniger, 5 Liter"},
        {"Besen", "Rosshaar", "", "", "Besen, Rosshaar"},
        {"Eimer", "blau", "10 l", "", "Eimer, blau, 10 l"},
        {"Tuch", "weich", "", "Mikrofaser", "Mikrofaser"},
    };
    int id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // The article number is the ID padded to six digits, so ID 1 gives 000001 and no two cases
        // share a number.
        addRow("Artikel.DB",
            {{"A_ID", ++id}, {"A_ObjID", 0}, {"A_ArtNo", QStringLiteral("%1").arg(id, 6, 10, QChar('0'))},
                {"A_AktJahr", QDate::currentDate().year()}});
        moveTo(dm().TabArtikel, "A_ID", id);
        Table* t = dm().TabArtikel;
        t->edit();
        t->fieldByName("A_Bezeich1")->setAsString(c.b1);
        t->fieldByName("A_Bezeich2")->setAsString(c.b2);
        t->fieldByName("A_Bezeich3")->setAsString(c.b3);
        t->fieldByName("A_Beschreibung")->setAsString(c.description);
        t->post();
        // Read after the post, so the test does not settle whether the field changes or the post
        // fill the description.
        EXPECT_EQ(t->fieldByName("A_Beschreibung")->asString(), c.expected);
    }
}

TEST_F(RulesFurther, APurchaseOrderQuantityIsSpreadOverObjectsAndStock)
{
    addRow("bestkopf.db", {{"R_ID", 1}, {"R_Nr", "B1"}});
    addRow("bestsatz.db",
        {{"S_ID", 1}, {"S_Ref", 1}, {"S_Menge", 10.0}, {"S_Oldmenge", 10.0}, {"S_EPreis", 2.0}});
    // Object 0 is the stock. The three rows add up to the ordered quantity, 6 + 3 + 1 = 10.
    addRow("BestObj.DB", {{"BO_ID", 1}, {"BO_Ref", 1}, {"BO_ObjID", 0}, {"BO_BestMenge", 6.0}});
    addRow("BestObj.DB", {{"BO_ID", 2}, {"BO_Ref", 1}, {"BO_ObjID", 4}, {"BO_BestMenge", 3.0}});
    addRow("BestObj.DB", {{"BO_ID", 3}, {"BO_Ref", 1}, {"BO_ObjID", 5}, {"BO_BestMenge", 1.0}});
    dm().TabBestKopf->open();
    dm().TabBestSatz->open();
    dm().TabBestObj->open();
    Table* line = dm().TabBestSatz;
    struct Case {
        double menge;
        QVariantList quantities; // stock, object 4, object 5
    };
    // The order of the cases matters, because each starts from the split the one before left. For
    // 12 the stock gets 12 - 3 - 1 = 8. For 2 the objects' 4 is halved to 1.5 and 0.5. For 3 they
    // keep these and the stock gets 3 - 2 = 1.
    const Case cases[] = {
        {12, {8.0, 3.0, 1.0}}, // the objects keep theirs, stock takes the rest
        {2, {0.0, 1.5, 0.5}}, // too little: every object loses the same share, stock nothing
        {2, {0.0, 1.5, 0.5}}, // unchanged
        {3, {1.0, 1.5, 0.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menge);
        line->edit();
        line->fieldByName("S_Menge")->setAsFloat(c.menge);
        line->post();
        EXPECT_EQ(column("BestObj.DB", "BO_BestMenge"), c.quantities);
        // S_Oldmenge has to move along with each post; after the first case it is 12, no longer
        // the seeded 10.
        EXPECT_EQ(column("bestsatz.db", "S_Oldmenge"), QVariantList({c.menge}));
        // The header's totals follow the lines and are stored with the line.
        EXPECT_EQ(dm().TabBestKopf->state(), dsBrowse);
        EXPECT_NEAR(column("bestkopf.db", "R_Netto").value(0).toDouble(),
            column("bestsatz.db", "S_Netto").value(0).toDouble(), 0.001);
    }
}

TEST_F(RulesFurther, ANewBillingCalendarGetsTheLowestFreeNumberAndItsRowsGoWithIt)
{
    Table* heads = dm().TabDefYearH;
    heads->open();
    ASSERT_TRUE(dm().TabDefYear->isActive());
    // Number 2 is cleared from both tables: the head row opens the gap to be filled, and removing
    // its detail rows lets the count for Def 2 end at zero.
    DeleteRecordsWhere(MandantDataPath, "IvDefH.DB", "I_DefNo", 2);
    DeleteRecordsWhere(MandantDataPath, "IvDef.DB", "Def", 2);
    // The rows were deleted past this open table, so it has to read them again before it proposes
    // a number.
    heads->refresh();
    heads->append();
    // ID and number are found separately: the ID comes out as 6 while the number falls back into
    // the gap at 2.
    EXPECT_EQ(heads->fieldByName("I_ID")->asInteger(), 6);
    EXPECT_EQ(heads->fieldByName("I_DefNo")->asInteger(), 2);
    heads->post();

    dm().TabDefYear->append();
    EXPECT_EQ(dm().TabDefYear->fieldByName("Def")->asInteger(), 2);
    dm().TabDefYear->post();
    dm().TabDefYear->append();
    dm().TabDefYear->post();
    const int rowsBefore = int(column("IvDef.DB", "ID").size());
    heads->deleteRecord();
    // Exactly the two rows posted above disappear, so the rows of other calendars survive the
    // delete.
    EXPECT_EQ(int(column("IvDef.DB", "ID").size()), rowsBefore - 2);
    EXPECT_EQ(rowsWith("IvDef.DB", "Def", 2), 0);
    EXPECT_EQ(rowsWith("IvDefH.DB", "I_DefNo", 2), 0);
    heads->close();
    EXPECT_FALSE(dm().TabDefYear->isActive());
}

TEST_F(RulesFurther, SmallTablesGetTheirIdsAndDefaults)
{
    Table* groups = dm().TabDvGroups;
    groups->open();
    groups->append();
    EXPECT_EQ(groups->fieldByName("DG_ID")->asInteger(), 11);
    EXPECT_EQ(groups->fieldByName("DG_Prefix")->asString(), "File://");
    EXPECT_EQ(groups->fieldByName("DG_Type")->asInteger(), 0);
    groups->cancel();

    for (Table* t : {dm().TabObjDV, dm().TabKdDV, dm().TabPersDV}) {
        SCOPED_TRACE(t->objectName().toStdString());
        // A row with ID 9 makes the expected 10 prove that the next ID follows the rows already
        // there.
        addRow(t->tableName(), {{"OD_ID", 9}});
        ScopedTableOpen open(t);
        t->append();
        EXPECT_EQ(t->fieldByName("OD_ID")->asInteger(), 10);
        t->cancel();
    }

    Table* list = dm().TabRAListe;
    list->open();
    list->append();
    EXPECT_EQ(list->fieldByName("R_ID")->asInteger(), 1);
    EXPECT_EQ(list->fieldByName("R_Satzart")->asInteger(), 0);
    list->cancel();

    dm().TabTour->open();
    EXPECT_TRUE(dm().TabTourPers->isActive());
    dm().TabTourPers->append();
    EXPECT_EQ(dm().TabTourPers->fieldByName("TP_ID")->asInteger(), 1);
    dm().TabTourPers->cancel();
    dm().TabTour->close();
    EXPECT_FALSE(dm().TabTourPers->isActive());
}

TEST_F(RulesFurther, DocumentGroupsIntervalsAndMasterCountsAreLookedUp)
{
    int type = 9;
    // All outputs start with junk, so a lookup that leaves one of them untouched is noticed.
    QString name = "x", mask = "x", prefix = "x", suffix = "x", path = "x";
    EXPECT_TRUE(GetDvGroup(3, type, name, mask, prefix, suffix, path));
    EXPECT_EQ(type, 1);
    EXPECT_EQ(name, "eMail versenden");
    EXPECT_EQ(prefix, "Mailto:");
    // A group that is not found returns false and also clears every output, so no value of the
    // previous lookup lingers.
    EXPECT_FALSE(GetDvGroup(99, type, name, mask, prefix, suffix, path));
    EXPECT_EQ(type, 0);
    EXPECT_TRUE(name.isEmpty() && mask.isEmpty() && prefix.isEmpty() && suffix.isEmpty() && path.isEmpty());

    EXPECT_EQ(GetAusfIntervWochen(12), 5);
    // The result can be negative: 8 gives -1 while 99 gives 0, so the two are distinct answers.
    EXPECT_EQ(GetAusfIntervWochen(8), -1);
    EXPECT_EQ(GetAusfIntervWochen(99), 0);

    EXPECT_EQ(CountMasterRecords(dm()), 0);
    addRow("Kunden.DB", {{"K_ID", 1}, {"K_Nr", 1}});
    addRow("Objekte.DB", {{"O_ID", 1}, {"O_Nr", 1}});
    addRow("Objekte.DB", {{"O_ID", 2}, {"O_Nr", 2}});
    addRow("Notdnst.DB", {{"ND_ID", 1}, {"ND_Nr", 1}});
    // The rows were added past these open tables, which must be refreshed to count them: 1
    // customer + 2 objects + 1 emergency service = 4.
    for (Table* t : {dm().TabKunden, dm().TabObjekt, dm().TabNotdienst})
        t->refresh();
    EXPECT_EQ(CountMasterRecords(dm()), 4);
}
