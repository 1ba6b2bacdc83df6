// Which calendar periods fall due in a range: year shifts, month ends, the turn of the year and
// the first billing date of a template.
#include "accounts/billing/BillingDueTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Text that doesn't match the format, such as "", gives an invalid QDate. DueCase uses that to say
// "no notBefore date".
QDate D(const char* text)
{
    return QDate::fromString(QString::fromLatin1(text), QStringLiteral("dd.MM.yyyy"));
}

// Monthly calendar in the reference years: created on the 1st, billed on the 1st, billing the
// month before.
std::vector<BillingCalendarRow> MonthlyCalendar()
{
    std::vector<BillingCalendarRow> rows;
    for (int m = 1; m <= 12; ++m) {
        const QDate create(2002, m, 1);
        const QDate prev = create.addMonths(-1);
        // The order is creation, billing, range start, range end. For m = 3 the row is created and
        // billed on 01.03.2002 and covers 01.02.2002 to 28.02.2002.
        rows.push_back({create, create, QDate(2002, prev.month(), 1), create.addDays(-1)});
    }
    return rows;
}

// A calendar with a single row whose four dates are all the same, enough for cases that compare
// the plan date alone.
std::vector<BillingCalendarRow> OneRow(const char* create)
{
    const QDate d = D(create);
    return {{d, d, d, d}};
}

// One input and its expected result. Both ends of the range count as inside it, and planDates must
// be listed in the order in which the events are returned.
struct DueCase {
    const char* name;
    std::vector<BillingCalendarRow> rows;
    const char* from;
    const char* to;
    const char* notBefore; // "" none
    std::vector<const char*> planDates;
};

// GoogleTest makes this part of the test's name, so each case needs a unique name of letters and
// digits without spaces.
std::string DueCaseName(const ::testing::TestParamInfo<DueCase>& info)
{
    return info.param.name;
}

class DueBillingEventsTest : public ::testing::TestWithParam<DueCase>
{
};

} // namespace

TEST_P(DueBillingEventsTest, FindsThePlanDates)
{
    const DueCase& c = GetParam();
    BillingDuePolicy policy;
    policy.notBefore = D(c.notBefore);
    const std::vector<BillingEvent> events = DueBillingEvents(c.rows, D(c.from), D(c.to), policy);
    std::vector<QDate> got;
    for (const BillingEvent& e : events)
        got.push_back(e.planDate);
    std::vector<QDate> want;
    for (const char* p : c.planDates)
        want.push_back(D(p));
    // Comparing whole vectors also catches an extra event or a wrong order, not just a missing
    // date.
    EXPECT_EQ(got, want);
}

// The stored years are only a pattern. In AcrossTheTurnOfTheYear the December row moves 21 years
// to 01.12.2023 and the January row 22 years to 01.01.2024, and the result is in date order
// although January is stored first. A row from a later year than the range is not moved back, so
// 15.03.2025 gives nothing for 2024.
INSTANTIATE_TEST_SUITE_P(Calendars, DueBillingEventsTest,
    ::testing::Values(DueCase{"OneMonth", MonthlyCalendar(), "01.03.2024", "31.03.2024", "", {"01.03.2024"}},
        DueCase{"WholeYear", MonthlyCalendar(), "01.01.2024", "31.12.2024", "",
            {"01.01.2024", "01.02.2024", "01.03.2024", "01.04.2024", "01.05.2024", "01.06.2024", "01.07.2024",
                "01.08.2024", "01.09.2024", "01.10.2024", "01.11.2024", "01.12.2024"}},
        DueCase{"AcrossTheTurnOfTheYear", MonthlyCalendar(), "01.12.2023", "31.01.2024", "",
            {"01.12.2023", "01.01.2024"}},
        DueCase{"JanuaryEventFromDecemberStart", OneRow("15.01.2002"), "01.12.2023", "31.01.2024", "",
            {"15.01.2024"}},
        DueCase{"NotBeforeInsideThePeriod", MonthlyCalendar(), "01.01.2024", "30.04.2024", "15.02.2024",
            {"01.03.2024", "01.04.2024"}},
        DueCase{"NotBeforeKeepsLaterRowsInTheirYear", MonthlyCalendar(), "01.12.2023", "28.02.2024",
            "02.12.2023", {"01.01.2024", "01.02.2024"}},
        DueCase{"MonthEndKept", OneRow("28.02.2023"), "01.02.2024", "29.02.2024", "", {"29.02.2024"}},
        DueCase{
            "LeapDayBecomesMonthEnd", OneRow("29.02.2024"), "01.02.2025", "28.02.2025", "", {"28.02.2025"}},
        DueCase{"ThirtyFirstOfJanuary", OneRow("31.01.2023"), "01.01.2024", "31.01.2024", "", {"31.01.2024"}},
        DueCase{"LaterYearNotShiftedBack", OneRow("15.03.2025"), "01.01.2024", "31.12.2024", "", {}},
        DueCase{"EmptyRange", MonthlyCalendar(), "01.02.2024", "31.01.2024", "", {}},
        DueCase{"NoCalendar", {}, "01.01.2024", "31.12.2024", "", {}}),
    DueCaseName);

