// The one due test of service rows, on tables of cases: weekdays, service codes against tour
// patterns, seasons, start dates, week and month intervals with month ends, and fixed dates.
#include "core/rules/FixDateMarks.h"
#include "core/rules/ServiceDueTest.h"

#include <gtest/gtest.h>

#include <array>

namespace
{

// The weeks argument goes unchanged into intervalWeeks, and the tests use its sign: a positive
// value is a number of weeks, a negative one a number of months (-3 is quarterly), and 0 makes the
// row follow the fixed-date marks. Season and service code keep their defaults, so a test sets
// them itself when it needs them.
ServiceDueRow WeeklyRow(int weeks, const QDate& start, const QString& wtag = {})
{
    ServiceDueRow row;
    // Tour 1, object 7 and service 3 are the keys under which the fixed-date test stores its month
    // strings. Changing them here without changing them there leaves those rows with no marks.
    row.tourNr = 1;
    row.objektNr = 7;
    row.taetigNr = 3;
    row.intervalWeeks = weeks;
    row.startDatum = start;
    row.wtag = wtag;
    return row;
}

std::string Text(const QDate& d)
{
    return d.toString(Qt::ISODate).toStdString();
}

} // namespace

// A service is due from six days before an execution up to the execution day. These seven days
// hold each weekday once, so a tour on any weekday meets each execution once. With executions on 1
// and 15 January, the 8th is seven days early and not due, while the 9th is six days early and
// due. Weekday digits count Monday as 1, and blanks around them do not matter.
TEST(DueTest, WeekIntervalsAndWeekdayDigits)
{
    struct Case {
        int weeks;
        QString wtag;
        QDate day;
        bool due;
    };
    const QDate monday(2024, 1, 1);
    const Case cases[] = {
        {1, {}, {2024, 1, 3}, true}, // weekly: every listed weekday
        {1, QStringLiteral("*"), {2024, 1, 6}, true},
        {1, QStringLiteral("135"), {2024, 1, 2}, false}, // Tuesday is not listed
        {1, QStringLiteral("135"), {2024, 1, 3}, true},
        {1, QStringLiteral(" 5 "), {2024, 1, 5}, true},
        {2, {}, {2024, 1, 1}, true}, // the start day
        {2, {}, {2024, 1, 2}, false},
        {2, {}, {2024, 1, 8}, false},
        {2, {}, {2024, 1, 9}, true}, // the week before the next execution on the 15th
        {2, {}, {2024, 1, 15}, true},
        {2, {}, {2024, 1, 16}, false},
    };
    for (const Case& c : cases) {
        // The due test may write a start date into the row it is given, so each case gets a fresh
        // one.
        ServiceDueRow row = WeeklyRow(c.weeks, monday, c.wtag);
        EXPECT_EQ(IsServiceDue(row, c.day, QStringLiteral("*"), ServiceDuePolicy{}, nullptr), c.due)
            << c.weeks << " weeks, " << c.wtag.toStdString() << ", " << Text(c.day);
    }
}

