// Stock, source-line and cost bookings of invoice, delivery-note and credit-note lines, and their
// transaction with the line.
#include "RulesDocLineFixture.h"
#include "core/documents/DMFaktura.h"
#include "core/rules/DataModuleRules.h"
#include "core/rules/DataModuleRulesCosts.h"
#include "core/rules/StockBookings.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/Transaction.h"

#include <QCoreApplication>
#include <QDate>

namespace
{

// Half a cent, the tolerance for values and cost sums that come from price times quantity.
// Quantities are compared exactly.
constexpr double Cent = 0.005;

// The object's turnover and cost-sum rows are keyed by these.
constexpr int kObjekt12 = 7; // O_ID of object 12
constexpr int kMaterial = 2; // a cost type number

} // namespace

// Drives the document line tables through append, edit, post and delete, then reads back what the
// line rules booked: the article's stock and issue totals, the source line's delivered quantity
// and the cost sums. A header has to be created before its lines, because new lines go under the
// current header. The S_Old fields of a line hold what was booked last; a change or delete takes
// that back before anything new is booked, and several tests depend on it.
class StockBooking : public RulesDocLineFixture
{
protected:
    // K_Zugang / K_Bestand of the all-time cost sum of a cost type and object.
    static double costSum(int kostart, int objektId, const char* field)
    {
        Table t(MandantDataPath, QStringLiteral("KostSumD.db"));
        t.open();
        // Year 0 and month 0 select the all-time row. A key without a row counts as 0, so a test
        // may ask for a sum nothing was booked to.
        if (!t.locate(QStringLiteral("K_Jahr;K_Monat;K_Kostart;K_ObjektID"), {0, 0, kostart, objektId}))
            return 0;
        return t.fieldByName(QString::fromLatin1(field))->asFloat();
    }
};