TEST(BillingDue, EventCarriesTheShiftedRangeAndBillDate)
{
    // Quarter billed on the last day of the quarter, created two days before, range across the
    // turn of the reference years.
    const std::vector<BillingCalendarRow> rows{
        {D("29.12.2002"), D("31.12.2002"), D("01.10.2002"), D("31.12.2002")},
        {D("29.01.2003"), D("31.01.2003"), D("01.11.2002"), D("31.01.2003")}};
    // The second row moves by 21 years, from 29.01.2003 to 29.01.2024, and its other three dates
    // move by the same number. That is why the range start becomes 01.11.2023 and stays in the
    // year before the bill. The first row falls in December and is outside the range.
    const std::vector<BillingEvent> events = DueBillingEvents(rows, D("01.01.2024"), D("31.01.2024"), {});
    // Stops here on a wrong count, since the checks below index the first event.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].planDate, D("29.01.2024"));
    EXPECT_EQ(events[0].billDate, D("31.01.2024"));
    EXPECT_EQ(events[0].rangeStart, D("01.11.2023"));
    EXPECT_EQ(events[0].rangeEnd, D("31.01.2024"));
    EXPECT_EQ(events[0].periodText(), QStringLiteral("01.11.2023 - 31.01.2024"));
}

TEST(BillingDue, ExactPlanDateFindsOnlyThatDay)
{
    BillingDuePolicy policy;
    // Both ranges are one day long: 01.05.2024 is a plan date of the May row, while 02.05.2024 is
    // a plan date of no row.
    policy.exactPlanDate = true;
    EXPECT_EQ(DueBillingEvents(MonthlyCalendar(), D("01.05.2024"), D("01.05.2024"), policy).size(), 1u);
    EXPECT_TRUE(DueBillingEvents(MonthlyCalendar(), D("02.05.2024"), D("02.05.2024"), policy).empty());
}

TEST(BillingDue, AddYearsKeepMonthEnd)
{
    // The last day of a month stays the last day in either direction: 28.02.2023 becomes the 29th
    // in a leap year, and 29.02.2024 becomes the 28th in a common one.
    EXPECT_EQ(AddYearsKeepMonthEnd(1, D("28.02.2023")), D("29.02.2024"));
    EXPECT_EQ(AddYearsKeepMonthEnd(1, D("29.02.2024")), D("28.02.2025"));
    EXPECT_EQ(AddYearsKeepMonthEnd(4, D("29.02.2024")), D("29.02.2028"));
    EXPECT_EQ(AddYearsKeepMonthEnd(22, D("15.03.2002")), D("15.03.2024"));
    // A negative count leaves the date as it is, which matches the calendar case
    // LaterYearNotShiftedBack.
    EXPECT_EQ(AddYearsKeepMonthEnd(-1, D("15.03.2025")), D("15.03.2025"));
    EXPECT_EQ(AddYearsKeepMonthEnd(0, D("30.04.2024")), D("30.04.2024"));
    // An invalid date stays invalid instead of turning into some real day.
    EXPECT_FALSE(AddYearsKeepMonthEnd(3, QDate()).isValid());
}