// The three tests differ in how they read the pattern. TourPattern accepts every code once "*"
// occurs anywhere in it, WholeWildcard only if the pattern is "*" or blank, and WildcardOnly
// ignores the pattern and asks whether the code itself is "*" or empty.
TEST(DueTest, ServiceCodesAgainstTourPatterns)
{
    using Test = ServiceDuePolicy::CodeTest;
    struct Case {
        QString pattern;
        QString code;
        Test test;
        bool fits;
    };
    const Case cases[] = {
        {QStringLiteral("AB"), QStringLiteral("A"), Test::TourPattern, true},
        {QStringLiteral("AB"), QStringLiteral("B"), Test::TourPattern, true},
        {QStringLiteral("AB"), QStringLiteral("*"), Test::TourPattern, true},
        {QStringLiteral("AB"), QString(), Test::TourPattern, true},
        {QStringLiteral("AB"), QStringLiteral("C"), Test::TourPattern, false},
        {QStringLiteral("*"), QStringLiteral("C"), Test::TourPattern, true},
        {QString(), QStringLiteral("C"), Test::TourPattern, true},
        {QStringLiteral("A*"), QStringLiteral("C"), Test::TourPattern, true}, // contains "*"
        {QStringLiteral("A*"), QStringLiteral("C"), Test::WholeWildcard, false}, // is not "*"
        {QStringLiteral("  "), QStringLiteral("C"), Test::WholeWildcard, true},
        {QStringLiteral("AB"), QStringLiteral("B"), Test::WholeWildcard, true},
        {QStringLiteral("*"), QStringLiteral("A"), Test::WildcardOnly, false}, // the run offers no pattern
        {QStringLiteral("*"), QStringLiteral("*"), Test::WildcardOnly, true},
        {QStringLiteral("*"), QString(), Test::WildcardOnly, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ServiceCodeFits(c.pattern, c.code, c.test), c.fits)
            << "[" << c.pattern.toStdString() << "] [" << c.code.toStdString() << "] " << int(c.test);
    // A weekly row without weekday digits is due on every day after its start, so the false result
    // below can come only from the code "C" missing in "AB".
    ServiceDueRow row = WeeklyRow(1, QDate(2024, 1, 1));
    row.serviceId = QStringLiteral("C");
    EXPECT_FALSE(IsServiceDue(row, QDate(2024, 1, 2), QStringLiteral("AB"), ServiceDuePolicy{}, nullptr));
}

TEST(DueTest, SeasonOverTheTurnOfTheYear)
{
    struct Case {
        QDate day;
        bool due;
    };
    for (const Case& c : {Case{{2025, 1, 15}, true}, Case{{2025, 11, 15}, true}, Case{{2025, 6, 15}, false},
             Case{{2025, 3, 31}, true}, Case{{2025, 4, 1}, false}}) {
        // The year 2000 in the season dates plays no part, only day and month count. With the
        // start after the end, the season runs through New Year, and both boundary days belong to
        // it.
        ServiceDueRow row = WeeklyRow(1, QDate(2024, 1, 1));
        row.seasonFrom = QDate(2000, 11, 1);
        row.seasonTo = QDate(2000, 3, 31);
        EXPECT_EQ(IsServiceDue(row, c.day, QStringLiteral("*"), ServiceDuePolicy{}, nullptr), c.due)
            << Text(c.day);
    }
}

// A start on the last day of its month stays on month ends, so 30 April leads to 31 May. Any other
// day is kept until a shorter month cuts it, and the cut day then carries on. The exception is 28
// February of a common year, which counts as an ordinary 28th.
TEST(DueTest, MonthIntervalsKeepMonthEndsAndCarryCutDays)
{
    struct Case {
        QDate start;
        int months;
        QDate from;
        QDate next;
    };
    const Case cases[] = {
        {{2024, 1, 31}, -1, {2024, 2, 1}, {2024, 2, 29}},
        {{2024, 1, 31}, -1, {2024, 3, 1}, {2024, 3, 31}},
        {{2024, 1, 31}, -1, {2024, 4, 1}, {2024, 4, 30}},
        {{2023, 1, 31}, -1, {2023, 2, 1}, {2023, 2, 28}},
        {{2023, 1, 30}, -1, {2023, 2, 1}, {2023, 2, 28}}, // cut to the 28th ...
        {{2023, 1, 30}, -1, {2023, 3, 1}, {2023, 3, 28}}, // ... and carried on
        {{2023, 2, 28}, -1, {2023, 3, 1}, {2023, 3, 28}}, // 28 February of a common year is no month end
        {{2024, 4, 30}, -1, {2024, 5, 1}, {2024, 5, 31}},
        {{2024, 1, 15}, -3, {2024, 1, 16}, {2024, 4, 15}},
        {{2024, 11, 30}, -2, {2024, 12, 1}, {2025, 1, 31}},
    };
    for (const Case& c : cases) {
        const ServiceDueRow row = WeeklyRow(c.months, c.start);
        // The from date is the earliest day allowed for the result, not a new base: the steps are
        // still counted from the start date, which is how the cut in February 2023 shows up in
        // March.
        EXPECT_EQ(NextServiceDate(row, c.from, nullptr), c.next) << Text(c.start) << " from " << Text(c.from);
    }
}

TEST(DueTest, EmptyStartDateIsFilledOnlyWhereThePolicySaysSo)
{
    const QDate day(2024, 5, 6);
    // With no start date the tested day becomes the start, so the service is due at once and the
    // row reports that it was filled.
    ServiceDueRow generated = WeeklyRow(2, QDate());
    EXPECT_TRUE(IsServiceDue(generated, day, QStringLiteral("*"), ServiceDuePolicy{}, nullptr));
    EXPECT_TRUE(generated.startDateFilled);
    EXPECT_EQ(generated.startDatum, day);

    ServiceDuePolicy planner;
    // The answer stays the same, but the row must come back untouched.
    planner.fillsStartDate = false;
    ServiceDueRow planned = WeeklyRow(2, QDate());
    EXPECT_TRUE(IsServiceDue(planned, day, QStringLiteral("*"), planner, nullptr));
    EXPECT_FALSE(planned.startDateFilled);
    EXPECT_FALSE(planned.startDatum.isValid());

    // The recurring run starts an empty service at its billing range start.
    ServiceDuePolicy run;
    run.codeTest = ServiceDuePolicy::CodeTest::WildcardOnly;
    // Counting from 29 April puts the next execution seven days after 6 May, one day too far.
    // Without this date the row would start on 6 May and be due.
    run.emptyStartDate = QDate(2024, 4, 29);
    ServiceDueRow billed = WeeklyRow(2, QDate());
    EXPECT_FALSE(IsServiceDue(billed, day, QString(), run, nullptr)); // next is 13 May
    EXPECT_EQ(billed.startDatum, QDate(2024, 4, 29));

    struct Case {
        int daysAhead;
        bool due;
    };
    // The six-day lead also applies to the first execution: a start on 12 May is due on 6 May, a
    // start on 13 May is not.
    for (const Case& c : {Case{6, true}, Case{7, false}}) {
        ServiceDueRow later = WeeklyRow(4, day.addDays(c.daysAhead));
        EXPECT_EQ(IsServiceDue(later, day, QStringLiteral("*"), ServiceDuePolicy{}, nullptr), c.due)
            << c.daysAhead;
    }
}

TEST(DueTest, FixedDatesOnlyOnMarkedDaysOnceTheStartHasPassed)
{
    FixDateMarks marks;
    marks.setRolledUpTo(FixDateMonthIndex(QDate(2027, 2, 1))); // strings describe March 2027 .. February 2028
    std::array<QString, 12> months;
    // The array is indexed by calendar month, January being 0, whatever month the marker names.
    // Here index 2 is March 2027, while indexes 0 and 1 would describe January and February 2028.
    months[2] = QStringLiteral("---------+"); // 10 March
    months[3] = QStringLiteral("+"); // 1 April, shorter string
    marks.setStrings(1, 7, 3, months);

    struct Case {
        QDate start;
        QDate day;
        bool due;
    };
    // Before the start date the marks are not consulted: 12 March is unmarked, yet due for a start
    // on the 16th, four days ahead, and not for one on the 20th, eight days ahead. From the start
    // on, a day needs its mark and must lie between March 2027 and February 2028.
    const Case cases[] = {
        {{2027, 3, 1}, {2027, 3, 10}, true}, {{2027, 3, 1}, {2027, 3, 11}, false},
        {{2027, 3, 1}, {2027, 4, 1}, true}, {{2027, 3, 1}, {2027, 4, 2}, false}, // beyond the short string
        {{2027, 3, 16}, {2027, 3, 12}, true}, // before its start date: due up to six days ahead
        {{2027, 3, 20}, {2027, 3, 12}, false},
        {{2026, 1, 1}, {2026, 3, 10}, false}, // March 2026: its string now describes 2027
        {{2026, 1, 1}, {2028, 3, 10}, false}, // beyond the twelve months after the marker
    };
    for (const Case& c : cases) {
        ServiceDueRow row = WeeklyRow(0, c.start);
        EXPECT_EQ(IsServiceDue(row, c.day, QStringLiteral("*"), ServiceDuePolicy{}, &marks), c.due)
            << Text(c.start) << " on " << Text(c.day);
    }
    // Another tour's row marks nothing.
    ServiceDueRow other = WeeklyRow(0, QDate(2027, 3, 1));
    // Date and marks match the first case, so only the tour number can make the result false.
    other.tourNr = 2;
    EXPECT_FALSE(IsServiceDue(other, QDate(2027, 3, 10), QStringLiteral("*"), ServiceDuePolicy{}, &marks));
}
