/*
 * Exercises what posting, editing and deleting incoming invoice lines does to the tables behind
 * them: bought-in services, cost rows, article stock, purchase orders and the all-time cost sums.
 * Changes go through the data module's line and header tables, so its rules run; results are then
 * read back by key from the stored tables. The tests rely on the ids and starting stock that the
 * fixture sets up. Where a change must be refused, they expect EAbort and check that the bookings
 * stand as before.
 */
#include "IncomingInvoiceFixture.h"
#include "platform/db/values/Errors.h"

namespace
{

using Fields = QList<QPair<QString, QVariant>>;

class IncomingInvoiceBookingTest : public IncomingInvoiceFixture
{
protected:
    // A line without article for object 7: a bought-in service and a cost row.
    int postServiceLine(double netto)
    {
        // Quantity goes in before the net amount because postLine writes fields in list order and
        // the rules derive the unit price when the net amount is set: 80 over 2 gives 40. S_ObjID
        // takes the object's id 70, not its number 7.
        return postLine({{"S_ObjID", 70}, {"S_KostArt", 10}, {"S_Kurztext", "Glasreinigung extern"},
            {"S_Menge", 2.0}, {"S_Netto", netto}});
    }
    // Looks up by S_ID, the value an invoice line keeps in S_FremdID; kosten does the same with
    // K_ID and S_KostID.
    static QVariant fremd(int id, const char* field)
    {
        return valueOf(
            QStringLiteral("FremdLst.db"), QStringLiteral("S_ID"), {id}, QString::fromLatin1(field));
    }
    static QVariant kosten(int id, const char* field)
    {
        return valueOf(QStringLiteral("Kosten.db"), QStringLiteral("K_ID"), {id}, QString::fromLatin1(field));
    }
};

TEST_F(IncomingInvoiceBookingTest, LineWithoutArticleIsABoughtInServiceWithItsCost)
{
    const int id = postServiceLine(80.0);
    // Both ids are written to the line by the booking, and 0 stands for no such row. They are
    // asserted first because the lookups below use them as keys.
    const int fremdId = line(id, "S_FremdID").toInt();
    const int kostId = line(id, "S_KostID").toInt();
    ASSERT_GT(fremdId, 0);
    ASSERT_GT(kostId, 0);
    EXPECT_EQ(fremd(fremdId, "S_ObjID").toInt(), 70);
    // The invoice number is not on the line; it comes from the header, as does the date of the
    // cost row below.
    EXPECT_EQ(fremd(fremdId, "R_Nr").toString(), QStringLiteral("ER-1"));
    EXPECT_NEAR(fremd(fremdId, "S_Netto").toDouble(), 80.0, 1e-9);
    EXPECT_EQ(fremd(fremdId, "S_Origin").toInt(), 9);
    EXPECT_EQ(fremd(fremdId, "S_Gebucht").toInt(), 0);
    EXPECT_EQ(kosten(kostId, "K_Datum").toDate(), d(10, 3, 2006));
    EXPECT_NEAR(kosten(kostId, "K_Betrag").toDouble(), 80.0, 1e-9);
    // The sum row with year 0 and month 0 carries the total for cost type 10 and object 70, so it
    // must match the single cost row.
    EXPECT_NEAR(allTime(10, 70), 80.0, 1e-9);
    // What was booked is remembered.
    EXPECT_EQ(line(id, "S_OldFremdID").toInt(), fremdId);
    EXPECT_EQ(line(id, "S_OldObjID").toInt(), 70);
    EXPECT_NEAR(line(id, "S_OldNetto").toDouble(), 80.0, 1e-9);
    EXPECT_NEAR(line(id, "S_OldMenge").toDouble(), 2.0, 1e-9);

    // A text change books the cost again under a new row; the service keeps its row.
    editLine(id, {{"S_Kurztext", "Glasreinigung"}});
    // One row under a different id shows that the old cost row was removed rather than a second
    // one added; otherwise the sum below would read 160.
    EXPECT_EQ(rowCount(QStringLiteral("Kosten.db")), 1);
    EXPECT_NE(line(id, "S_KostID").toInt(), kostId);
    EXPECT_EQ(line(id, "S_FremdID").toInt(), fremdId);
    EXPECT_EQ(fremd(fremdId, "S_Kurztext").toString(), QStringLiteral("Glasreinigung"));
    EXPECT_NEAR(allTime(10, 70), 80.0, 1e-9);

    // The new amount replaces the old one: 80 is taken out and 100 put in, so the sum is 100 and
    // not 180.
    editLine(id, {{"S_Netto", 100.0}});
    EXPECT_NEAR(allTime(10, 70), 100.0, 1e-9);
    EXPECT_NEAR(fremd(fremdId, "S_Netto").toDouble(), 100.0, 1e-9);

    // deleteRecord works on the current row, so the table has to stand on the line first.
    showRow(&lines(), QStringLiteral("S_ID"), id);
    lines().deleteRecord();
    EXPECT_EQ(rowCount(QStringLiteral("FremdLst.db")), 0);
    EXPECT_EQ(rowCount(QStringLiteral("Kosten.db")), 0);
    EXPECT_NEAR(allTime(10, 70), 0.0, 1e-9);
}

TEST_F(IncomingInvoiceBookingTest, BilledBoughtInServiceRefusesChangeAndDelete)
{
    const int id = postServiceLine(80.0);
    const int fremdId = line(id, "S_FremdID").toInt();
    {
        // Marks the service as billed through a separate table object, past the module's rules.
        // The block ends that object's life before the module works on the same row.
        Table t(MandantDataPath, QStringLiteral("FremdLst.db"));
        t.open();
        // Without a hit, edit would change whichever row happened to be current.
        ASSERT_TRUE(t.locate(QStringLiteral("S_ID"), fremdId));
        t.edit();
        t.fieldByName(QStringLiteral("S_Gebucht"))->setAsInteger(1);
        t.post();
    }
    // Compared in full with the text shown to the user, including the carriage return between the
    // two halves.
    const QString refused = QStringLiteral(
        "Dieser Datensatz wurde bereits in Rechnung gestellt und\rkann daher nicht verändert werden!");

    showRow(&lines(), QStringLiteral("S_ID"), id);
    EXPECT_THROW(lines().deleteRecord(), EAbort);
    EXPECT_EQ(boxes->texts(), QStringList({refused}));
    // A refused delete leaves everything in place: the line, its service, its cost row and the
    // sum.
    EXPECT_EQ(rowsWith(QStringLiteral("ERsatz.db"), QStringLiteral("S_ID"), id), 1);
    EXPECT_EQ(rowCount(QStringLiteral("FremdLst.db")), 1);
    EXPECT_EQ(rowCount(QStringLiteral("Kosten.db")), 1);
    EXPECT_NEAR(allTime(10, 70), 80.0, 1e-9);

    // Turning it into an article line would leave the billed service behind: refused too.
    lines().edit();
    lines().fieldByName(QStringLiteral("S_ArtNo"))->setAsString(QStringLiteral("000002"));
    EXPECT_THROW(lines().post(), EAbort);
    // A refused post leaves the row in edit mode with its link to the booked service intact, so
    // the user can correct it or cancel. The cancel below is needed to leave that state.
    EXPECT_EQ(lines().state(), dsEdit);
    EXPECT_EQ(lines().fieldByName(QStringLiteral("S_OldFremdID"))->asInteger(), fremdId);
    lines().cancel();
    // One message came from the refused delete, the second from the refused post.
    EXPECT_EQ(boxes->count(), 2);
    EXPECT_NEAR(allTime(10, 70), 80.0, 1e-9);
}

TEST_F(IncomingInvoiceBookingTest, LineTurnedIntoArticleLineDropsItsBoughtInService)
{
    const int id = postServiceLine(80.0);
    // With object 70 already on the line, number 000002 resolves to article id 2, the object's own
    // copy, and not to id 4 in the main store.
    editLine(id, {{"S_ArtNo", "000002"}});
    EXPECT_EQ(rowCount(QStringLiteral("FremdLst.db")), 0);
    EXPECT_EQ(line(id, "S_FremdID").toInt(), 0);
    // An article line has no cost row of its own. The sum checked at the end still reads 80,
    // because that amount is now booked with the stock.
    EXPECT_EQ(line(id, "S_KostID").toInt(), 0);
    EXPECT_EQ(rowCount(QStringLiteral("Kosten.db")), 0);
    // Now the object article holds what was bought.
    EXPECT_NEAR(artikel(2, "A_Lagermenge").toDouble(), 2.0, 1e-9);
    EXPECT_NEAR(artikel(2, "A_Lagerwert").toDouble(), 80.0, 1e-9);
    EXPECT_NEAR(allTime(10, 70), 80.0, 1e-9);
}

TEST_F(IncomingInvoiceBookingTest, ObjectArticleStockWithShortfallTakenFromTheMainStore)
{
    // Stock and value start at 0, so the purchase alone sets the price: 100 / 10 = 10.
    const int id = postLine({{"S_ObjID", 70}, {"S_ArtNo", "000002"}, {"S_Menge", 10.0}, {"S_Netto", 100.0}});
    EXPECT_NEAR(artikel(2, "A_Lagermenge").toDouble(), 10.0, 1e-9);
    EXPECT_NEAR(artikel(2, "A_Lagerwert").toDouble(), 100.0, 1e-9);
    EXPECT_NEAR(artikel(2, "A_EkPreis").toDouble(), 10.0, 1e-9);
    EXPECT_NEAR(allTime(10, 70), 100.0, 1e-9);

    // A text change books nothing for the stock.
    editLine(id, {{"S_Kurztext", "Microfasertuch"}});
    EXPECT_NEAR(artikel(2, "A_Lagermenge").toDouble(), 10.0, 1e-9);
    EXPECT_NEAR(allTime(10, 70), 100.0, 1e-9);

    // Eight of them were used at the object meanwhile.
    {
        // Sets quantity and value directly: 10 - 8 = 2 pieces at 10 each leave 20. The cost sums
        // are not touched by this, which matters for the totals at the end.
        Table t(MandantDataPath, QStringLiteral("Artikel.DB"));
        t.open();
        ASSERT_TRUE(t.locate(QStringLiteral("A_ID"), 2));
        t.edit();
        t.fieldByName(QStringLiteral("A_Lagermenge"))->setAsFloat(2);
        t.fieldByName(QStringLiteral("A_Lagerwert"))->setAsCurrency(20);
        t.post();
    }
    showRow(&lines(), QStringLiteral("S_ID"), id);
    lines().deleteRecord();
    // Taking back 10 pieces finds only 2 at the object, worth 20. The other 8, worth 80, come out
    // of the main store's article: 20 - 8 = 12 pieces, 200 - 80 = 120 in value, and the price
    // stays at 10.
    EXPECT_NEAR(artikel(2, "A_Lagermenge").toDouble(), 0.0, 1e-9);
    EXPECT_NEAR(artikel(2, "A_Lagerwert").toDouble(), 0.0, 1e-9);
    EXPECT_NEAR(artikel(4, "A_Lagermenge").toDouble(), 12.0, 1e-9);
    EXPECT_NEAR(artikel(4, "A_Lagerwert").toDouble(), 120.0, 1e-9);
    EXPECT_NEAR(artikel(4, "A_EkPreis").toDouble(), 10.0, 1e-9);
    // The sums split the same way: the object gives back only its 20 (100 - 20 = 80) and the main
    // store takes the other 80 as a negative amount. Together they are 0, as before the purchase.
    EXPECT_NEAR(allTime(10, 70), 80.0, 1e-9);
    EXPECT_NEAR(allTime(10, 0), -80.0, 1e-9);
}

TEST_F(IncomingInvoiceBookingTest, MainStoreArticleAndQuantityChange)
{
    // With no S_ObjID the line keeps the default 0, so the same number 000002 now finds the main
    // store's article, id 4, with 20 pieces worth 200.
    const int id = postLine({{"S_ArtNo", "000002"}, {"S_Menge", 5.0}, {"S_Netto", 40.0}});
    EXPECT_EQ(line(id, "S_MatID").toInt(), 4);
    EXPECT_NEAR(artikel(4, "A_Lagermenge").toDouble(), 25.0, 1e-9);
    EXPECT_NEAR(artikel(4, "A_Lagerwert").toDouble(), 240.0, 1e-9);
    editLine(id, {{"S_Menge", 3.0}, {"S_Netto", 30.0}});
    // The first booking is taken back in full before the new figures count: 25 - 5 + 3 = 23 pieces
    // and 240 - 40 + 30 = 230 in value.
    EXPECT_NEAR(artikel(4, "A_Lagermenge").toDouble(), 23.0, 1e-9);
    EXPECT_NEAR(artikel(4, "A_Lagerwert").toDouble(), 230.0, 1e-9);
    EXPECT_NEAR(allTime(10, 0), 30.0, 1e-9);
}

TEST_F(IncomingInvoiceBookingTest, PurchaseOrderDeliveryFollowsTheLine)
{
    addRow(QStringLiteral("bestkopf.db"), {{"R_ID", 1}, {"R_Nr", "B-1"}});
    addRow(QStringLiteral("bestsatz.db"),
        {{"S_ID", 2}, {"S_Ref", 1}, {"S_Menge", 10.0}, {"S_LieferMenge", 0.0}});
    addRow(QStringLiteral("BestObj.DB"),
        {{"BO_ID", 3}, {"BO_Ref", 2}, {"BO_ObjID", 70}, {"BO_ArtID", 2}, {"BO_Liefermenge", 0.0}});
    {
        Table t(MandantDataPath, QStringLiteral("Artikel.DB"));
        t.open();
        ASSERT_TRUE(t.locate(QStringLiteral("A_ID"), 2));
        t.edit();
        // The ordered quantity on the article is a running figure of its own, so it is set to
        // match the 10 in the order line.
        t.fieldByName(QStringLiteral("A_Bestellt"))->setAsFloat(10);
        t.post();
    }
    // Reads the stored row at each call, so the same lambda serves after post, edit and delete.
    const auto lieferMenge = [] {
        return valueOf(
            QStringLiteral("bestsatz.db"), QStringLiteral("S_ID"), {2}, QStringLiteral("S_LieferMenge"))
            .toDouble();
    };
    const auto objektMenge = [] {
        return valueOf(
            QStringLiteral("BestObj.DB"), QStringLiteral("BO_ID"), {3}, QStringLiteral("BO_Liefermenge"))
            .toDouble();
    };

    const int id = postLine({{"S_ObjID", 70}, {"S_ArtNo", "000002"}, {"S_BestKopfID", 1}, {"S_BestSatzID", 2},
        {"S_Menge", 4.0}, {"S_Netto", 40.0}});
    EXPECT_NEAR(lieferMenge(), 4.0, 1e-9);
    EXPECT_NEAR(objektMenge(), 4.0, 1e-9);
    // Delivery reduces what is still on order: 10 - 4 = 6.
    EXPECT_NEAR(artikel(2, "A_Bestellt").toDouble(), 6.0, 1e-9);

    // More than was ordered may be delivered. The order line records all 12, while the article's
    // open quantity would come to 6 + 4 - 12 = -2 and is held at 0.
    editLine(id, {{"S_Menge", 12.0}, {"S_Netto", 120.0}});
    EXPECT_NEAR(lieferMenge(), 12.0, 1e-9);
    EXPECT_NEAR(artikel(2, "A_Bestellt").toDouble(), 0.0, 1e-9); // not below 0

    showRow(&lines(), QStringLiteral("S_ID"), id);
    lines().deleteRecord();
    EXPECT_NEAR(lieferMenge(), 0.0, 1e-9);
    EXPECT_NEAR(objektMenge(), 0.0, 1e-9);
    // Taking the delivery back adds its full 12 to the 0 that the floor left, hence 12 and not the
    // starting 10.
    EXPECT_NEAR(artikel(2, "A_Bestellt").toDouble(), 12.0, 1e-9);
}

TEST_F(IncomingInvoiceBookingTest, HeaderLeavesWithAllLinesAndTheirBookingsOrNotAtAll)
{
    // The line to be billed is posted last, so two lines that could be deleted stand before the
    // one that refuses. The total for the object is 80 + 100 + 30 = 210.
    postServiceLine(80.0);
    postLine({{"S_ObjID", 70}, {"S_ArtNo", "000002"}, {"S_Menge", 10.0}, {"S_Netto", 100.0}});
    const int billed = postServiceLine(30.0);
    {
        Table t(MandantDataPath, QStringLiteral("FremdLst.db"));
        t.open();
        ASSERT_TRUE(t.locate(QStringLiteral("S_ID"), line(billed, "S_FremdID")));
        t.edit();
        t.fieldByName(QStringLiteral("S_Gebucht"))->setAsInteger(1);
        t.post();
    }
    EXPECT_NEAR(allTime(10, 70), 210.0, 1e-9);

    // The third line refuses: the first two and the header stay with their bookings.
    EXPECT_THROW(header().deleteRecord(), EAbort);
    EXPECT_EQ(rowsWith(QStringLiteral("ERsatz.db"), QStringLiteral("S_Ref"), 1), 3);
    EXPECT_EQ(rowsWith(QStringLiteral("ERkopf.DB"), QStringLiteral("R_ID"), 1), 1);
    // Two services for three lines, since the article line has none.
    EXPECT_EQ(rowCount(QStringLiteral("FremdLst.db")), 2);
    EXPECT_NEAR(artikel(2, "A_Lagermenge").toDouble(), 10.0, 1e-9);
    EXPECT_NEAR(allTime(10, 70), 210.0, 1e-9);

    // Without the billed line the header goes with everything it booked.
    {
        // Only the flag is cleared; the line itself stays, so the header delete now has to undo
        // three lines.
        Table t(MandantDataPath, QStringLiteral("FremdLst.db"));
        t.open();
        ASSERT_TRUE(t.locate(QStringLiteral("S_ID"), line(billed, "S_FremdID")));
        t.edit();
        t.fieldByName(QStringLiteral("S_Gebucht"))->setAsInteger(0);
        t.post();
    }
    showRow(&header(), QStringLiteral("R_ID"), 1);
    header().deleteRecord();
    EXPECT_EQ(rowsWith(QStringLiteral("ERsatz.db"), QStringLiteral("S_Ref"), 1), 0);
    EXPECT_EQ(rowCount(QStringLiteral("FremdLst.db")), 0);
    EXPECT_EQ(rowCount(QStringLiteral("Kosten.db")), 0);
    EXPECT_NEAR(artikel(2, "A_Lagermenge").toDouble(), 0.0, 1e-9);
    EXPECT_NEAR(allTime(10, 70), 0.0, 1e-9);
}

} // namespace