TEST_F(StockBooking, InvoiceLineChangesBookOnlyTheDifference)
{
    // The price is 2.5 and the opening stock 10; the flag after them turns stock keeping on, and
    // the last argument is the cost type the issues are booked to.
    addArtikel(100, kObjekt12, "A1", 2.5, 10, true, kMaterial);
    addArtikel(101, kObjekt12, "A2", 1, 10, true, kMaterial);
    newHeader(dm().TabRechKopf, 12);
    Table* lines = dm().TabRechSatz;
    const int line = addArticleLine(lines, 100, 2);
    EXPECT_EQ(stock(100), 8.0);

    struct Step {
        const char* what;
        const char* field;
        QVariant value;
        double stock100;
        double stock101;
        double issued100; // A_EinMengeTotal
    };
    // The steps build on each other, so their order matters. Step one turns stock 8 into 8 + 2 - 5
    // = 5; the article change then gives article 100 its 5 back (10) and takes 5 from article 101
    // (5).
    const Step steps[] = {
        {"quantity 2 -> 5 takes back 2 and issues 5", "S_Menge", 5.0, 5, 10, 5},
        {"a price change books nothing", "S_EPreis", 99.0, 5, 10, 5},
        {"another article: the old goes back, the new leaves", "S_MatID", 101, 10, 5, 0},
        {"quantity 0 takes back all", "S_Menge", 0.0, 10, 10, 0},
        {"from quantity 0 only the new issue", "S_Menge", 3.0, 10, 7, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        changeLine(lines, line, s.field, s.value);
        EXPECT_EQ(stock(100), s.stock100);
        EXPECT_EQ(stock(101), s.stock101);
        EXPECT_EQ(artikel(100, "A_EinMengeTotal"), s.issued100);
        // The stock value has to follow each booking: 5 pieces left at 2.5 are 12.5.
        EXPECT_NEAR(artikel(100, "A_Lagerwert"), s.stock100 * 2.5, Cent);
    }
    // The line remembers its last booking, 3 pieces of article 101. The delete below relies on
    // these fields, not on the article the line started with.
    EXPECT_EQ(stored("Rechsatz.db", "S_ID", line, "S_OldMenge").toDouble(), 3.0);
    EXPECT_EQ(stored("Rechsatz.db", "S_ID", line, "S_OldMatID").toInt(), 101);
    // Deleting the line takes back what was booked last.
    deleteLine(lines, line);
    // 7 in stock plus the 3 taken back.
    EXPECT_EQ(stock(101), 10.0);
    // The stocked cost of the object's material follows the issues: all taken back.
    EXPECT_NEAR(costSum(kMaterial, kObjekt12, "K_Bestand"), 0.0, Cent);
    EXPECT_NEAR(costSum(kMaterial, kObjekt12, "K_Zugang"), 0.0, Cent);
}

TEST_F(StockBooking, AGeneralArticleMovesIntoTheObjectsListFirst)
{
    // Object 0 marks a general article, one that belongs to no object's list.
    addArtikel(200, 0, "G1", 2.5, 20, true, kMaterial);
    newHeader(dm().TabRechKopf, 12);
    Table* lines = dm().TabRechSatz;
    const int line = addArticleLine(lines, 200, 3);

    Table copies(MandantDataPath, QStringLiteral("Artikel.DB"));
    copies.open();
    // The copy shares the article number with its original and differs by object, so this pair of
    // fields finds it.
    ASSERT_TRUE(copies.locate(QStringLiteral("A_ArtNo;A_ObjID"), {QStringLiteral("G1"), kObjekt12}));
    const int copy = copies.fieldByName("A_ID")->asInteger();
    EXPECT_NE(copy, 200);
    EXPECT_EQ(copies.fieldByName("A_EkPreis")->asFloat(), 2.5) << "copied from the general article";
    EXPECT_EQ(stored("Rechsatz.db", "S_ID", line, "S_MatID").toInt(), copy);
    // The remembered article has to be the copy too, otherwise a later change would give the
    // quantity back to the general article.
    EXPECT_EQ(stored("Rechsatz.db", "S_ID", line, "S_OldMatID").toInt(), copy);
    EXPECT_EQ(stock(200), 17.0) << "the whole quantity moved";
    EXPECT_EQ(stock(copy), 0.0) << "moved in and issued";
    EXPECT_EQ(artikel(copy, "A_EinMengeTotal"), 3.0);
    // The move is booked as cost on both sides.
    EXPECT_NEAR(costSum(kMaterial, 0, "K_Zugang"), -7.5, Cent);
    // 3 pieces at 2.5 are 7.5, taken from object 0 and added to the object, so the move leaves the
    // total over both unchanged.
    EXPECT_NEAR(costSum(kMaterial, kObjekt12, "K_Zugang"), 7.5, Cent);
    EXPECT_EQ(dm().ArtikelListObjID, 0) << "the article window's list is restored";

    // A later raise finds the copy short and moves only what it lacks.
    changeLine(lines, line, "S_Menge", 5.0);
    // Taking back the old 3 leaves the copy with 3, and the line now needs 5. Only the missing 2
    // move, so the general stock goes from 17 to 15.
    EXPECT_EQ(stock(200), 15.0);
    EXPECT_EQ(stock(copy), 0.0);
}

TEST_F(StockBooking, ADeliveryNoteMovesOnlyWhatTheObjectsCopyLacks)
{
    addArtikel(200, 0, "G1", 2, 20);
    // The object already has its own G1 with one piece, so no new copy is needed.
    addArtikel(201, kObjekt12, "G1", 2, 1);
    newHeader(dm().TabLSKopf, 12);
    const int line = addArticleLine(dm().TabLSSatz, 200, 3);
    // The line needs 3 and the copy has 1, so 2 move: 20 - 2 = 18 here, and 1 + 2 - 3 = 0 on the
    // copy.
    EXPECT_EQ(stock(200), 18.0);
    EXPECT_EQ(stock(201), 0.0);
    EXPECT_EQ(stored("LSsatz.DB", "S_ID", line, "S_MatID").toInt(), 201);
}

TEST_F(StockBooking, DeletingAPartlyInvoicedDeliveryNoteLineReturnsTheRest)
{
    addArtikel(100, kObjekt12, "A1", 1, 20);
    newHeader(dm().TabLSKopf, 12);
    Table* lines = dm().TabLSSatz;
    const int line = addArticleLine(lines, 100, 10);
    EXPECT_EQ(stock(100), 10.0);
    // On a delivery-note line this field holds the part already invoiced, which the customer
    // keeps.
    changeLine(lines, line, "S_MengeGeliefert", 4.0);
    deleteLine(lines, line);
    // Of the 10 issued, 10 - 4 = 6 come back: 10 + 6 = 16.
    EXPECT_EQ(stock(100), 16.0);
}

TEST_F(StockBooking, WithoutStockKeepingTheIssueAndItsCostAreStillBooked)
{
    // The false switches stock keeping off for this article: stock and stock value stay as they
    // are, while the issue totals and cost sums still move.
    addArtikel(100, kObjekt12, "A1", 4, 10, false, kMaterial);
    newHeader(dm().TabRechKopf, 12);
    addArticleLine(dm().TabRechSatz, 100, 2);
    EXPECT_EQ(stock(100), 10.0);
    EXPECT_NEAR(artikel(100, "A_Lagerwert"), 40.0, Cent);
    EXPECT_EQ(artikel(100, "A_EinMengeTotal"), 2.0);
    EXPECT_NEAR(artikel(100, "A_EinWertTotal"), 8.0, Cent);
    // The issue of 2 at 4 lowers the object's stocked cost by 8, although the article's own stock
    // did not change.
    EXPECT_NEAR(costSum(kMaterial, kObjekt12, "K_Bestand"), -8.0, Cent);
    // The object's customer consumed it.
    Table turnover(MandantDataPath, QStringLiteral("KUmsatz.DB"));
    turnover.open();
    // The turnover row is kept per customer and month, here the current month of customer 30, to
    // whom object 12 belongs.
    ASSERT_TRUE(turnover.locate(QStringLiteral("U_Kunde;U_Jahr;U_Monat"),
        {30, QDate::currentDate().year(), QDate::currentDate().month()}));
    EXPECT_NEAR(turnover.fieldByName("U_Kosten")->asFloat(), 8.0, Cent);
}

TEST_F(StockBooking, CreditNoteLinesReturnToStock)
{
    addArtikel(100, kObjekt12, "A1", 1, 10);
    Table* lines = dm().TabGsSatz;
    newHeader(dm().TabGsKopf, 12);
    const int line = addArticleLine(lines, 100, 3);
    // A credit note books with the opposite sign of an invoice: 10 + 3 = 13.
    EXPECT_EQ(stock(100), 13.0);
    changeLine(lines, line, "S_Menge", 1.0);
    // The old 3 leave the stock again and 1 comes in: 13 - 3 + 1 = 11.
    EXPECT_EQ(stock(100), 11.0);
    deleteLine(lines, line);
    EXPECT_EQ(stock(100), 10.0);

    // A header delete takes each line out through its own rule.
    addArticleLine(lines, 100, 2);
    addArticleLine(lines, 100, 5);
    EXPECT_EQ(stock(100), 17.0);
    dm().TabGsKopf->deleteRecord();
    EXPECT_EQ(stock(100), 10.0);
    EXPECT_EQ(rowsWith("GSSatz.DB", "S_MatID", 100), 0);
}

// A line whose type changes names another record under the same id: an article line that becomes
// a service line gives its article back, and one that becomes an article line again takes it.
TEST_F(StockBooking, ALineThatChangesItsTypeBooksTheArticleBackOrOut)
{
    addArtikel(100, kObjekt12, "A1", 1, 10);
    const struct {
        const char* kind;
        Table* header;
        Table* lines;
        // From an opening stock of 10, an invoice line of 4 leaves 6 and a credit-note line of 4
        // leaves 14.
        double withArticle; // stock while the line is an article line of 4
    } kinds[] = {
        {"invoice", dm().TabRechKopf, dm().TabRechSatz, 6},
        {"credit note", dm().TabGsKopf, dm().TabGsSatz, 14},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        newHeader(k.header, 12);
        const int line = addArticleLine(k.lines, 100, 4);
        EXPECT_EQ(stock(100), k.withArticle);
        // S_MatID still says 100 after this change, so the booking has to go by the line type as
        // well as by the article.
        changeLine(k.lines, line, "S_PosTyp", PosTypTaetig);
        EXPECT_EQ(stock(100), 10.0);
        changeLine(k.lines, line, "S_PosTyp", PosTypArtikel);
        EXPECT_EQ(stock(100), k.withArticle);
        // The article is already back when the line is deleted as a service line; the delete must
        // not return it a second time.
        changeLine(k.lines, line, "S_PosTyp", PosTypTaetig);
        deleteLine(k.lines, line);
        EXPECT_EQ(stock(100), 10.0);
    }
}

TEST_F(StockBooking, SourceLinesFollowTheInvoiceLine)
{
    addRow("Auftsatz.DB", {{"S_ID", 50}, {"S_Ref", 900}, {"S_Menge", 10.0}, {"S_MengeGeliefert", 0.0}});
    addRow("LSsatz.DB", {{"S_ID", 60}, {"S_Ref", 901}, {"S_Menge", 10.0}, {"S_MengeGeliefert", 0.0}});
    addRow("Fremdlst.DB",
        {{"S_ID", 70}, {"S_ObjID", kObjekt12}, {"S_Netto", 120.0}, {"S_KostArt", kMaterial},
            {"S_Gebucht", 0}});
    addArtikel(100, kObjekt12, "A1", 1, 20);
    struct Case {
        const char* what;
        int typ;
        int quelle;
        int refId;
        const char* table;
        const char* field;
        // For the order and delivery-note lines this is the delivered quantity. For the bought-in
        // service it is a billed flag, which stays 1 whatever the quantity.
        double afterPost;
        double afterRaise; // quantity 3 -> 5
    };
    const Case cases[] = {
        {"order line", 1, 2, 50, "Auftsatz.DB", "S_MengeGeliefert", 3, 5},
        {"delivery-note line", 0, 4, 60, "LSsatz.DB", "S_MengeGeliefert", 3, 5},
        {"bought-in service", 2, 5, 70, "Fremdlst.DB", "S_Gebucht", 1, 1},
    };
    newHeader(dm().TabRechKopf, 12);
    Table* lines = dm().TabRechSatz;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int line = addLine(lines, [&](Table& t) {
            t.fieldByName("S_PosTyp")->setAsInteger(c.typ);
            t.fieldByName("S_Quelle")->setAsInteger(c.quelle);
            t.fieldByName("S_RefID")->setAsInteger(c.refId);
            // Each case names article 100, so the stock check after the loop would notice a
            // booking from any of the three.
            t.fieldByName("S_MatID")->setAsInteger(100);
            t.fieldByName("S_Menge")->setAsFloat(3);
        });
        EXPECT_EQ(stored(c.table, "S_ID", c.refId, c.field).toDouble(), c.afterPost);
        changeLine(lines, line, "S_Menge", 5.0);
        // Raising 3 to 5 must store 5, not 3 + 5 = 8: the source line, like the stock, gets only
        // the difference.
        EXPECT_EQ(stored(c.table, "S_ID", c.refId, c.field).toDouble(), c.afterRaise);
        deleteLine(lines, line);
        // The delete also clears the billed flag, so the service can be invoiced again.
        EXPECT_EQ(stored(c.table, "S_ID", c.refId, c.field).toDouble(), 0.0);
    }
    // A line taken from a delivery note leaves the stock to the delivery note.
    EXPECT_EQ(stock(100), 20.0);
    // The bought-in service was consumed on billing and stocked again on the delete.
    EXPECT_NEAR(costSum(kMaterial, kObjekt12, "K_Bestand"), 0.0, Cent);
}

