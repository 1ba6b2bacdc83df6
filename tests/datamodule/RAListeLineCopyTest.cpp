/*
 * Runs the functions that copy document lines from one table to another, and those that limit and
 * record delivered quantities, against rows the tests put in themselves. A test seeds lines, opens
 * its own Table objects on MandantDataPath, makes the call and reads the stored result back by
 * key. Two ways of copying are covered: TakeOverDocLine leaves the target in insert state for its
 * caller to complete and post, while CopyDocLinesTo stores a whole document and takes it back if
 * one line fails. The filter put on a table by openLines is what marks out the document.
 */
#include "BookingFixture.h"
#include "core/documents/DMFakturaLineCopy.h"
#include "core/documents/PosNr.h"
#include "platform/db/values/Errors.h"

namespace
{

class RAListeLineCopyTest : public BookingFixture
{
protected:
    // Entries in more win over the three basic values, because QVariantMap::insert replaces the
    // value of a key that is already there.
    static void addLine(const QString& table, int id, int ref, int posNr, const QVariantMap& more = {})
    {
        QVariantMap values{{"S_ID", id}, {"S_Ref", ref}, {"S_PosNr", posNr}};
        for (auto it = more.begin(); it != more.end(); ++it)
            values.insert(it.key(), it.value());
        addRow(table, values);
    }

    // The lines of one document through a table object of the test's own.
    static void openLines(Table& t, int ref)
    {
        t.setFilter(QStringLiteral("[S_Ref] = %1").arg(ref));
        t.setFiltered(true);
        t.open();
    }
};

// A copied line keeps its place within its document and is moved behind the target's last main
// position. The offset is added to the source number: with 3020000 as the invoice's last line the
// offset is 3000000, so 1010000 becomes 4010000.
TEST_F(RAListeLineCopyTest, TakenOverLinesFollowTheTargetsLastMainPosition)
{
    const QString order = QStringLiteral("Auftsatz.DB");
    const QString invoice = QStringLiteral("Rechsatz.db");
    addLine(order, 1, 5, 1000000, {{"S_Kurztext", "Fenster"}, {"S_Menge", 3.0}, {"S_MengeGeliefert", 1.0}});
    addLine(order, 2, 5, 1010000, {{"S_Kurztext", "Rahmen"}});
    addLine(order, 3, 5, 2000000, {{"S_Kurztext", "Glas"}});
    addLine(order, 4, 6, 99000000, {{"S_Kurztext", "Letzte"}});
    addLine(invoice, 40, 1, 3020000);

    // No filter here, since the cases take lines from documents 5 and 6 through the same source.
    Table source(MandantDataPath, order);
    source.open();
    int lastMain = 0;
    {
        Table target(MandantDataPath, invoice);
        openLines(target, 1);
        lastMain = LastMainPosNr(target);
    }
    // An offset of -1 stands for lastMain. The last case runs past the range: 99000000 + 5000000
    // would be 104000000, and the number stops at PosNrLast instead.
    const struct {
        int sourceId;
        int offset;
        int expected;
    } cases[] = {
        {1, -1, 4000000},
        {2, -1, 4010000},
        {3, -1, 5000000},
        {4, 5000000, PosNrLast},
    };
    // 40 is the highest S_ID in the invoice table, so the copies are expected to get 41 to 44 in
    // turn.
    int newId = 40;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sourceId);
        Table target(MandantDataPath, invoice);
        openLines(target, 1);
        const int offset = c.offset < 0 ? lastMain : c.offset;
        ASSERT_TRUE(source.locate(QStringLiteral("S_ID"), c.sourceId));
        ASSERT_TRUE(TakeOverDocLine(source, target, offset, 1));
        EXPECT_EQ(target.state(), dsInsert); // the caller adds its links and posts
        // The source id goes into S_RefID before the post, as the checks below find the copy by
        // it.
        target.fieldByName(QStringLiteral("S_RefID"))->setAsInteger(c.sourceId);
        target.post();
        ++newId;
        EXPECT_EQ(
            valueOf(invoice, QStringLiteral("S_RefID"), {c.sourceId}, QStringLiteral("S_PosNr")).toInt(),
            c.expected);
        EXPECT_EQ(
            valueOf(invoice, QStringLiteral("S_RefID"), {c.sourceId}, QStringLiteral("S_Ref")).toInt(), 1);
        EXPECT_EQ(
            valueOf(invoice, QStringLiteral("S_RefID"), {c.sourceId}, QStringLiteral("S_ID")).toInt(), newId);
    }
    EXPECT_EQ(valueOf(invoice, QStringLiteral("S_RefID"), {1}, QStringLiteral("S_Kurztext")).toString(),
        QStringLiteral("Fenster"));
    EXPECT_NEAR(
        valueOf(invoice, QStringLiteral("S_RefID"), {1}, QStringLiteral("S_Menge")).toDouble(), 3.0, 1e-9);

    // A target that cannot take a line answers false and shows nothing.
    Table closed(MandantDataPath, invoice);
    EXPECT_FALSE(CopyDocLine(source, closed, 0, 1));
    EXPECT_EQ(boxes->count(), 0);
}

