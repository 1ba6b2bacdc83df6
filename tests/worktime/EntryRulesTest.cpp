/*
 * Checks what follows from posting, changing or deleting a time record: its rate and cost type,
 * its row in the cost journal and the recount of its month. Tests append through the fixture's
 * cursor and read the tables back with records, rowCount and monthValue. Rows written with addRow
 * bypass these rules, which the test of RecalcZeitsumMonths relies on. Switching KostenAusZeiterf
 * off stops new cost rows, while month, week and day sums are still counted.
 */
#include "WorkTimeFixture.h"
#include "worktime/entry/ZeitSums.h"
#include "worktime/entry/ZeiterfAppend.h"
#include "worktime/kinds/ZeitartRules.h"

// The rates and cost types of the time kinds, the cost booking of a record and the monthly, week
// and day sums.

class EntryRulesTest : public WorkTimeFixture
{
protected:
    // Changes the row of an existing kind; an invalid QVariant empties the field. If the kind is
    // missing, the assertion fails the test but returns from this function only, so the calling
    // test runs on.
    static void setKind(int kind, const QVariantMap& values)
    {
        Table t(kTuloDB, QStringLiteral("Zeitart.DB"));
        t.open();
        ASSERT_TRUE(t.locate(QStringLiteral("ZA_Type"), kind));
        t.edit();
        for (auto it = values.begin(); it != values.end(); ++it)
            t.fieldByName(it.key())->setValue(it.value());
        t.post();
    }

    // The rate is taken as given and the cost type keeps its default. A kind 2 record of employee
    // 7 made here therefore shows cost type 0, although GetZeitKostart gives 20 for that pair.
    static ZeitRecord record(const QDate& date, int pers, int kind, double hours, double rate, int objekt = 0)
    {
        ZeitRecord r;
        r.date = date;
        r.personalNr = pers;
        r.kind = kind;
        r.hours = hours;
        r.rate = rate;
        r.objektNr = objekt;
        return r;
    }
};

TEST_F(EntryRulesTest, RateAndCostTypeFollowTheKindAndTheEmployee)
{
    setKind(3, {{"ZA_Aufschlag", QVariant()}, {"ZA_Kostart", 10}});
    setKind(4, {{"ZA_Kostart", 10}});
    struct Case {
        int pers;
        int kind;
        double rate;
        int kostart;
    };
    const Case cases[] = {
        {7, 1, 40.00, 0}, // factor 1.00, no cost type anywhere
        {7, 2, 50.00, 20}, // 1.25 x 40.00; the employee's own cost type of kind 2 wins
        {8, 2, 37.50, 0}, // 1.25 x 30.00; no own cost type, the kind has none
        {7, 3, 0.00, 10}, // an empty factor gives a rate of 0; the kind's cost type
        {8, 4, 60.00, 10}, // 2.00 x 30.00
        {7, 9, 40.00, 0}, // a kind that does not exist: factor 1.0, no cost type
        {99, 2, 0.00, 0}, // an unknown employee
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("Mitarbeiter %1, Art %2").arg(c.pers).arg(c.kind).toStdString());
        // Compared in cents, since the rates are floating-point products.
        EXPECT_EQ(cents(CalcStundensatz(c.pers, c.kind)), cents(c.rate));
        EXPECT_EQ(GetZeitKostart(c.pers, c.kind), c.kostart);
    }
}

TEST_F(EntryRulesTest, ChangedFactorOnlyReachesLaterRecords)
{
    auto c = cursor();
    AppendZeitRecord(c->table, record(QDate(2008, 3, 3), 7, 2, 1, CalcStundensatz(7, 2)));
    // The first record already carries its rate, 1.25 x 40.00 = 50.00, as a value of its own. The
    // new factor shows in the second alone: 1.30 x 40.00 = 52.00.
    setKind(2, {{"ZA_Aufschlag", 1.30}});
    AppendZeitRecord(c->table, record(QDate(2008, 3, 4), 7, 2, 1, CalcStundensatz(7, 2)));
    EXPECT_EQ(records(), (QStringList{"03.03.2008 7 0 2 1.00 50.00 0", "04.03.2008 7 0 2 1.00 52.00 0"}));
}

