#include "UmStatFixture.h"
#include "core/base/Money.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/Session.h"

#include <cmath>

// The result table of the statistics: which documents of which sources a range takes, their
// grouping per object, customer or supplier, and the sums against the rows entered by hand.

namespace
{

struct UmStatCase {
    const char* name;
    UmStatGrouping grouping;
    QSet<int> kinds;
    int key; // 0: every row
    QStringList numbers; // in the grouping's order
    double sum;
};

} // namespace

class UmStatListTest : public UmStatFixture
{
};

TEST_F(UmStatListTest, RangeTakesTheDocumentsOfItsDaysPerGrouping)
{
    const QSet<int> arGs{0, 2};
    const UmStatCase cases[] = {
        // Object 100: the journal's invoices of 5 and 31 March and its credit note; not the one of
        // 29 February nor the one without print date.
        {"Objekt 100", UmStatGrouping::Objekte, arGs, 100, {"R-100", "R-103", "G-200"}, 119 + 50 - 23.80},
        // Object 101: the current invoice and credit note; the journal's April invoice is outside.
        {"Objekt 101", UmStatGrouping::Objekte, arGs, 101, {"R-110", "G-210"}, 238 - 11.90},
        {"Kunde 10", UmStatGrouping::Kunden, arGs, 10, {"R-100", "R-103", "G-200"}, 145.20},
        {"Kunde 11", UmStatGrouping::Kunden, arGs, 11, {"R-110", "G-210"}, 226.10},
        // Credit notes left out: none from the journal, none from GSkopf.
        {"nur Rechnungen", UmStatGrouping::Kunden, {0}, 11, {"R-110"}, 238},
        // Suppliers: incoming invoices only, from the journal and ERkopf, whatever kinds says.
        {"Lieferant 50", UmStatGrouping::Lieferanten, arGs, 50, {"E-310", "E-300"}, -(100 + 59.50)},
        {"Lieferant 51", UmStatGrouping::Lieferanten, {}, 51, {"E-311"}, -20},
        {"gesamt", UmStatGrouping::Gesamt, {0, 2, 3}, 0,
            {"R-100", "R-103", "G-200", "R-110", "G-210", "G-201", "E-310", "E-300", "E-311"},
            145.20 + 226.10 - 159.50 - 20 - 1.19},
        {"keine Satzart", UmStatGrouping::Gesamt, {}, 0, {}, 0},
    };
    for (const UmStatCase& c : cases) {
        SCOPED_TRACE(c.name);
        UmStatResultTable result;
        UmStatTotals totals;
        FillUmStatTable(result.name(), c.grouping, march1(), march31(), c.kinds, &totals);
        EXPECT_EQ(numbersOf(result.name(), c.grouping, c.key), c.numbers);
        // The sums collected while filling and those read from the table agree.
        EXPECT_NEAR(totals.sum(c.key), c.sum, 0.001);
        EXPECT_NEAR(UmStatSum(result.name(), c.grouping, c.key), c.sum, 0.001);
    }
}

TEST_F(UmStatListTest, RowsWithoutPrintDateBelongToNoRange)
{
    UmStatResultTable result;
    // The widest range there is still leaves out the undated and E-312.
    const int rows = FillUmStatTable(
        result.name(), UmStatGrouping::Gesamt, QDate(1900, 1, 1), QDate(2099, 12, 31), {0, 2, 3});
    const QStringList numbers = numbersOf(result.name(), UmStatGrouping::Gesamt, 0);
    EXPECT_EQ(rows, numbers.size());
    for (const char* undated : {"R-102", "R-111", "E-312"})
        EXPECT_FALSE(numbers.contains(QString::fromLatin1(undated))) << undated;
    EXPECT_TRUE(numbers.contains("R-101"));
    EXPECT_TRUE(numbers.contains("R-104"));

    // A single day takes exactly that day, leap day included.
    FillUmStatTable(result.name(), UmStatGrouping::Objekte, QDate(2024, 2, 29), QDate(2024, 2, 29), {0, 2});
    EXPECT_EQ(numbersOf(result.name(), UmStatGrouping::Objekte, 0), QStringList{"R-104"});
}

