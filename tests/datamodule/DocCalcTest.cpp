// Line and document totals: rates by VAT key and document date, subtotal lines, the split by
// VAT key, quotation calculation figures.
#include "DocFixture.h"
#include "core/documents/DMFaktura.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// Half a cent: two amounts closer than this agree once rounded to cents.
constexpr double Cent = 0.005;

} // namespace

// Holds one header table and its line table, which the calculation calls receive together. The
// helpers write rows through these two cursors, while line() reads through a separate one.
class DocCalc : public DocFixture
{
protected:
    // The base class goes first, because openDoc opens its tables through the TuloDB alias.
    void SetUp() override
    {
        DocFixture::SetUp();
        openDoc(QStringLiteral("Rechkopf"), QStringLiteral("RechSatz"));
    }
    // Both tables are closed before the base class takes down what they stand on.
    void TearDown() override
    {
        lines.reset();
        header.reset();
        DocFixture::TearDown();
    }

    // Can be called again within a test to move to another kind of document; the old pair is
    // closed first. The index is set before the line table opens.
    void openDoc(const QString& kopf, const QString& satz)
    {
        lines.reset();
        header.reset();
        header = std::make_unique<Table>(QStringLiteral("TuloDB"), kopf);
        header->open();
        lines = std::make_unique<Table>(QStringLiteral("TuloDB"), satz);
        lines->setIndexName(QStringLiteral("S_IRef"));
        lines->open();
    }

    // A header row with id 1 and the given dates (an invalid date stays null); current row.
    void newHeader(const QDate& druck, const QDate& erstell = QDate())
    {
        header->append();
        header->fieldByName("R_ID")->setAsInteger(1);
        if (druck.isValid())
            header->fieldByName("R_DatumDruck")->setAsDate(druck);
        if (erstell.isValid())
            header->fieldByName("R_DatumErstell")->setAsDate(erstell);
        header->post();
    }

    // A line of document 1, calculated and posted. key < 0 leaves S_MwstKz null.
    void addLine(int posNr, double menge, double preis, int key = 1, int posArt = 0)
    {
        lines->append();
        // Counts on through the whole test, even when the tables are emptied in between, so a line
        // id never comes back.
        lines->fieldByName("S_ID")->setAsInteger(++lastId);
        lines->fieldByName("S_Ref")->setAsInteger(1);
        lines->fieldByName("S_PosNr")->setAsInteger(posNr * 1000000);
        lines->fieldByName("S_PosArt")->setAsInteger(posArt);
        lines->fieldByName("S_Menge")->setAsFloat(menge);
        lines->fieldByName("S_EPreis")->setAsFloat(preis);
        if (key >= 0)
            lines->fieldByName("S_MwstKz")->setAsInteger(key);
        // Runs while the row is still being appended, so the amounts go into the pending row and
        // one post stores everything.
        CalcDocLine(*lines, *header);
        lines->post();
    }

    // Reads through a cursor of its own: it sees posted values only and leaves the position of the
    // line table alone.
    double line(int posNr, const char* field)
    {
        Table t(QStringLiteral("TuloDB"), lines->tableName());
        t.open();
        EXPECT_TRUE(t.locate("S_PosNr", posNr * 1000000));
        return t.fieldByName(field)->asFloat();
    }

    double head(const char* field) { return header->fieldByName(field)->asFloat(); }

    // The calculation leaves its results in a header still being edited; the post here stores
    // them.
    void totals(bool rewrite = false)
    {
        CalcDocTotals(*lines, *header, rewrite);
        header->post();
    }

    std::unique_ptr<Table> header;
    std::unique_ptr<Table> lines;
    int lastId = 0;
};

TEST_F(DocCalc, LineRateByKeyAndDocumentDate)
{
    struct Case {
        QDate druck;
        QDate erstell;
        int key; // -1: null
        double rate;
    };
    // The rate of key 1 changes from 16 to 19 between the last day of 2006 and the first of 2007.
    // The final case depends on the day the test runs.
    const Case cases[] = {
        {QDate(2006, 12, 31), {}, 1, 16.0}, {QDate(2007, 1, 1), {}, 1, 19.0},
        {QDate(2007, 1, 1), {}, -1, 19.0}, // null key counts as key 1
        {QDate(2007, 1, 1), {}, 2, 7.0}, {QDate(2007, 1, 1), {}, 0, 0.0},
        {QDate(2007, 1, 1), {}, 7, 19.0}, // no rate row: the default rate
        {QDate(1999, 12, 31), QDate(2006, 6, 1), 1, 16.0}, // before 2000: the creation date
        {QDate(1999, 12, 31), QDate(2008, 6, 1), 1, 19.0}, {{}, {}, 1, 19.0}, // no document date: today
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.druck.toString().toStdString() << " key " << c.key);
        // Every case creates header id 1 again, so the rows of the case before have to go first.
        header->emptyTable();
        lines->emptyTable();
        header->refresh();
        lines->refresh();
        newHeader(c.druck, c.erstell);
        // The net amount is 2 x 50 = 100, so the VAT amount equals the rate in figures: 19 % gives
        // 19.00.
        addLine(1, 2, 50, c.key);
        EXPECT_DOUBLE_EQ(line(1, "S_Mwst"), c.rate);
        EXPECT_NEAR(line(1, "S_Netto"), 100.0, Cent);
        EXPECT_NEAR(line(1, "S_MwstBetrag"), c.rate, Cent);
        EXPECT_NEAR(line(1, "S_Brutto"), 100.0 + c.rate, Cent);
    }
}