// The picker offered the service unbilled; another workstation billed it before this invoice's
// line was posted. The line is refused and the service's cost is consumed once.
TEST_F(StockBooking, ABoughtInServiceBilledElsewhereMeanwhileIsNotBilledAgain)
{
    addRow("Fremdlst.DB",
        {{"S_ID", 70}, {"S_ObjID", kObjekt12}, {"S_Netto", 120.0}, {"S_KostArt", kMaterial},
            {"S_Gebucht", 0}});
    OpenFremdLeist(dm());
    dm().TabFremdLeist->first(); // this workstation has read it unbilled
    newHeader(dm().TabRechKopf, 12);
    Table* lines = dm().TabRechSatz;
    // Yields the message of the refusal, so the test can tell this refusal from another error.
    const auto billIt = [&] {
        return Refusal([&] {
            addLine(lines, [](Table& t) {
                t.fieldByName("S_PosTyp")->setAsInteger(2);
                t.fieldByName("S_Quelle")->setAsInteger(5);
                t.fieldByName("S_RefID")->setAsInteger(70);
                t.fieldByName("S_Menge")->setAsFloat(1);
            });
        });
    };
    {
        // A separate table object on the same file plays the other workstation. It changes the
        // stored row behind the back of TabFremdLeist, which has already read it.
        Table other(MandantDataPath, QStringLiteral("Fremdlst.DB"));
        other.open();
        other.first();
        other.edit();
        other.fieldByName(QStringLiteral("S_Gebucht"))->setAsInteger(1);
        other.post();
    }
    EXPECT_EQ(billIt(), QStringLiteral("Die Fremdleistung wurde bereits in eine Rechnung übernommen!"));
    // A refused post can leave the new line pending; cancelling it drops the line before the
    // stored rows are counted.
    if (lines->state() != dsBrowse)
        lines->cancel();
    EXPECT_EQ(rowsWith("Rechsatz.db", "S_RefID", 70), 0);
    EXPECT_EQ(stored("Fremdlst.DB", "S_ID", 70, "S_Gebucht").toInt(), 1);
    // The other workstation set only the flag here and booked no cost, so any amount in this sum
    // would come from the refused line.
    EXPECT_NEAR(costSum(kMaterial, kObjekt12, "K_Bestand"), 0.0, Cent);
    CloseFremdLeist(dm());
}