TEST_F(EntryRulesTest, CostsAndTotalsTakeTheRecordsOwnDay)
{
    auto c = cursor();
    // A record of March 2008, posted today: its cost row and its month are March 2008's.
    AppendZeitRecord(c->table, record(QDate(2008, 3, 14), 7, 1, 2.5, 40.00, 2));
    Table costs(kTuloDB, QStringLiteral("Kosten.db"));
    costs.open();
    ASSERT_EQ(costs.recordCount(), 1);
    costs.first();
    EXPECT_EQ(RowValue::Date(costs, "K_Datum"), QDate(2008, 3, 14));
    // 2.5 hours x 40.00 = 100.00.
    EXPECT_EQ(cents(RowValue::Float(costs, "K_Betrag")), 10000);
    // The journal holds the ID of the object, 102, where the record has its number, 2.
    EXPECT_EQ(RowValue::Int(costs, "K_ObjID"), 102);
    c->table.first();
    // The record points to its cost row by ID; changing or deleting the record finds the row again
    // this way.
    EXPECT_EQ(RowValue::Int(c->table, "Z_KostID"), RowValue::Int(costs, "K_ID"));
    EXPECT_EQ(monthValue(7, 2008, 3, "ZS_StdNormal"), 2.5);
    EXPECT_EQ(cents(monthValue(7, 2008, 3, "ZS_EkGesamt")), 10000);
    const QDate today = QDate::currentDate();
    // monthValue gives NaN where there is no month row. NaN equals nothing, not even itself, so it
    // takes isnan to test for it.
    EXPECT_TRUE(std::isnan(monthValue(7, today.year(), today.month(), "ZS_StdGesamt")));
}

TEST_F(EntryRulesTest, ChangedRecordIsBookedAgainAndMovedMonthIsRecounted)
{
    auto c = cursor();
    AppendZeitRecord(c->table, record(QDate(2008, 3, 14), 7, 1, 2, 40.00));
    c->table.first();
    const int firstKost = RowValue::Int(c->table, "Z_KostID");
    c->table.edit();
    RowValue::SetFloat(c->table, "Z_Stunden", 3);
    RowValue::SetDate(c->table, "Z_Datum", QDate(2008, 4, 1));
    // Posting replaces the cost row by one with a new ID and recounts both months, the one left
    // and the one entered: April gets 3 x 40.00 = 120.00.
    c->table.post();
    const int secondKost = RowValue::Int(c->table, "Z_KostID");
    EXPECT_NE(secondKost, firstKost);
    EXPECT_EQ(rowCount(QStringLiteral("Kosten.db")), 1);
    EXPECT_EQ(rowCount(QStringLiteral("Kosten.db"), QStringLiteral("K_ID=%1").arg(secondKost)), 1);
    // The row of the month left behind stays with 0 hours; it does not vanish, which would give
    // NaN.
    EXPECT_EQ(monthValue(7, 2008, 3, "ZS_StdGesamt"), 0.0);
    EXPECT_EQ(monthValue(7, 2008, 4, "ZS_StdGesamt"), 3.0);
    EXPECT_EQ(cents(monthValue(7, 2008, 4, "ZS_EkGesamt")), 12000);
}

TEST_F(EntryRulesTest, WithoutTheCompanyFlagNothingIsBookedButDeletingStillCancels)
{
    auto c = cursor();
    AppendZeitRecord(c->table, record(QDate(2008, 3, 14), 7, 1, 2, 40.00));
    // From here on a posted record gets no cost row. The record of the 14th keeps the one it has,
    // and deleting it below must remove that row although the flag is off.
    KostenAusZeiterf = false;
    AppendZeitRecord(c->table, record(QDate(2008, 3, 15), 7, 1, 1, 40.00));
    EXPECT_EQ(rowCount(QStringLiteral("Kosten.db")), 1);
    ASSERT_TRUE(c->table.locate(QStringLiteral("Z_Datum"), QDate(2008, 3, 14)));
    c->table.deleteRecord();
    EXPECT_EQ(rowCount(QStringLiteral("Kosten.db")), 0);
    // The month row stays with what is left.
    EXPECT_EQ(monthValue(7, 2008, 3, "ZS_StdGesamt"), 1.0);
    // The record left has no cost row, so deleting it has nothing to cancel and only brings the
    // month to 0.
    c->table.first();
    c->table.deleteRecord();
    EXPECT_EQ(monthValue(7, 2008, 3, "ZS_StdGesamt"), 0.0);
}

TEST_F(EntryRulesTest, RefusedObjectOrCostTypeLeavesNothing)
{
    auto c = cursor();
    // Neither object 9 nor cost type 77 exists. Each record has just one of the two faults, so
    // each check is met on its own.
    ZeitRecord badObject = record(QDate(2008, 3, 14), 7, 1, 2, 40.00, 9);
    ZeitRecord badCostType = record(QDate(2008, 3, 14), 7, 1, 2, 40.00);
    badCostType.kostart = 77;
    EXPECT_THROW(AppendZeitRecord(c->table, badObject), EDatabaseError);
    EXPECT_THROW(AppendZeitRecord(c->table, badCostType), EDatabaseError);
    // A refused cost booking must take the time record with it: one without the other would leave
    // records and journal apart.
    EXPECT_EQ(rowCount(QStringLiteral("Zeiterf.DB")), 0);
    EXPECT_EQ(rowCount(QStringLiteral("Kosten.db")), 0);
}