TEST_F(DocCalc, LineAmountsAreRoundedAwayFromZero)
{
    newHeader(QDate(2024, 5, 1));
    // 3 x 0.125 = 0.375 is an exact half cent in binary, so it really tests the rounding rule: net
    // 0.38, VAT 0.0722 rounded to 0.07, gross 0.45. The negative line below must mirror this with
    // -0.38.
    addLine(1, 3, 0.125);
    EXPECT_NEAR(line(1, "S_Netto"), 0.38, 1e-9);
    EXPECT_NEAR(line(1, "S_MwstBetrag"), 0.07, 1e-9);
    EXPECT_NEAR(line(1, "S_Brutto"), 0.45, 1e-9);
    addLine(2, -3, 0.125);
    EXPECT_NEAR(line(2, "S_Netto"), -0.38, 1e-9);
}

TEST_F(DocCalc, HeaderVatIsComputedOnTheSummedNet)
{
    newHeader(QDate(2024, 5, 1));
    addLine(1, 1, 0.05);
    addLine(2, 1, 0.05);
    totals();
    // Each line has 19 % of 0.05 = 0.0095, stored as 0.01. The header takes 19 % of the net sum
    // 0.10 = 0.019, stored as 0.02.
    EXPECT_NEAR(line(1, "S_MwstBetrag"), 0.01, 1e-9);
    EXPECT_NEAR(line(2, "S_MwstBetrag"), 0.01, 1e-9);
    EXPECT_NEAR(head("R_Netto1"), 0.10, 1e-9);
    EXPECT_NEAR(head("R_Mwst1"), 0.02, 1e-9);
    EXPECT_NEAR(head("R_Brutto"), 0.12, 1e-9);
}

TEST_F(DocCalc, TotalsSplitByVatKey)
{
    newHeader(QDate(2024, 5, 1));
    addLine(1, 1, 100, 0);
    addLine(2, 1, 200, 1);
    addLine(3, 1, 300, 2);
    addLine(4, 1, 10, 7); // an unknown key is summed under key 0
    addLine(5, 1, 1000, 1, 1); // alternative: own amounts, not in the totals
    addLine(6, 1, 1000, 1, 2); // optional
    totals();
    struct Expect {
        const char* field;
        double value;
    };
    // Key 0 holds 100 + 10 and no VAT, key 1 has 19 % of 200 = 38, key 2 has 7 % of 300 = 21.
    // Together that is 610 net, 59 VAT and 669 gross; the two lines of 1000 are left out.
    const Expect expected[] = {
        {"R_Netto0", 110},
        {"R_Netto1", 200},
        {"R_Netto2", 300},
        {"R_Mwst0", 0},
        {"R_Mwst1", 38},
        {"R_Mwst2", 21},
        {"R_Netto", 610},
        {"R_Mwst", 59},
        {"R_Brutto", 669},
    };
    for (const Expect& e : expected)
        EXPECT_NEAR(head(e.field), e.value, 1e-9) << e.field;
    EXPECT_NEAR(line(5, "S_Netto"), 1000, 1e-9) << "alternative lines show their amounts";
}

TEST_F(DocCalc, SubtotalLinesCarryTheRunningSum)
{
    newHeader(QDate(2024, 5, 1));
    addLine(1, 1, 10);
    addLine(2, 1, 20);
    addLine(3, 0, 0, 0, PosArtZwischensumme);
    addLine(4, 1, 5);
    addLine(5, 0, 0, 0, PosArtZwischensumme);
    totals();
    // The first subtotal sums 10 + 20, with 19 % VAT of 5.70. The second starts again after the
    // first and holds only 5. The header still adds up to 35, so subtotal lines are not counted on
    // top of the lines they sum.
    EXPECT_NEAR(line(3, "S_Netto"), 30, 1e-9);
    EXPECT_NEAR(line(3, "S_MwstBetrag"), 5.70, 1e-9);
    EXPECT_NEAR(line(3, "S_Brutto"), 35.70, 1e-9);
    EXPECT_NEAR(line(5, "S_Netto"), 5, 1e-9);
    EXPECT_NEAR(line(5, "S_Brutto"), 5.95, 1e-9);
    EXPECT_NEAR(head("R_Netto"), 35, 1e-9);
}