TEST_F(StockBooking, AHeaderDeleteReversesEveryLine)
{
    addArtikel(100, kObjekt12, "A1", 1, 20);
    addRow("Auftsatz.DB", {{"S_ID", 50}, {"S_Ref", 900}, {"S_Menge", 10.0}, {"S_MengeGeliefert", 0.0}});
    newHeader(dm().TabRechKopf, 12);
    Table* lines = dm().TabRechSatz;
    addArticleLine(lines, 100, 4);
    addLine(lines, [](Table& t) {
        t.fieldByName("S_PosTyp")->setAsInteger(1);
        t.fieldByName("S_Quelle")->setAsInteger(2);
        t.fieldByName("S_RefID")->setAsInteger(50);
        t.fieldByName("S_Menge")->setAsFloat(6);
    });
    // Only the first line touches the stock, 20 - 4 = 16; the second is no article line and moves
    // just the order line's delivered quantity.
    EXPECT_EQ(stock(100), 16.0);
    dm().TabRechKopf->deleteRecord();
    EXPECT_EQ(stock(100), 20.0);
    // The one header delete undoes two kinds of booking, the stock of the first line and the order
    // quantity of the second.
    EXPECT_EQ(stored("Auftsatz.DB", "S_ID", 50, "S_MengeGeliefert").toDouble(), 0.0);
    EXPECT_EQ(rowsWith("Rechsatz.db", "S_MatID", 100), 0);
}

