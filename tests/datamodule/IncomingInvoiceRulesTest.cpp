/*
 * Checks the rules that run while an incoming invoice is being typed: setting one field fills in
 * or recalculates others on the same record. Tests open a new line or the header, set fields in
 * the order a user would, and compare the dependent fields, mostly cancelling afterwards so that
 * nothing is booked. The last two cover the scroll hook and a post whose id was taken in the
 * meantime. Because the rules react to each single assignment, the order of the set calls is part
 * of what is tested.
 */
#include "IncomingInvoiceFixture.h"
#include "core/data/MasterDataLookups.h"
#include "platform/db/values/Errors.h"

namespace
{

using IncomingInvoiceRulesTest = IncomingInvoiceFixture;

TEST_F(IncomingInvoiceRulesTest, NewLineDefaults)
{
    // append alone fires the defaults; no field is written. S_Ref is 1 because the fixture left
    // the header table on invoice 1.
    lines().append();
    const struct {
        const char* field;
        QVariant value;
    } expected[] = {
        {"S_Ref", 1},
        {"S_ObjID", 0},
        {"S_MatID", 0},
        {"S_EPreis", 0.0},
        {"S_Netto", 0.0},
        {"S_Menge", 1.0},
        {"S_Brutto", 0.0},
        {"S_MwstKz", DefaultMwstKz},
        {"S_Mwst", GetDefaultMwstSatz()},
        {"S_MwstBetrag", 0.0},
        {"S_KostID", 0},
        {"S_FremdID", 0},
        {"S_KostArt", 0},
        {"S_Origin", 9},
        {"S_OldObjID", 0},
        {"S_OldMatID", 0},
        {"S_OldMenge", 0.0},
        {"S_OldNetto", 0.0},
        {"S_OldMwstKz", DefaultMwstKz},
    };
    // Both sides are compared as double, so whole-number and amount fields share one table.
    for (const auto& e : expected)
        EXPECT_EQ(lines().fieldByName(QString::fromLatin1(e.field))->value().toDouble(), e.value.toDouble())
            << e.field;
    EXPECT_TRUE(lines().fieldByName(QStringLiteral("S_ArtNo"))->isNull());
    // The id is already given at append, before anything is stored, which is why another program
    // can take it first; see the last test.
    EXPECT_GT(lines().fieldByName(QStringLiteral("S_ID"))->asInteger(), 0);
    EXPECT_FALSE(dm().NewRecordFlag);
    lines().cancel();

    header().append();
    // The next id after the fixture's only header, 1.
    EXPECT_EQ(header().fieldByName(QStringLiteral("R_ID"))->asInteger(), 2);
    header().cancel();
}

TEST_F(IncomingInvoiceRulesTest, ArticleNumberFillsTheLineFromTheObjectsList)
{
    // Article 000002 exists twice, as id 2 at object 70 and id 4 in the main store; the object on
    // the line decides which one is used. The supplier's number L-4711 is found through the
    // header's supplier 501.
    const struct {
        const char* name;
        int objId;
        const char* artNo;
        int matId;
        const char* kurztext;
        const char* text;
        int mwstKz;
        const char* liefArtNr;
    } cases[] = {
        {"general list with supplier number", 0, "000001", 1, "Reiniger", "Reiniger 5 l", 2, "L-4711"},
        {"object list", 70, "000002", 2, "Tuch", "", 1, ""},
        {"object list only", 70, "000005", 5, "", "", DefaultMwstKz, ""},
        {"article without VAT key", 0, "000003", 3, "", "", DefaultMwstKz, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lines().append();
        // The object must be set before the number, because the number is looked up at once in
        // that object's list.
        lines().fieldByName(QStringLiteral("S_ObjID"))->setAsInteger(c.objId);
        lines().fieldByName(QStringLiteral("S_ArtNo"))->setAsString(QString::fromLatin1(c.artNo));
        EXPECT_EQ(lines().fieldByName(QStringLiteral("S_MatID"))->asInteger(), c.matId);
        // Among these cases only articles 1 and 2 have a cost type in the fixture; for 3 and 5 the
        // line keeps 0.
        EXPECT_EQ(lines().fieldByName(QStringLiteral("S_KostArt"))->asInteger(), c.matId <= 2 ? 10 : 0);
        EXPECT_EQ(
            lines().fieldByName(QStringLiteral("S_Kurztext"))->asString(), QString::fromLatin1(c.kurztext));
        EXPECT_EQ(lines().fieldByName(QStringLiteral("S_Text"))->asString(), QString::fromLatin1(c.text));
        EXPECT_EQ(lines().fieldByName(QStringLiteral("S_MwstKz"))->asInteger(), c.mwstKz);
        EXPECT_EQ(
            lines().fieldByName(QStringLiteral("S_LiefArtNr"))->asString(), QString::fromLatin1(c.liefArtNr));

        // Clearing the number empties what it filled in.
        lines().fieldByName(QStringLiteral("S_ArtNo"))->clear();
        for (const char* f : {"S_Kurztext", "S_Text", "S_LiefArtNr"})
            EXPECT_TRUE(lines().fieldByName(QString::fromLatin1(f))->isNull()) << f;
        EXPECT_EQ(lines().fieldByName(QStringLiteral("S_MatID"))->asInteger(), 0);
        // Drops the unposted line so that the next case starts from fresh defaults.
        lines().cancel();
    }
    EXPECT_EQ(boxes->count(), 0);
}

TEST_F(IncomingInvoiceRulesTest, UnknownArticleNumberIsReportedAndAborted)
{
    lines().append();
    // Only object 70 keeps article 000005.
    EXPECT_THROW(
        lines().fieldByName(QStringLiteral("S_ArtNo"))->setAsString(QStringLiteral("000005")), EAbort);
    EXPECT_EQ(boxes->texts(), QStringList({QStringLiteral("Artikelnummer nicht gefunden!")}));
    EXPECT_EQ(lines().fieldByName(QStringLiteral("S_MatID"))->asInteger(), 0);
    lines().cancel();
}

TEST_F(IncomingInvoiceRulesTest, ShortTextFillsAnEmptyText)
{
    lines().append();
    lines().fieldByName(QStringLiteral("S_Kurztext"))->setAsString(QStringLiteral("Fahrtkosten"));
    EXPECT_EQ(lines().fieldByName(QStringLiteral("S_Text"))->asString(), QStringLiteral("Fahrtkosten"));
    // The text is no longer empty now, so a second short text must leave it alone; otherwise a
    // longer text typed by the user would be overwritten.
    lines().fieldByName(QStringLiteral("S_Kurztext"))->setAsString(QStringLiteral("Anfahrt"));
    EXPECT_EQ(lines().fieldByName(QStringLiteral("S_Text"))->asString(), QStringLiteral("Fahrtkosten"));
    lines().cancel();
}

TEST_F(IncomingInvoiceRulesTest, NetAmountGivesUnitPriceAndVat)
{
    // 100 over 3 gives a price of 33.33..., and the net amount must stay exactly 100 instead of
    // being recalculated from a rounded price. With quantity 0 the price takes the 80 and the net
    // amount becomes 0 * 80 = 0.
    const struct {
        double menge, netto;
        double ePreis, nettoAfter;
    } cases[] = {
        {3, 100.0, 100.0 / 3, 100.0}, {4, 10.0, 2.5, 10.0},
        {0, 80.0, 80.0, 0.0}, // no quantity: the net amount becomes the price
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.menge);
        lines().append();
        lines().fieldByName(QStringLiteral("S_MwstKz"))->setAsInteger(1);
        // Quantity first: the assignment to S_Netto divides by the quantity already on the line.
        lines().fieldByName(QStringLiteral("S_Menge"))->setAsFloat(c.menge);
        lines().fieldByName(QStringLiteral("S_Netto"))->setAsCurrency(c.netto);
        EXPECT_NEAR(lines().fieldByName(QStringLiteral("S_EPreis"))->asFloat(), c.ePreis, 1e-9);
        const double netto = lines().fieldByName(QStringLiteral("S_Netto"))->asFloat();
        EXPECT_NEAR(netto, c.nettoAfter, 1e-9);
        const double satz = lines().fieldByName(QStringLiteral("S_Mwst"))->asFloat();
        // The expected VAT uses the line's own rate and the net amount left after the rule ran, so
        // the test does not depend on which rate is in force; with quantity 0 it is the VAT on 0.
        EXPECT_NEAR(lines().fieldByName(QStringLiteral("S_MwstBetrag"))->asFloat(),
            CalcMwstBetrag(satz, netto), 1e-9);
        lines().cancel();
    }
}

TEST_F(IncomingInvoiceRulesTest, HeaderAmountsAndDueDateFollowTheTypedValues)
{
    header().edit();
    // Net is gross less both VAT amounts: 19.00 + 0.70 = 19.70, and 200.00 - 19.70 = 180.30. A new
    // gross of 119.00 gives 99.30 with the same VAT.
    header().fieldByName(QStringLiteral("R_Brutto"))->setAsCurrency(200.0);
    header().fieldByName(QStringLiteral("R_Mwst1"))->setAsCurrency(19.0);
    header().fieldByName(QStringLiteral("R_Mwst2"))->setAsCurrency(0.70);
    EXPECT_NEAR(header().fieldByName(QStringLiteral("R_Mwst"))->asFloat(), 19.70, 1e-9);
    EXPECT_NEAR(header().fieldByName(QStringLiteral("R_Netto"))->asFloat(), 180.30, 1e-9);
    header().fieldByName(QStringLiteral("R_Brutto"))->setAsCurrency(119.0);
    EXPECT_NEAR(header().fieldByName(QStringLiteral("R_Netto"))->asFloat(), 99.30, 1e-9);

    // Thirty days from 10.03. run past the 31 days of March to 09.04. Moving R_DatumDruck to
    // 01.12. moves the due date to 31.12., and without that date there is no due date.
    header().fieldByName(QStringLiteral("R_ZahlBedNettoTage"))->setAsInteger(30);
    EXPECT_EQ(header().fieldByName(QStringLiteral("R_FaelligDatum"))->asDate(), d(9, 4, 2006));
    header().fieldByName(QStringLiteral("R_DatumDruck"))->setAsDate(d(1, 12, 2006));
    EXPECT_EQ(header().fieldByName(QStringLiteral("R_FaelligDatum"))->asDate(), d(31, 12, 2006));
    header().fieldByName(QStringLiteral("R_DatumDruck"))->clear();
    EXPECT_TRUE(header().fieldByName(QStringLiteral("R_FaelligDatum"))->isNull());
    header().post();
}

TEST_F(IncomingInvoiceRulesTest, ScrollShowsTheListsRecordCount)
{
    int shown = 0;
    // The lambda refers to a local variable, so the hook must not outlive the test; the fixture's
    // TearDown resets the hooks.
    IncomingInvoiceUi().ShowRechEinRecordCount = [&shown] { ++shown; };
    addRow(QStringLiteral("ERkopf.DB"), {{"R_ID", 2}, {"R_Nr", "ER-2"}});
    showRow(&header(), QStringLiteral("R_ID"), 2);
    // At least once, as finding the row may scroll more than one time.
    EXPECT_GE(shown, 1);
}

TEST_F(IncomingInvoiceRulesTest, NewLineWhoseIdWasTakenMeanwhileIsPostedOnceUnderAFreshId)
{
    lines().append();
    const int id = lines().fieldByName(QStringLiteral("S_ID"))->asInteger();
    // The quantity is left at its default 1. Object, cost type and amount are what the line needs
    // to book a service and a cost row.
    lines().fieldByName(QStringLiteral("S_ObjID"))->setAsInteger(70);
    lines().fieldByName(QStringLiteral("S_KostArt"))->setAsInteger(10);
    lines().fieldByName(QStringLiteral("S_Netto"))->setAsCurrency(50.0);
    // Stores a row under the id that the open line already holds, so its first attempt to post
    // meets a duplicate key. S_Ref 99 keeps this row out of the count for invoice 1.
    addRow(QStringLiteral("ERsatz.db"), {{"S_ID", id}, {"S_Ref", 99}}); // another program was quicker
    lines().post();
    const int newId = lines().fieldByName(QStringLiteral("S_ID"))->asInteger();
    EXPECT_NE(newId, id);
    EXPECT_EQ(rowsWith(QStringLiteral("ERsatz.db"), QStringLiteral("S_Ref"), 1), 1);
    EXPECT_EQ(boxes->count(), 0);
    // The failed attempt's bookings were rolled back and booked again once.
    EXPECT_EQ(rowCount(QStringLiteral("Kosten.db")), 1);
    EXPECT_EQ(rowCount(QStringLiteral("FremdLst.db")), 1);
    // The line must point to the cost row that survived, not to one from the failed attempt.
    EXPECT_EQ(line(newId, "S_KostID"),
        valueOf(QStringLiteral("Kosten.db"), QStringLiteral("K_ObjID"), {70}, QStringLiteral("K_ID")));
    // 50 and not 100: the amount counts once although posting was tried twice.
    EXPECT_NEAR(allTime(10, 70), 50.0, 1e-9);
}

} // namespace