TEST_F(DocCalc, NewDocumentDateRewritesTheLineRates)
{
    newHeader(QDate(2006, 12, 1));
    addLine(1, 1, 100);
    // An alternative line of the same price: if it were counted, the header VAT below would be 32
    // instead of 16.
    addLine(2, 1, 100, 1, PosArtAlternativ);
    totals();
    EXPECT_NEAR(head("R_Mwst1"), 16, 1e-9);

    header->edit();
    header->fieldByName("R_DatumDruck")->setAsDate(QDate(2007, 1, 2));
    header->post();
    totals(); // without rewrite the lines keep their rate
    EXPECT_DOUBLE_EQ(line(1, "S_Mwst"), 16.0);
    EXPECT_NEAR(head("R_Mwst1"), 19, 1e-9) << "header VAT uses the rate of the document date";

    // With rewrite the priced line takes the rate of the new date and its VAT and gross are worked
    // out again: 100 + 19 = 119.
    totals(true);
    EXPECT_DOUBLE_EQ(line(1, "S_Mwst"), 19.0);
    EXPECT_NEAR(line(1, "S_MwstBetrag"), 19, 1e-9);
    EXPECT_NEAR(line(1, "S_Brutto"), 119, 1e-9);
    EXPECT_DOUBLE_EQ(line(2, "S_Mwst"), 16.0) << "alternative lines keep their rate";
    EXPECT_NEAR(head("R_Brutto"), 119, 1e-9);
}

TEST_F(DocCalc, PendingLineIsPostedAndCursorStays)
{
    newHeader(QDate(2024, 5, 1));
    addLine(1, 1, 10);
    addLine(2, 1, 20);
    lines->first();
    // The line is left in edit on purpose: the totals must post it themselves to count the new
    // quantity, 2 x 10 + 20 = 40, and then return to this row.
    lines->edit();
    lines->fieldByName("S_Menge")->setAsFloat(2);
    CalcDocLine(*lines, *header);
    totals();
    EXPECT_EQ(lines->state(), dsBrowse);
    EXPECT_EQ(lines->fieldByName("S_ID")->asInteger(), 1);
    EXPECT_NEAR(head("R_Netto"), 40, 1e-9);
}

TEST_F(DocCalc, QuotationCalculationFigures)
{
    openDoc(QStringLiteral("Angkopf"), QStringLiteral("AngSatz"));
    // The calculated fields the data module's quotation header carries.
    for (const char* name : {"KostenIntervall", "KostenEinsatz", "GewinnIntervall", "GewinnEinsatz"})
        header->addCalculatedField(QLatin1String(name), ftCurrency);
    newHeader(QDate(2024, 5, 1));
    header->edit();
    header->fieldByName("R_CalcRaten")->setAsInteger(12);
    header->fieldByName("R_CalcAufschlag")->setAsFloat(10);
    header->post();
    lines->append();
    lines->fieldByName("S_ID")->setAsInteger(1);
    lines->fieldByName("S_Ref")->setAsInteger(1);
    lines->fieldByName("S_PosNr")->setAsInteger(1000000);
    lines->fieldByName("S_Menge")->setAsFloat(2);
    lines->fieldByName("S_EPreis")->setAsFloat(50);
    lines->fieldByName("S_Einsaetze")->setAsInteger(4);
    lines->fieldByName("S_BasisPreis")->setAsFloat(5);
    lines->fieldByName("S_BasisMinuten")->setAsFloat(15);
    // Per interval the price is 2 x 50 = 100, over 12 rates 1200. Cost and time start from the
    // whole: 2 x 5 x 4 visits = 40 and 2 x 15 x 4 = 120 minutes, divided by 12 rates to 3.33 and
    // 10. The R_CalcAufschlag of 10 does not change these figures.
    CalcDocLine(*lines, *header);
    lines->post();
    EXPECT_NEAR(line(1, "S_IntervallPreis"), 100, 1e-9);
    EXPECT_NEAR(line(1, "S_GesamtPreis"), 1200, 1e-9);
    EXPECT_NEAR(line(1, "S_IntervallKosten"), 10.0 / 3.0, 1e-9);
    EXPECT_NEAR(line(1, "S_GesamtKosten"), 40, 1e-9);
    EXPECT_NEAR(line(1, "S_IntervallZeit"), 10, 1e-9);
    EXPECT_NEAR(line(1, "S_GesamtZeit"), 120, 1e-9);

    header->edit();
    // Called directly and not through totals(), so the figures are read while the header is still
    // in edit. The profits are 100 - 3.33 = 96.67 per interval and 1200 - 40 = 1160 overall.
    CalcDocTotals(*lines, *header, false);
    EXPECT_NEAR(head("R_CalcBetragInt"), 100, 1e-9);
    EXPECT_NEAR(head("R_CalcBetragEinsatz"), 1200, 1e-9);
    EXPECT_NEAR(head("R_CalczeitInt"), 10, 1e-9);
    EXPECT_NEAR(head("R_CalczeitEinsatz"), 120, 1e-9);
    EXPECT_NEAR(head("KostenIntervall"), 3.33, 1e-9);
    EXPECT_NEAR(head("GewinnIntervall"), 96.67, 1e-9);
    EXPECT_NEAR(head("GewinnEinsatz"), 1160, 1e-9);
    header->post();
}