TEST_F(StockBooking, AnOrderHeaderTakesOnlyItsOwnLines)
{
    const int mine = newHeader(dm().TabAuftKopf, 12);
    addLine(dm().TabAuftSatz, [](Table&) {});
    addLine(dm().TabAuftSatz, [](Table&) {});
    const int other = newHeader(dm().TabAuftKopf, 40);
    addLine(dm().TabAuftSatz, [](Table&) {});
    // A header without lines is deleted first: the delete must find nothing to take and leave the
    // lines of the other orders alone.
    const int empty = newHeader(dm().TabAuftKopf, 40);
    ASSERT_TRUE(dm().TabAuftKopf->locate("R_ID", empty));
    dm().TabAuftKopf->deleteRecord();
    ASSERT_TRUE(dm().TabAuftKopf->locate("R_ID", mine));
    dm().TabAuftKopf->deleteRecord();
    EXPECT_EQ(rowsWith("Auftsatz.DB", "S_Ref", mine), 0);
    // The one line under the order that was not deleted.
    EXPECT_EQ(rowsWith("Auftsatz.DB", "S_Ref", other), 1);
}

TEST_F(StockBooking, ALineThatCannotBeBookedBooksNothing)
{
    for (int id : {100, 101, 102})
        addArtikel(id, kObjekt12, QStringLiteral("A%1").arg(id), 1, 10);
    addRow("Auftsatz.DB", {{"S_ID", 50}, {"S_Ref", 900}, {"S_Menge", 10.0}, {"S_MengeGeliefert", 0.0}});
    newHeader(dm().TabRechKopf, 12);
    Table* lines = dm().TabRechSatz;
    // An article line taken from an order books in two places, stock and delivered quantity, so a
    // half-done booking would show in either.
    const int first = addLine(lines, [](Table& t) {
        t.fieldByName("S_PosTyp")->setAsInteger(0);
        t.fieldByName("S_Quelle")->setAsInteger(2);
        t.fieldByName("S_RefID")->setAsInteger(50);
        t.fieldByName("S_MatID")->setAsInteger(100);
        t.fieldByName("S_Menge")->setAsFloat(2);
    });
    addArticleLine(lines, 101, 1);
    // The state each refused operation has to return to: 10 - 2 = 8, 10 - 1 = 9, article 102
    // untouched, and 2 delivered on the order line.
    auto unchanged = [] {
        EXPECT_EQ(stock(100), 8.0);
        EXPECT_EQ(stock(101), 9.0);
        EXPECT_EQ(stock(102), 10.0);
        EXPECT_EQ(stored("Auftsatz.DB", "S_ID", 50, "S_MengeGeliefert").toDouble(), 2.0);
    };
    unchanged();

    // Another program edits the new article: the old one is taken back first, then the issue of
    // the new one is refused; the take-back must not stay.
    OtherSession other;
    // Locks are set on the table's row id, which is not the article's A_ID, so it is looked up
    // first.
    const auto artikelRow = [](int id) { return rowIdOf("Artikel.DB", "A_ID", id); };
    other.locks.lockRecord(MandantDataPath, QStringLiteral("Artikel"), artikelRow(102));
    // The line of article 101 was added last, so the line to change has to be made current again.
    ASSERT_TRUE(lines->locate("S_ID", first));
    lines->edit();
    lines->fieldByName("S_MatID")->setAsInteger(102);
    lines->fieldByName("S_Menge")->setAsFloat(3);
    try {
        lines->post();
        ADD_FAILURE() << "posted over a locked article";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.code(), DbErrorCode::RecordLocked);
    }
    unchanged();
    // The S_Old fields in the edit buffer must go back together with the tables. If they already
    // named article 102, the repeated post would take back something that was never booked.
    EXPECT_EQ(lines->fieldByName("S_OldMatID")->asInteger(), 100) << "the record still tells what is booked";
    // Once the article is free the same post books the change.
    other.locks.unlockRecord(MandantDataPath, QStringLiteral("Artikel"), artikelRow(102));
    // The refused post left the record in edit with its new values, so nothing is entered again.
    // Article 100 gets its 2 back (10) and article 102 gives 3 (7).
    lines->post();
    EXPECT_EQ(stock(100), 10.0);
    EXPECT_EQ(stock(102), 7.0);
    ASSERT_TRUE(lines->locate("S_ID", first));
    lines->edit();
    lines->fieldByName("S_MatID")->setAsInteger(100);
    lines->fieldByName("S_Menge")->setAsFloat(2);
    lines->post();
    // Changing the line back restores the starting state, which the header delete below is
    // measured against.
    unchanged();

    // A header delete that meets a lock on its second line keeps the header and every line.
    other.locks.lockRecord(MandantDataPath, QStringLiteral("Artikel"), artikelRow(101));
    const int before = lines->recordCount();
    EXPECT_NE(refusal([&] { dm().TabRechKopf->deleteRecord(); }), "");
    // Both tables are read again so that the count comes from the stored rows and not from what
    // the broken-off delete left in memory.
    dm().TabRechKopf->refresh();
    lines->refresh();
    EXPECT_EQ(lines->recordCount(), before);
    unchanged();
}

