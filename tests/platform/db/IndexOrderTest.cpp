// Index order, searching on indexes, and what unique and primary indexes refuse.
#include "EngineFixture.h"

// The names go in unsorted and are read back through the match index. Müller and Muller have to
// stand together before Mutter, and Ärger right after Adler, not behind Z as their character codes
// would put it.
TEST_F(EngineTest, GermanOrderPutsUmlautsBetweenTheirLetters)
{
    createCustomers();
    Table t(dir.path(), "Kunden.DB");
    t.open();
    int id = 0;
    for (const char* m :
        {"Mutter", "müller", "Muller", "Müller", "Maier", "Straße", "Strasse", "Ärger", "Adler"}) {
        ++id;
        addCustomer(t, id, id, QString::fromUtf8(m));
    }
    t.setIndexName("K_IMatch");
    EXPECT_EQ(column(t, "K_Match"),
        QStringList(
            {"Adler", "Ärger", "Maier", "Muller", "müller", "Müller", "Mutter", "Strasse", "Straße"}));
    // The grid sees the same order without moving the cursor.
    t.first();
    // valueAt counts rows from 0, so row 5 is the sixth name, Müller. recNo counts from 1 and must
    // still be 1 after the read.
    const int col = t.fieldByName("K_Match")->index();
    EXPECT_EQ(t.valueAt(5, col).toString(), "Müller");
    EXPECT_EQ(t.recNo(), 1);
}

