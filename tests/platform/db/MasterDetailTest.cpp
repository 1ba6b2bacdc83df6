// Master-detail links, ranges, filters, lookup and calculated fields.
#include "EngineFixture.h"

namespace
{

class LinkTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        TTableDef head;
        head.name = "Rechkopf.DB";
        head.fields = {{"R_ID", ftInteger, 0}, {"R_Nr", ftString, 10}};
        head.indexes = {{"", "R_ID", ixPrimary | ixUnique}};
        db->createTable(head);
        TTableDef lines;
        lines.name = "RechSatz.DB";
        lines.fields = {{"S_ID", ftInteger, 0}, {"S_Ref", ftInteger, 0}, {"S_Pos", ftSmallint, 0},
            {"S_Text", ftString, 40}, {"S_PosArt", ftInteger, 0}, {"S_Menge", ftFloat, 0},
            {"S_Preis", ftCurrency, 0}};
        // S_Ref leads this index so that a master key selects one order's lines; S_Pos second
        // sorts them and lets a range narrow them further.
        lines.indexes = {{"", "S_ID", ixPrimary | ixUnique}, {"S_IRef", "S_Ref;S_Pos", ixCaseInsensitive}};
        db->createTable(lines);
        TTableDef kinds;
        kinds.name = "Posart.db";
        kinds.fields = {{"A_Nr", ftInteger, 0}, {"A_Text", ftString, 10}};
        kinds.indexes = {{"", "A_Nr", ixPrimary | ixUnique}};
        db->createTable(kinds);

        Table h(dir.path(), "Rechkopf");
        h.open();
        h.appendRecord({1, "R-1"});
        h.appendRecord({2, "R-2"});
        h.appendRecord({3, "R-3"}); // no lines
        Table s(dir.path(), "RechSatz");
        s.open();
        int id = 0;
        for (int ref : {1, 2}) {
            for (int pos = 1; pos <= 4; ++pos) {
                ++id;
                // The kind alternates with the position, so position 1 gets kind 2 (Text) and
                // position 2 kind 1 (Artikel). Quantity equals position, so position 2 totals 2 *
                // 2.5 = 5.0.
                s.appendRecord(
                    {id, ref, pos, QString("Zeile %1.%2").arg(ref).arg(pos), pos % 2 + 1, pos, 2.5});
            }
        }
        Table k(dir.path(), "PosArt");
        k.open();
        k.appendRecord({1, "Artikel"});
        k.appendRecord({2, "Text"});
    }
};

} // namespace

TEST_F(LinkTest, DetailFollowsTheMasterByIndex)
{
    Table head(dir.path(), "Rechkopf");
    Table lines(dir.path(), "Rechsatz");
    lines.setIndexName("S_IRef");
    lines.setMasterSource(&head);
    lines.setMasterFields("R_ID");
    head.open();
    lines.open();
    EXPECT_EQ(column(lines, "S_ID"), QStringList({"1", "2", "3", "4"}));
    // Only the master is moved; the detail is expected to follow without a call of its own.
    head.next();
    EXPECT_EQ(column(lines, "S_ID"), QStringList({"5", "6", "7", "8"}));
    head.next();
    EXPECT_TRUE(lines.isEmpty());
    // A new line belongs to the master's current row.
    lines.append();
    // The link fills S_Ref from the master's R_ID, so the test never sets it.
    EXPECT_EQ(lines.fieldByName("S_Ref")->asInteger(), 3);
    lines.fieldByName("S_ID")->setAsInteger(9);
    lines.fieldByName("S_Pos")->setAsInteger(1);
    lines.post();
    EXPECT_EQ(lines.recordCount(), 1);
    // A master row being inserted has no key yet: no lines.
    head.append();
    EXPECT_TRUE(lines.isEmpty());
    // The detail follows the key while the master row is still unposted: 1 brings up the four
    // lines of order 1. The cancel returns to order 3 and the one line posted above.
    head.fieldByName("R_ID")->setAsInteger(1);
    EXPECT_EQ(lines.recordCount(), 4);
    head.cancel();
    EXPECT_EQ(lines.recordCount(), 1);
}