TEST_F(StockBooking, APostRefusedAfterTheBookingsLeavesNothingBooked)
{
    addArtikel(100, kObjekt12, "A1", 1, 10);
    newHeader(dm().TabRechKopf, 12);
    Table* lines = dm().TabRechSatz;
    bool refuse = true;
    // The handler is chained behind the line rules already attached to beforePost, so it throws
    // after they have booked. Captured by reference, refuse can be switched off later for the
    // second post.
    ChainHandler(lines->beforePost, [&refuse](Table&) {
        if (refuse)
            throw EDatabaseError(QStringLiteral("abgelehnt"));
    });
    lines->append();
    lines->fieldByName("S_PosTyp")->setAsInteger(0);
    lines->fieldByName("S_MatID")->setAsInteger(100);
    lines->fieldByName("S_Menge")->setAsFloat(4);
    EXPECT_EQ(refusal([&] { lines->post(); }), "abgelehnt");
    // The refused operation has ended when control is back in the event loop.
    QCoreApplication::processEvents();
    EXPECT_EQ(stock(100), 10.0);
    // A transaction left open here would also hold whatever is written next.
    EXPECT_FALSE(lines->database()->inTransaction());
    refuse = false;
    lines->post();
    // 10 - 4 = 6. Had the refused post left its issue behind, the stock would be 2.
    EXPECT_EQ(stock(100), 6.0) << "booked once by the accepted post";
}

TEST_F(StockBooking, BookingAllLinesOfAWrittenInvoiceBooksEachOnce)
{
    addArtikel(100, kObjekt12, "A1", 1, 20);
    const int ref = newHeader(dm().TabRechKopf, 12);
    // A run writes the lines without the line rules.
    for (int i = 1; i <= 3; ++i)
        addRow("Rechsatz.db",
            {{"S_ID", 500 + i}, {"S_Ref", ref}, {"S_PosNr", i * 1000000}, {"S_PosTyp", 0}, {"S_MatID", 100},
                {"S_Menge", double(i)}, {"S_OldPosTyp", 4}});
    // The rows were added past TabRechSatz, which has to be refreshed before it shows them to the
    // booking run.
    dm().TabRechSatz->refresh();
    BookAllRechSatzStock(dm());
    // 20 - 1 - 2 - 3 = 14.
    EXPECT_EQ(stock(100), 14.0);
    // The first run stored each line's booked quantity and article, so the second finds no
    // difference and the stock stays.
    BookAllRechSatzStock(dm());
    EXPECT_EQ(stock(100), 14.0);
    EXPECT_EQ(stored("Rechsatz.db", "S_ID", 503, "S_OldMenge").toDouble(), 3.0);
}