TEST_F(RAListeLineCopyTest, AllLinesOfADocumentAreCopiedOrNone)
{
    const QString invoice = QStringLiteral("Rechsatz.db");
    const QString open = QStringLiteral("OPSatz.db");
    addLine(invoice, 1, 7, 1000000, {{"S_Kurztext", "A"}, {"S_Netto", 10.0}, {"S_ErloesKonto", 3}});
    addLine(invoice, 2, 7, 1010000, {{"S_Kurztext", "B"}, {"S_Netto", 20.0}});
    addLine(invoice, 3, 7, 2000000, {{"S_Kurztext", "C"}});
    addLine(invoice, 4, 8, 1000000, {{"S_Kurztext", "other document"}});
    addLine(open, 9, 1, 1000000);

    Table source(MandantDataPath, invoice);
    openLines(source, 7);
    source.next(); // the caller's row
    Table target(MandantDataPath, open);
    target.open();
    ASSERT_TRUE(CopyDocLinesTo(source, target, 50));
    EXPECT_EQ(source.fieldByName(QStringLiteral("S_ID"))->asInteger(), 2);
    EXPECT_EQ(rowsWith(open, QStringLiteral("S_Ref"), 50), 3);
    // Position numbers are kept as they are in this kind of copy; no offset is added.
    EXPECT_EQ(
        valueOf(open, QStringLiteral("S_Kurztext"), {QStringLiteral("B")}, QStringLiteral("S_PosNr")).toInt(),
        1010000);
    EXPECT_EQ(
        valueOf(open, QStringLiteral("S_Kurztext"), {QStringLiteral("A")}, QStringLiteral("S_ErloesKonto")),
        QVariant(3));
    // Ids continue from the target's own highest: after 9 the three copies get 10, 11 and 12, and
    // C is the third.
    EXPECT_EQ(
        valueOf(open, QStringLiteral("S_Kurztext"), {QStringLiteral("C")}, QStringLiteral("S_ID")).toInt(),
        12);

    // A line the target refuses: no copy stays, the source is back on its row, the error goes on.
    int posts = 0;
    // Failing on the second post matters: the first copy is already stored by then, so the count
    // of 0 for document 51 shows that it was removed again.
    target.beforePost = [&posts](Table&) {
        if (++posts == 2)
            throw EDatabaseError(QStringLiteral("Platte voll"));
    };
    // Starts from another row than before, so that the position check cannot pass by a leftover of
    // the first copy.
    source.first();
    EXPECT_THROW(CopyDocLinesTo(source, target, 51), EDatabaseError);
    EXPECT_EQ(source.fieldByName(QStringLiteral("S_ID"))->asInteger(), 1);
    EXPECT_EQ(rowsWith(open, QStringLiteral("S_Ref"), 51), 0);
    // The insert that failed is given up too; the target is not left with an open record.
    EXPECT_EQ(target.state(), dsBrowse);
}

TEST_F(RAListeLineCopyTest, DeliveredQuantityLimitAndUpdate)
{
    addRow(QStringLiteral("Auftsatz.DB"), {{"S_ID", 1}, {"S_Menge", 10.0}, {"S_MengeGeliefert", 7.0}});
    addRow(QStringLiteral("LSsatz.DB"), {{"S_ID", 2}, {"S_Menge", 4.0}, {"S_MengeGeliefert", 4.0}});
    const struct {
        const char* name;
        int kind;
        int lineId;
        double increase;
        bool cut;
        double left;
    } cases[] = {
        {"order line, too much", 2, 1, 5, true, 3},
        {"order line, fits", 2, 1, 2, false, 2},
        {"order line, exactly the rest", 2, 1, 3, false, 3},
        {"delivery-note line full", 4, 2, 1, true, 0},
        {"order id on delivery notes", 4, 1, 50, false, 50},
        {"no increase", 2, 1, 0, false, 0},
        {"decrease", 2, 1, -5, false, -5},
        {"no source line", 2, 0, 50, false, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A working copy, because LimitDeliverQuantity writes the reduced amount back into its
        // argument.
        double increase = c.increase;
        EXPECT_EQ(LimitDeliverQuantity(c.kind, increase, c.lineId), c.cut);
        EXPECT_NEAR(increase, c.left, 1e-9);
    }

    const auto geliefert = [] {
        return valueOf(
            QStringLiteral("LSsatz.DB"), QStringLiteral("S_ID"), {2}, QStringLiteral("S_MengeGeliefert"))
            .toDouble();
    };
    // The stored amount changes by new minus old: 4 - 4 + 0 gives 0, and the next call makes it 0
    // - 0 + 2.5.
    UpdateLSMengeGeliefert(2, 4, 0); // given back
    EXPECT_NEAR(geliefert(), 0, 1e-9);
    UpdateLSMengeGeliefert(2, 0, 2.5); // taken
    EXPECT_NEAR(geliefert(), 2.5, 1e-9);
    // Equal old and new amounts change nothing, and ids without a row, here 0 and 77, pass without
    // an error.
    UpdateLSMengeGeliefert(2, 1, 1);
    UpdateLSMengeGeliefert(0, 0, 9);
    UpdateLSMengeGeliefert(77, 0, 9);
    EXPECT_NEAR(geliefert(), 2.5, 1e-9);
}

} // namespace