TEST_F(LinkTest, RangeOnALinkedDetailNarrowsTheMastersRows)
{
    Table head(dir.path(), "Rechkopf");
    Table lines(dir.path(), "Rechsatz");
    lines.setIndexName("S_IRef");
    lines.setMasterSource(&head);
    lines.setMasterFields("R_ID");
    head.open();
    lines.open();
    // Range values follow the index columns, the linked one included: order 1, positions 2 to 3.
    lines.setRange({1, 2}, {1, 3});
    EXPECT_EQ(column(lines, "S_Pos"), QStringList({"2", "3"}));
    lines.cancelRange();
    EXPECT_EQ(lines.recordCount(), 4);
    // The same link by a field list, and a range on an unlinked table.
    Table byFields(dir.path(), "Rechsatz");
    byFields.setIndexFieldNames("S_Ref");
    byFields.setMasterSource(&head);
    byFields.setMasterFields("R_ID");
    byFields.open();
    head.last();
    EXPECT_TRUE(byFields.isEmpty());
    head.prior();
    EXPECT_EQ(byFields.recordCount(), 4);
    Table all(dir.path(), "Rechsatz");
    all.setIndexName("S_IRef");
    all.open();
    // Bounds compare as whole keys, not column by column: from order 1 position 4 to order 2
    // position 1 lie just ids 4 and 5.
    all.setRange({1, 4}, {2, 1});
    EXPECT_EQ(column(all, "S_ID"), QStringList({"4", "5"}));
    // A bound naming only the first column takes in every position of order 2.
    all.setRange({2}, {2});
    EXPECT_EQ(all.recordCount(), 4);
}

TEST_F(LinkTest, LookupAndCalculatedFields)
{
    Table kinds(dir.path(), "Posart");
    kinds.open();
    Table lines(dir.path(), "Rechsatz");
    // The line's S_PosArt is looked up in A_Nr of the kinds table, and A_Text of the row found is
    // the value.
    Field* kindText = lines.addLookupField("PosartText", ftString, 10, "S_PosArt", &kinds, "A_Nr", "A_Text");
    Field* total = lines.addCalculatedField("Gesamt", ftCurrency);
    int calcs = 0;
    lines.onCalcFields = [&](Table& t) {
        ++calcs;
        t.fieldByName("Gesamt")->setAsFloat(
            t.fieldByName("S_Menge")->asFloat() * t.fieldByName("S_Preis")->asFloat());
    };
    lines.open();
    EXPECT_EQ(kindText->asString(), "Text");
    EXPECT_EQ(kindText->fieldNo(), -1);
    EXPECT_DOUBLE_EQ(total->asFloat(), 2.5);
    lines.next();
    EXPECT_EQ(kindText->asString(), "Artikel");
    EXPECT_DOUBLE_EQ(total->asFloat(), 5.0);
    // Recalculated while editing; grid rows get their own values.
    lines.edit();
    lines.fieldByName("S_Menge")->setAsFloat(10);
    // The total is already 10 * 2.5 before the post.
    EXPECT_DOUBLE_EQ(total->asFloat(), 25.0);
    lines.post();
    // Rows count from 0, so row 3 is position 4 with 4 * 2.5 = 10.0, while the cursor stays on
    // position 2.
    EXPECT_DOUBLE_EQ(lines.valueAt(3, total->index()).toDouble(), 10.0);
    EXPECT_EQ(lines.valueAt(2, kindText->index()).toString(), "Text");
    EXPECT_EQ(lines.fieldByName("S_Pos")->asInteger(), 2);
    EXPECT_GT(calcs, 0);
    // Lookup and calculated fields stay across a close.
    lines.close();
    lines.open();
    EXPECT_EQ(lines.fieldByName("PosartText")->asString(), "Text");
    EXPECT_THROW(lines.fieldByName("PosartText")->setAsString("x"), EDatabaseError);
}

TEST_F(LinkTest, FilterTextAndFilterRecord)
{
    Table lines(dir.path(), "Rechsatz");
    lines.setFilter("S_Ref = 2 AND S_Pos >= 3");
    lines.setFiltered(true);
    lines.open();
    EXPECT_EQ(column(lines, "S_ID"), QStringList({"7", "8"}));
    lines.setFilter("S_Text = 'Zeile 1.2'");
    EXPECT_EQ(column(lines, "S_ID"), QStringList({"2"}));
    try {
        // A refused filter must throw and leave the previous text in force, as the check after the
        // catch shows.
        lines.setFilter("S_Gibtsnicht = 1");
        ADD_FAILURE() << "unknown field accepted";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.code(), DbErrorCode::BadFilter);
    }
    EXPECT_EQ(lines.filter(), "S_Text = 'Zeile 1.2'");
    lines.setFiltered(false);
    EXPECT_EQ(lines.recordCount(), 8);
    lines.onFilterRecord = [](Table& t, bool& accept) { accept = t.fieldByName("S_Pos")->asInteger() == 4; };
    lines.setFilter("");
    lines.setFiltered(true);
    EXPECT_EQ(column(lines, "S_ID"), QStringList({"4", "8"}));
    // A row edited out of the filter leaves the view.
    lines.first();
    lines.edit();
    // Position 5 no longer meets the callback's condition, so id 4 drops out on post and id 8
    // remains.
    lines.fieldByName("S_Pos")->setAsInteger(5);
    lines.post();
    EXPECT_EQ(lines.recordCount(), 1);
}