TEST_F(DocCalc, LineBecomesASubtotal)
{
    newHeader(QDate(2024, 5, 1));
    addLine(1, 3, 10);
    lines->first();
    // Starts the edit itself and clears quantity, price and VAT, but leaves the net amount of 30
    // until the totals run.
    ClearUnpricedLine(*lines, PosArtZwischensumme);
    EXPECT_EQ(lines->fieldByName("S_Kurztext")->asString(), QStringLiteral("Zwischensumme"));
    EXPECT_EQ(lines->fieldByName("S_Menge")->asFloat(), 0.0);
    EXPECT_EQ(lines->fieldByName("S_EPreis")->asFloat(), 0.0);
    EXPECT_EQ(lines->fieldByName("S_Mwst")->asFloat(), 0.0);
    EXPECT_EQ(lines->fieldByName("S_MwstKz")->asInteger(), 0);
    EXPECT_NEAR(lines->fieldByName("S_Netto")->asFloat(), 30, 1e-9) << "amounts wait for the totals";
    lines->fieldByName("S_Kurztext")->setAsString(QStringLiteral("Summe Etage 1"));
    lines->post();
    // A text already entered must survive the change to another unpriced kind.
    ClearUnpricedLine(*lines, PosArtText);
    EXPECT_EQ(lines->fieldByName("S_Kurztext")->asString(), QStringLiteral("Summe Etage 1"));
    // Back to browse first, so that the state check below shows whether the next call started an
    // edit.
    lines->cancel();
    ClearUnpricedLine(*lines, PosArtAlternativ);
    EXPECT_EQ(lines->state(), dsBrowse) << "priced kinds are left alone";
}

TEST_F(DocCalc, DataModuleFlagsStopTheCalculation)
{
    // Created without DataModuleCreate, as only its flags matter here. The global pointer has to
    // be cleared before this local object goes away.
    TDataModule1 module;
    DataModule1 = &module;
    newHeader(QDate(2024, 5, 1));
    addLine(1, 1, 10);

    module.NewRecordFlag = true;
    lines->first();
    lines->edit();
    lines->fieldByName("S_Menge")->setAsFloat(5);
    // With the flag set the call changes nothing: the net stays at 10 although 5 x 10 would give
    // 50.
    CalcDocLine(*lines, *header);
    EXPECT_NEAR(lines->fieldByName("S_Netto")->asFloat(), 10, 1e-9);
    lines->post();
    module.NewRecordFlag = false;

    module.LineCalcLock = true;
    // The lock makes the call return before the header is put into edit, which is why its state is
    // checked and not an amount.
    CalcDocTotals(*lines, *header, false);
    EXPECT_EQ(header->state(), dsBrowse);
    module.LineCalcLock = false;
    DataModule1 = nullptr;
}

TEST_F(DocCalc, IncomingInvoiceLinesAreAlwaysPriced)
{
    openDoc(QStringLiteral("ERKopf"), QStringLiteral("ERSatz"));
    newHeader(QDate(2024, 5, 1));
    lines->append();
    lines->fieldByName("S_ID")->setAsInteger(1);
    lines->fieldByName("S_Ref")->setAsInteger(1);
    // A text line would go unpriced in other documents. Here it is calculated: 2 x 10 = 20 plus 19
    // % = 23.80, with the VAT key left null and so counted as key 1.
    lines->fieldByName("S_PosArt")->setAsInteger(PosArtText);
    lines->fieldByName("S_Menge")->setAsFloat(2);
    lines->fieldByName("S_EPreis")->setAsFloat(10);
    CalcDocLine(*lines, *header);
    EXPECT_NEAR(lines->fieldByName("S_Brutto")->asFloat(), 23.80, 1e-9);
    lines->post();
}