TEST_F(EntryRulesTest, MonthRoundsHoursAndRateAndCountsUnknownKindsAsNormal)
{
    auto c = cursor();
    KostenAusZeiterf = false;
    // Hours and rate are rounded before they are multiplied: 2.00 x 10.01 = 20.02. The raw values
    // would give 2.004 x 10.006, about 20.05.
    AppendZeitRecord(c->table, record(QDate(2008, 3, 3), 7, 2, 2.004, 10.006));
    AppendZeitRecord(c->table, record(QDate(2008, 3, 4), 7, 9, 1, 10));
    AppendZeitRecord(c->table, record(QDate(2008, 3, 5), 7, 0, 1, 10));
    AppendZeitRecord(c->table, record(QDate(2008, 4, 1), 7, 1, 5, 10)); // another month
    EXPECT_EQ(monthValue(7, 2008, 3, "ZS_StdUeb1"), 2.0);
    EXPECT_EQ(cents(monthValue(7, 2008, 3, "ZS_EkUeb1")), 2002);
    EXPECT_EQ(monthValue(7, 2008, 3, "ZS_StdNormal"), 2.0);
    // 2 hours of kind 2 and one each of kinds 9 and 0, which both count as normal time.
    EXPECT_EQ(monthValue(7, 2008, 3, "ZS_StdGesamt"), 4.0);
}

TEST_F(EntryRulesTest, TheMonthsOfARunAreCountedAsEachRecordsOwnMonth)
{
    // Written straight into the table: no rule has computed a month yet.
    const auto add = [](int id, const QVariant& date, int pers, int kind, double hours, double rate) {
        addRow(QStringLiteral("Zeiterf.DB"),
            {{"Z_ID", id}, {"Z_Datum", date}, {"Z_PersNr", pers}, {"Z_Art", kind}, {"Z_Stunden", hours},
                {"Z_EkPreis", rate}});
    };
    // Records 1 and 2 lie on the first and last day of March, records 5 and 4 one day outside it,
    // so both limits of the month are tested.
    add(1, QDate(2008, 3, 1), 7, 2, 2.004, 10.006);
    add(2, QDate(2008, 3, 31), 7, 9, 1.5, 40);
    add(3, QVariant(), 7, 1, 1, 20); // without a date: in every month
    add(4, QDate(2008, 4, 1), 7, 1, 5, 10); // another month
    add(5, QDate(2008, 2, 29), 7, 1, 5, 10);
    add(6, QDate(2008, 3, 15), 8, 6, 2, 30);
    add(7, QDate(2008, 3, 15), 9, 1, 3, 30); // nobody asked for employee 9

    RecalcZeitsumMonths({7, 8}, 2008, 3);
    EXPECT_EQ(monthValue(7, 2008, 3, "ZS_StdUeb1"), 2.0);
    // 1.5 hours of the unknown kind 9 and the 1 hour without a date.
    EXPECT_EQ(monthValue(7, 2008, 3, "ZS_StdNormal"), 2.5);
    EXPECT_EQ(monthValue(7, 2008, 3, "ZS_StdGesamt"), 4.5);
    EXPECT_EQ(cents(monthValue(7, 2008, 3, "ZS_EkGesamt")), 10002); // 2.00 x 10.01 + 1.5 x 40 + 1 x 20
    EXPECT_EQ(cents(monthValue(8, 2008, 3, "ZS_EkUrlaub")), 6000);
    // Employee 9 has a record in March but was not in the list, so no month row is written for
    // him.
    EXPECT_TRUE(std::isnan(monthValue(9, 2008, 3, "ZS_StdGesamt")));

    // The same sums as the entry window computes for one employee.
    const ZeitSums one = ComputeMonthSums(7, QDate(2008, 3, 20));
    for (int kind = 0; kind <= 8; ++kind) {
        EXPECT_EQ(monthValue(7, 2008, 3, ZeitsumStdField(kind)), one.std[kind]) << kind;
        EXPECT_EQ(cents(monthValue(7, 2008, 3, ZeitsumEkField(kind))), cents(one.ek[kind])) << kind;
    }
}

TEST_F(EntryRulesTest, WeekAndDaySumsCountKindsOneToEight)
{
    auto c = cursor();
    KostenAusZeiterf = false;
    // The week of Sunday 06.01.2008 runs from Monday 31.12.2007.
    AppendZeitRecord(c->table, record(QDate(2007, 12, 30), 7, 1, 1, 10)); // the week before
    AppendZeitRecord(c->table, record(QDate(2007, 12, 31), 7, 5, 2, 10));
    AppendZeitRecord(c->table, record(QDate(2008, 1, 6), 7, 1, 10, 10));
    AppendZeitRecord(c->table, record(QDate(2008, 1, 6), 7, 9, 4, 10)); // kind 9: not in these sums
    EXPECT_EQ(WeekMondayOf(QDate(2008, 1, 6)), QDate(2007, 12, 31));
    // The week is 2 + 10 hours, the day 10. The 4 hours of kind 9 would make them 16 and 14.
    const WeekDaySums sums = ComputeWeekDaySums(7, QDate(2008, 1, 6));
    EXPECT_EQ(sums.week, 12.0);
    EXPECT_EQ(sums.day, 10.0);
    EXPECT_EQ(StundenSummeText(8.5), QStringLiteral("  8,50 Std"));
}