TEST_F(UmStatListTest, CopiedRowsKeepTheirValuesAndTakeTheKindOfTheirSource)
{
    UmStatResultTable result;
    FillUmStatTable(result.name(), UmStatGrouping::Gesamt, march1(), march31(), {0, 2, 3});
    Table t("TuloDB", result.name());
    t.open();
    ASSERT_TRUE(t.locate("R_Nr", "G-210"));
    EXPECT_EQ(t.fieldByName("R_Satzart")->asInteger(), 2); // from GSkopf, which has no kind field
    EXPECT_EQ(t.fieldByName("R_DatumDruck")->asDate(), QDate(2024, 3, 16));
    EXPECT_EQ(t.fieldByName("R_OMatch")->asString(), "Objekt 101");
    EXPECT_NEAR(t.fieldByName("R_Netto")->asCurrency(), 10, 0.001);
    ASSERT_TRUE(t.locate("R_Nr", "E-311"));
    EXPECT_EQ(t.fieldByName("R_Satzart")->asInteger(), 3);
    // Ids number the rows from 0 on, each once.
    QSet<int> ids;
    for (t.first(); !t.eof(); t.next())
        ids.insert(t.fieldByName("R_ID")->asInteger());
    EXPECT_EQ(ids.size(), t.recordCount());
    EXPECT_TRUE(ids.contains(0));
}

TEST_F(UmStatListTest, EmptyRangeAndRefillLeaveNoRowsBehind)
{
    UmStatResultTable result;
    EXPECT_GT(FillUmStatTable(result.name(), UmStatGrouping::Objekte, march1(), march31(), {0, 2}), 0);
    // From after to: nothing, and the earlier rows are gone.
    EXPECT_EQ(FillUmStatTable(result.name(), UmStatGrouping::Objekte, march31(), march1(), {0, 2}), 0);
    EXPECT_TRUE(numbersOf(result.name(), UmStatGrouping::Objekte, 0).isEmpty());
    EXPECT_EQ(UmStatSum(result.name(), UmStatGrouping::Objekte, 0), 0);
}

TEST_F(UmStatListTest, ResultTableIsDroppedWithItsOwner)
{
    QString name;
    {
        UmStatResultTable result;
        name = result.name();
        EXPECT_TRUE(Session::instance().database("TuloDB")->tableExists(name));
        UmStatResultTable second;
        EXPECT_NE(second.name(), name);
    }
    EXPECT_FALSE(Session::instance().database("TuloDB")->tableExists(name));
}

TEST_F(UmStatListTest, MonthlySumsCoverEveryMonthOfTheRange)
{
    UmStatResultTable result;
    UmStatTotals totals;
    FillUmStatTable(
        result.name(), UmStatGrouping::Kunden, QDate(2024, 2, 1), QDate(2024, 4, 30), {0, 2}, &totals);
    const QVector<UmStatMonth> months = totals.months(10, QDate(2024, 2, 1), QDate(2024, 4, 30));
    ASSERT_EQ(months.size(), 3);
    EXPECT_EQ(months[0].month, 2);
    EXPECT_NEAR(months[0].sum, 5.95, 0.001);
    EXPECT_NEAR(months[1].sum, 145.20, 0.001);
    EXPECT_NEAR(months[2].sum, 0, 0.001); // R-101 is customer 11's
    EXPECT_NEAR(totals.months(11, QDate(2024, 2, 1), QDate(2024, 4, 30))[2].sum, 11.90, 0.001);
    // A refill starts the sums afresh.
    FillUmStatTable(result.name(), UmStatGrouping::Kunden, march31(), march1(), {0, 2}, &totals);
    EXPECT_EQ(totals.sum(10), 0);
}
