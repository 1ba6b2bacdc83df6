/*
 * Checks the VAT lookups by key and date, the way back from a rate to its key, the snapshot of the
 * rates and the booking of supplier turnover. The fixture replaces the client's rates with four
 * rows of known periods, from which the expected values can be read. A date without a row is
 * answered with a fallback and a message box, and the number of boxes over several calls is part
 * of the test.
 */
#include "core/data/MwstLookup.h"

#include "core/documents/DataToolUmsatz.h"
#include "datamodule/DataModuleFixture.h"
#include "platform/db/store/Database.h"
#include "platform/db/values/Field.h"

namespace
{

class MwstLookupTest : public DataModuleFixture
{
protected:
    void SetUp() override
    {
        DataModuleFixture::SetUp();
        // A new client has rates of its own, which would mix with the periods set up here.
        Session::instance().database(MandantDataPath)->emptyTable(QStringLiteral("MwstSatz.DB"));
        // Key 1: 16 % to 2006, 19 % from 2007 to 2019, a gap, 19 % again from 2021.
        addRow("MwstSatz.DB",
            {{"Mwst_ID", 1}, {"Mwst_Nr", 1}, {"Mwst_Satz", 16.0}, {"Mwst_GueltigVon", QDate(2000, 1, 1)},
                {"Mwst_GueltigBis", QDate(2006, 12, 31)}});
        addRow("MwstSatz.DB",
            {{"Mwst_ID", 2}, {"Mwst_Nr", 1}, {"Mwst_Satz", 19.0}, {"Mwst_Kurz", "19%"},
                {"Mwst_GueltigVon", QDate(2007, 1, 1)}, {"Mwst_GueltigBis", QDate(2019, 12, 31)}});
        addRow("MwstSatz.DB",
            {{"Mwst_ID", 3}, {"Mwst_Nr", 1}, {"Mwst_Satz", 19.0}, {"Mwst_GueltigVon", QDate(2021, 1, 1)},
                {"Mwst_GueltigBis", QDate(2100, 12, 31)}});
        // Key 2 has no period; the lookup for 1990 still finds its 7 %, so empty dates set no
        // limit.
        addRow("MwstSatz.DB", {{"Mwst_ID", 4}, {"Mwst_Nr", 2}, {"Mwst_Satz", 7.0}});
        createModule();
    }

    static double rate(int key, const QDate& date) { return GetMwstSatz(key, DateValueFromDate(date)); }
};

} // namespace

TEST_F(MwstLookupTest, RatesAroundTheChangeOf2007AndNoBoxWhileARowHoldsTheDate)
{
    // The last day of one period and the first of the next show that both ends belong to the
    // period.
    EXPECT_DOUBLE_EQ(rate(1, QDate(2006, 12, 31)), 16.0);
    EXPECT_DOUBLE_EQ(rate(1, QDate(2007, 1, 1)), 19.0);
    EXPECT_DOUBLE_EQ(rate(2, QDate(1990, 1, 1)), 7.0);
    // The rate is matched with a tolerance: 19.0005 still finds the stored 19.0 and its key 1.
    EXPECT_EQ(GetMwstCode(19.0005, DateValueFromDate(QDate(2010, 1, 1))), 1);
    EXPECT_EQ(GetMwstCode(7.0, DateValueFromDate(QDate(2010, 1, 1))), 2);
    EXPECT_EQ(GetMwstCode(0.0, DateValueFromDate(QDate(2010, 1, 1))), 0);
    EXPECT_TRUE(boxes.backend().texts().isEmpty());
}

TEST_F(MwstLookupTest, AGapTakesTheLastValidRateAndIsReportedOnce)
{
    double satz = 0;
    QString kurz, lang;
    // June 2020 lies between row 2 and row 3. Both hold 19 %, but only row 2 has the short name,
    // so the text "19%" proves that the earlier row was taken.
    LookupMwst(1, satz, kurz, lang, DateValueFromDate(QDate(2020, 6, 1)));
    EXPECT_DOUBLE_EQ(satz, 19.0);
    EXPECT_EQ(kurz, QStringLiteral("19%"));
    // Another date in the same gap gets the rate without a second box.
    EXPECT_DOUBLE_EQ(rate(1, QDate(2020, 7, 1)), 19.0);
    ASSERT_EQ(boxes.backend().texts().size(), 1);
    EXPECT_TRUE(boxes.backend().texts()[0].startsWith(
        QStringLiteral("Für das Datum 01.06.2020 ist kein Mehrwertsteuersatz hinterlegt")));
    // Before every row: the default setting, a gap of its own.
    EXPECT_DOUBLE_EQ(rate(1, QDate(1999, 1, 1)), 19.0);
    DefaultMwstSatz = 20.0;
    EXPECT_DOUBLE_EQ(rate(0, QDate(2024, 1, 1)), 20.0);
    // One box each for the gap of 2020, the date before 2000 and key 0, which has no row.
    EXPECT_EQ(boxes.backend().texts().size(), 3);
}

TEST_F(MwstLookupTest, ASnapshotKeepsItsRatesAndEndsWithItsScope)
{
    const QDate day(2024, 1, 1);
    {
        const MwstRatesSnapshot outer;
        {
            const MwstRatesSnapshot inner;
            // Key 0 without a period would answer any date once the table is read again.
            addRow("MwstSatz.DB", {{"Mwst_ID", 5}, {"Mwst_Nr", 0}, {"Mwst_Satz", 5.0}});
        }
        // The end of the inner snapshot does not end the outer one, so the new row is still unseen
        // here.
        EXPECT_DOUBLE_EQ(rate(0, day), DefaultMwstSatz); // read before the row came
        EXPECT_DOUBLE_EQ(rate(1, day), 19.0);
    }
    EXPECT_DOUBLE_EQ(rate(0, day), 5.0);
}

TEST_F(MwstLookupTest, SupplierTurnoverIsBookedInCents)
{
    addRow("Liefrnt.db", {{"K_ID", 1}, {"K_Nr", 50}, {"K_UmsGesamt", 10.0}, {"K_Rechoffen", 1.0}});
    const TDateTime day = DateValueFromDate(QDate(2024, 3, 15));
    UpdateLieferantUmsatz(50, 100.006, 84.004, day);
    // The first amount decides: its 0.00 also keeps the 99.0 out, so March stays at 84.00 and the
    // last turnover at 100.01.
    UpdateLieferantUmsatz(50, 0.004, 99.0, day); // rounds to 0.00: nothing at all
    Table l(MandantDataPath, QStringLiteral("Liefrnt.db"));
    l.open();
    ASSERT_TRUE(l.locate(QStringLiteral("K_Nr"), 50));
    // 10.00 plus the rounded 100.01; the open amount grows in the same way from 1.00 to 101.01.
    EXPECT_NEAR(l.fieldByName(QStringLiteral("K_UmsGesamt"))->asFloat(), 110.01, 1e-9);
    EXPECT_NEAR(l.fieldByName(QStringLiteral("K_Rechoffen"))->asFloat(), 101.01, 1e-9);
    EXPECT_NEAR(l.fieldByName(QStringLiteral("K_UmsLetzt"))->asFloat(), 100.01, 1e-9);
    Table u(MandantDataPath, QStringLiteral("LUmsatz.db"));
    u.open();
    // One booking in March is enough to create the rows of twelve months.
    EXPECT_EQ(u.recordCount(), 12);
    ASSERT_TRUE(u.locate(QStringLiteral("U_Monat"), 3));
    EXPECT_NEAR(u.fieldByName(QStringLiteral("U_Betrag"))->asFloat(), 84.0, 1e-9);
}