TEST_F(EngineTest, FindKeyIgnoresCaseButNotUmlauts)
{
    createCustomers();
    Table t(dir.path(), "kunden");
    t.open();
    addCustomer(t, 1, 1, "Ärger");
    addCustomer(t, 2, 2, "Muller");
    addCustomer(t, 3, 3, "Müller");
    t.setIndexName("k_imatch");
    struct Case {
        const char* key;
        bool found;
        int id;
    };
    const Case cases[] = {{"ärger", true, 1}, {"ÄRGER", true, 1}, {"MÜLLER", true, 3}, {"muller", true, 2},
        {"Arger", false, 0}, {"Mül", false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Each search starts on the first row of the index, Ärger with id 1. A search that finds
        // nothing has to leave the cursor there, which is why the misses expect 1.
        t.first();
        EXPECT_EQ(t.findKey({QString::fromUtf8(c.key)}), c.found);
        EXPECT_EQ(t.fieldByName("K_ID")->asInteger(), c.found ? c.id : 1);
    }
    // Unlike findKey, locate respects case unless told otherwise, and takes the beginning of a
    // value only with loPartialKey. "mül" then finds Müller and passes over Muller.
    EXPECT_TRUE(t.locate("K_Match", QString("ärger"), loCaseInsensitive));
    EXPECT_FALSE(t.locate("K_Match", QString("ärger")));
    EXPECT_TRUE(t.locate("K_Match", QString("mül"), loCaseInsensitive | loPartialKey));
    EXPECT_EQ(t.fieldByName("K_ID")->asInteger(), 3);
}

TEST_F(EngineTest, FindNearestOnCompositeIndexWithPartialKeys)
{
    createCustomers();
    Table t(dir.path(), "Kunden");
    t.open();
    addCustomer(t, 1, 1, "Zorn", "Berlin");
    addCustomer(t, 2, 2, "Meier", "Bonn");
    addCustomer(t, 3, 3, "Adler", "Bonn");
    addCustomer(t, 4, 4, "Bauer", "Köln");
    addCustomer(t, 5, 5, "Otto", "Bonn");
    t.setIndexName("K_IOrtMatch");
    struct Case {
        QVariantList key;
        int id;
    };
    // The index runs Berlin/Zorn, Bonn/Adler, Bonn/Meier, Bonn/Otto, Köln/Bauer, which is ids 1,
    // 3, 2, 5, 4. The search stops at the first row that is not below the key: Bonn with "N"
    // reaches Otto, and "Bonn" alone reaches Adler.
    const Case cases[] = {
        {{"Bonn", "M"}, 2},
        {{"bonn", "meier"}, 2},
        {{"Bonn", "N"}, 5},
        {{"Bonn"}, 3},
        {{"Bz"}, 4},
        {{"A"}, 1},
        {{"Zz"}, 4}, // beyond the end: the last row
        {{"Bonn", "Zz"}, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key.first().toString().toStdString());
        t.findNearest(c.key);
        EXPECT_EQ(t.fieldByName("K_ID")->asInteger(), c.id);
    }
    EXPECT_TRUE(t.findKey({"Bonn", "Otto"}));
    EXPECT_FALSE(t.findKey({"Bonn", "Ott"}));
    // A key with more values than the index has fields is an error, not a search without a result.
    EXPECT_THROW(t.findKey({"Bonn", "Otto", 1}), EDatabaseError);
}

TEST_F(EngineTest, DescendingIndexReversesOrderAndRanges)
{
    TTableDef def;
    def.name = "ObjDV.DB";
    def.fields = {{"OD_ID", ftInteger, 0}, {"OD_ObjID", ftInteger, 0}, {"OD_Date", ftDate, 0}};
    def.indexes = {{"", "OD_ID", ixPrimary | ixUnique},
        {"I_ODate", "OD_ObjID;OD_Date", ixCaseInsensitive | ixDescending}};
    db->createTable(def);
    Table t(dir.path(), "ObjDV");
    t.setIndexName("I_ODate");
    t.open();
    int id = 0;
    // Object 1 gets ids 1, 2, 3 for days 5, 1, 9, and object 2 gets 4, 5, 6 likewise. Both fields
    // run downwards, so object 2 comes first with its latest day: 6, 4, 5, then 3, 1, 2.
    for (int obj : {1, 2}) {
        for (int day : {5, 1, 9}) {
            t.appendRecord({++id, obj, QDate(2024, 1, day)});
        }
    }
    EXPECT_EQ(column(t, "OD_ID"), QStringList({"6", "4", "5", "3", "1", "2"}));
    t.findNearest({1});
    EXPECT_EQ(t.fieldByName("OD_ID")->asInteger(), 3); // first row of object 1: its latest date
    // No row has 6 January. In descending order the next one is the earlier 5 January, id 4.
    t.findNearest({2, QDate(2024, 1, 6)});
    EXPECT_EQ(t.fieldByName("OD_ID")->asInteger(), 4);
    t.setRange({1}, {1});
    EXPECT_EQ(column(t, "OD_ID"), QStringList({"3", "1", "2"}));
    // The bounds are given in the order of the index, so the later date comes first. Id 5 on 1
    // January lies past the end.
    t.setRange({2, QDate(2024, 1, 9)}, {2, QDate(2024, 1, 5)});
    EXPECT_EQ(column(t, "OD_ID"), QStringList({"6", "4"}));

    // A range set while closed is the view open() shows, and it survives a reopen.
    Table closed(dir.path(), "ObjDV");
    closed.setIndexName("I_ODate");
    closed.setRange({1}, {1});
    closed.open();
    EXPECT_TRUE(closed.hasRange());
    EXPECT_EQ(column(closed, "OD_ID"), QStringList({"3", "1", "2"}));
    closed.close();
    closed.open();
    EXPECT_EQ(column(closed, "OD_ID"), QStringList({"3", "1", "2"}));
}

TEST_F(EngineTest, UniqueIndexViolationReachesOnPostError)
{
    createCustomers();
    Table t(dir.path(), "Kunden");
    t.open();
    addCustomer(t, 1, 100, "A");
    addCustomer(t, 2, QVariant(), "B");
    addCustomer(t, 3, QVariant(), "C"); // empty values do not collide
    int calls = 0;
    DbErrorCode seen = DbErrorCode::General;
    TDataAction answer = daFail;
    // Answers each failed post with the action the test has chosen. Before a retry it enters the
    // free number 101 and goes back to daFail, so that a second failure would end in an exception
    // and not in another retry.
    t.onPostError = [&](Table& table, const EDatabaseError& e, TDataAction& action) {
        ++calls;
        seen = e.code();
        action = answer;
        if (answer == daRetry) {
            table.fieldByName("K_Nr")->setAsInteger(101);
            answer = daFail;
        }
    };
    t.append();
    t.fieldByName("K_ID")->setAsInteger(4);
    t.fieldByName("K_Nr")->setAsInteger(100);
    // With daFail the original error reaches the caller. The record stays in insert state with its
    // values, and the two posts below try this same record again.
    try {
        t.post();
        ADD_FAILURE() << "duplicate posted";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.code(), DbErrorCode::KeyViolation);
        EXPECT_EQ(e.message(), "Schlüsselverletzung.");
    }
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, DbErrorCode::KeyViolation);
    EXPECT_EQ(t.state(), dsInsert);
    // With daAbort the caller gets EAbort in place of the key violation, and the record is still
    // not given up.
    answer = daAbort;
    EXPECT_THROW(t.post(), EAbort);
    EXPECT_EQ(t.state(), dsInsert);
    answer = daRetry;
    t.post();
    EXPECT_EQ(t.state(), dsBrowse);
    EXPECT_EQ(t.fieldByName("K_Nr")->asInteger(), 101);
    EXPECT_EQ(t.recordCount(), 4);
}

// Empty text and null are the same key here, and the primary index takes it once. This differs
// from the unique index on K_Nr above, where several empty values may stand side by side.
TEST_F(EngineTest, PrimaryIndexKeepsOneEmptyKey)
{
    TTableDef def;
    def.name = "Banken.DB";
    def.fields = {{"BankName", ftString, 40}, {"BankBLZ", ftString, 8}};
    def.indexes = {{"", "BankName", ixPrimary | ixUnique}};
    db->createTable(def);
    Table t(dir.path(), "BANKEN.db");
    t.open();
    t.appendRecord({"", "0"});
    t.appendRecord({"Sparkasse", "1"});
    EXPECT_THROW(t.appendRecord({QVariant(), "2"}), EDatabaseError);
    EXPECT_THROW(t.appendRecord({"Sparkasse", "3"}), EDatabaseError);
    t.appendRecord({"sparkasse", "4"}); // the primary key compares exactly
    // The values 2 and 3 are missing: a refused appendRecord leaves no row behind.
    EXPECT_EQ(column(t, "BankBLZ"), QStringList({"0", "1", "4"}));
}
