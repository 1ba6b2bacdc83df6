/*
 * Checks dates packed into one 32-bit number, with their conversions to text, day numbers and the
 * double date value. Invalid dates can be packed, so the functions differ in what they do with
 * them: some report them, some fall back to NoDate, and the day steps leave them as they are.
 * NoDate is the value 0 and equals 30.12.1899, which gives it two meanings. The later tests cover
 * month arithmetic, seasons and weekdays on the same date values.
 */
#include "core/base/PackedDate.h"

#include "core/base/GermanFormat.h"

#include <gtest/gtest.h>

#include <bit>

namespace
{

// Expected values go through the conversion from GermanFormat, so a fault there shows up in these
// tests too.
TDateTime dv(int y, int m, int d)
{
    return DateValueFromDate(QDate(y, m, d));
}

TEST(PackedDate, LayoutAndRoundTrips)
{
    const TPackedDate p = MakePackedDate(29, 2, 2024);
    // The day sits in the highest byte, so packed values do not sort by time: 31.12.2024 is a
    // larger number than 1.1.2025.
    EXPECT_EQ(p, (29u << 24) | (2u << 16) | 2024u);
    // In memory: year (16 bit), month, day.
    const auto* bytes = reinterpret_cast<const unsigned char*>(&p);
    // The byte positions below hold just for little-endian machines; the shifts above hold
    // everywhere.
    if constexpr (std::endian::native == std::endian::little) {
        EXPECT_EQ(bytes[0] | (bytes[1] << 8), 2024);
        EXPECT_EQ(bytes[2], 2);
        EXPECT_EQ(bytes[3], 29);
    }
    // The dates reach from the lower limit, which lies before day 0 and has a negative day number,
    // through leap days to the year 9999.
    for (const QDate& d : {QDate(1899, 1, 1), QDate(1899, 12, 30), QDate(2000, 2, 29), QDate(2024, 2, 29),
             QDate(2024, 12, 31), QDate(2173, 10, 14), QDate(9999, 12, 31)}) {
        const TPackedDate packed = DateToPacked(DateValueFromDate(d));
        EXPECT_TRUE(IsValidPacked(packed)) << d.toString().toStdString();
        EXPECT_EQ(PackedToDate(packed), DateValueFromDate(d));
        EXPECT_EQ(DayNumberToPacked(PackedToDayNumber(packed)), packed);
    }
    // The time of day is cut off, not rounded: 45351.99 is still the 29th. A value beyond the
    // calendar range packs to 0.
    EXPECT_EQ(DateToPacked(45351.99), MakePackedDate(29, 2, 2024));
    EXPECT_EQ(DateToPacked(1e9), 0u);
}

TEST(PackedDate, Validity)
{
    struct Case {
        TPackedDate p;
        bool valid;
    } cases[] = {
        {MakePackedDate(29, 2, 2024), true},
        {MakePackedDate(29, 2, 2023), false},
        {MakePackedDate(29, 2, 1900), false},
        {MakePackedDate(29, 2, 2000), true},
        {MakePackedDate(31, 4, 2008), false},
        {MakePackedDate(0, 5, 2008), false},
        {MakePackedDate(1, 13, 2008), false},
        {MakePackedDate(31, 12, 1898), false},
        {MakePackedDate(1, 1, 1899), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsValidPacked(c.p), c.valid) << PackedDateToStr(c.p).toStdString();
        if (!c.valid) {
            // Both fallbacks are also the valid result for 30.12.1899, so a caller who must know
            // the difference has to ask IsValidPacked.
            EXPECT_EQ(PackedToDate(c.p), NoDate);
            EXPECT_EQ(PackedToDayNumber(c.p), 0);
        }
    }
}

TEST(PackedDate, Texts)
{
    EXPECT_EQ(PackedDateToStr(MakePackedDate(5, 3, 2004)), "05.03.2004");
    // An invalid date prints as blanks with the dots in place, keeping the ten characters of a
    // full date.
    EXPECT_EQ(PackedDateToStr(MakePackedDate(0, 3, 2004)), "  .  .    ");
    EXPECT_EQ(DateToText(NoDate), "30.12.1899");
    EXPECT_EQ(DateToQuotedText(dv(2024, 2, 29)), "'29.02.2024'");
    // TextToDate tolerates trailing text after the year but gives NoDate for an impossible date.
    // The two-digit year in 1.2.08 is not completed to 2008, unlike in ParseGermanDate.
    struct Case {
        const char* text;
        TDateTime want;
    } cases[] = {
        {"29.02.2024", dv(2024, 2, 29)},
        {"1.3.2024", dv(2024, 3, 1)},
        {"01.03.2024 12:00", dv(2024, 3, 1)}, // the year stops at the first non-digit
        {"31.4.2008", NoDate},
        {"1.2.08", NoDate},
        {"", NoDate},
        {"1.2", NoDate},
        {"x.2.2008", NoDate},
        {"300.2.2008", NoDate},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextToDate(c.text), c.want) << c.text;
    // TextToPacked does not check the calendar: 31.4.2008 is packed as written and has to be
    // validated afterwards.
    EXPECT_EQ(TextToPacked("31.4.2008"), MakePackedDate(31, 4, 2008));

    // The check is stricter about form than the conversion: surrounding blanks are accepted, but a
    // day or month of three digits is refused even if its value fits.
    struct ValidCase {
        const char* text;
        bool valid;
    } valid[] = {
        {"29.02.2024", true},
        {" 1.1.2000 ", true},
        {"29.02.2023", false},
        {"31.04.2008", false},
        {"001.01.2000", false},
        {"1.001.2000", false},
        {"1.1.", false},
        {"1.1.0", false},
        {"0.1.2000", false},
        {"a.1.2000", false},
    };
    for (const ValidCase& c : valid)
        EXPECT_EQ(IsValidDateText(c.text), c.valid) << c.text;
    EXPECT_TRUE(IsValidPacked(TodayPacked()));
    EXPECT_EQ(TodayText(), QDate::currentDate().toString("dd.MM.yyyy"));
    // The clock moves on between calls, so the length is checked and not the text.
    EXPECT_EQ(NowTimeText().size(), 8);
}

TEST(PackedDate, MonthPartsAndNames)
{
    // The half day shows that the parts and the first of the month or year ignore the time.
    const TDateTime d = dv(2024, 2, 29) + 0.5;
    EXPECT_EQ(YearOfDate(d), 2024);
    EXPECT_EQ(MonthOfDate(d), 2);
    EXPECT_EQ(DayOfDate(d), 29);
    EXPECT_EQ(FirstOfYear(d), dv(2024, 1, 1));
    EXPECT_EQ(FirstOfMonth(d), dv(2024, 2, 1));
    EXPECT_EQ(LastOfMonth(dv(2024, 2, 10)), dv(2024, 2, 29));
    EXPECT_EQ(LastOfMonth(dv(2023, 12, 10)), dv(2023, 12, 31));
    EXPECT_EQ(DaysInMonth(2024, 2), 29);
    EXPECT_EQ(DaysInMonth(1900, 2), 28);
    // Year 0 and month 0 give 0 days, so a caller has to expect that before dividing or looping.
    EXPECT_EQ(DaysInMonth(0, 2), 0);
    EXPECT_EQ(DaysInMonth(2024, 0), 0);
    EXPECT_EQ(MonthName(3), "März");
    EXPECT_EQ(MonthName(13), "");
}

TEST(PackedDate, Steps)
{
    // Month and year steps keep the day where possible and otherwise take the last day of the new
    // month: 31.1.2004 becomes 29.2.2004. Day steps stop at the limits, 30.12.1899 (day 0) below
    // and 14.10.2173 (day 100000) above.
    struct Case {
        void (*step)(TPackedDate&);
        TPackedDate from, to;
    } cases[] = {
        {IncPackedDay, MakePackedDate(28, 2, 2024), MakePackedDate(29, 2, 2024)},
        {IncPackedDay, MakePackedDate(31, 12, 2024), MakePackedDate(1, 1, 2025)},
        {IncPackedDay, MakePackedDate(13, 10, 2173), MakePackedDate(14, 10, 2173)},
        {IncPackedDay, MakePackedDate(14, 10, 2173), MakePackedDate(14, 10, 2173)},
        {IncPackedDay, MakePackedDate(0, 1, 2000), MakePackedDate(0, 1, 2000)},
        {DecPackedDay, MakePackedDate(1, 3, 2024), MakePackedDate(29, 2, 2024)},
        {DecPackedDay, MakePackedDate(30, 12, 1899), MakePackedDate(30, 12, 1899)},
        {DecPackedDay, MakePackedDate(0, 1, 2000), MakePackedDate(0, 1, 2000)},
        {IncPackedMonth, MakePackedDate(31, 1, 2004), MakePackedDate(29, 2, 2004)},
        {IncPackedMonth, MakePackedDate(31, 12, 2004), MakePackedDate(31, 1, 2005)},
        {DecPackedMonth, MakePackedDate(31, 3, 2023), MakePackedDate(28, 2, 2023)},
        {DecPackedMonth, MakePackedDate(15, 1, 2023), MakePackedDate(15, 12, 2022)},
        {IncPackedYear, MakePackedDate(29, 2, 2024), MakePackedDate(28, 2, 2025)},
    };
    for (const Case& c : cases) {
        TPackedDate p = c.from;
        c.step(p);
        EXPECT_EQ(PackedDateToStr(p), PackedDateToStr(c.to)) << PackedDateToStr(c.from).toStdString();
    }
    TPackedDate p = MakePackedDate(10, 1, 2024);
    // With true the result moves to the end of the new month, so the 10th of January leads to the
    // 29th of February.
    IncPackedMonthEx(p, true);
    EXPECT_EQ(p, MakePackedDate(29, 2, 2024));
    TDateTime d = dv(2024, 1, 31);
    IncDateMonth(d);
    EXPECT_EQ(d, dv(2024, 2, 29));
    // Stepping back does not undo the step forward: the 31st was shortened to the 29th, and the
    // original day is lost.
    DecDateMonth(d);
    EXPECT_EQ(d, dv(2024, 1, 29));
}

TEST(PackedDate, RangesAndSeasons)
{
    // A lower bound of NoDate accepts the date even though it lies after the upper bound.
    EXPECT_TRUE(DateInRange(dv(2024, 5, 1), NoDate, dv(2000, 1, 1)));
    EXPECT_TRUE(DateInRange(dv(2024, 5, 1), dv(2024, 5, 1), dv(2024, 5, 1)));
    EXPECT_FALSE(DateInRange(dv(2024, 5, 2), dv(2024, 5, 1), dv(2024, 5, 1)));

    // A season compares day and month and ignores the years of its bounds. Since 1.11. comes after
    // 31.3., this one runs over New Year: 15.1. is in because it is before the end, 15.12. because
    // it is after the start, and 15.6. is neither.
    const TDateTime winterFrom = dv(1999, 11, 1), winterTo = dv(2003, 3, 31);
    struct Case {
        TDateTime date, from, to;
        bool in;
    } cases[] = {
        {dv(2024, 1, 15), winterFrom, winterTo, true},
        {dv(2024, 12, 15), winterFrom, winterTo, true},
        {dv(2024, 6, 15), winterFrom, winterTo, false},
        {dv(2024, 11, 1) + 0.7, winterFrom, winterTo, true},
        {dv(2024, 3, 31) + 0.7, winterFrom, winterTo, true},
        {dv(2024, 4, 1), winterFrom, winterTo, false},
        {dv(2024, 6, 15), dv(2000, 5, 1), dv(2000, 9, 30), true},
        {dv(2024, 10, 1), dv(2000, 5, 1), dv(2000, 9, 30), false},
        {dv(2024, 6, 15), NoDate, dv(2000, 9, 30), true},
        // 29 February bounds in a common year.
        {dv(2023, 2, 28), dv(2000, 1, 1), dv(2000, 2, 29), true},
        {dv(2023, 3, 1), dv(2000, 1, 1), dv(2000, 2, 29), false},
        {dv(2023, 2, 28), dv(2000, 2, 29), dv(2000, 4, 30), false},
        {dv(2023, 3, 1), dv(2000, 2, 29), dv(2000, 4, 30), true},
        {dv(2024, 2, 29), dv(2000, 2, 29), dv(2000, 4, 30), true},
    };
    // A bound of 29 February must work in common years without becoming an invalid date: as an end
    // it still admits 28.2.2023 but not 1.3., and as a start it admits 1.3. but not 28.2.
    for (const Case& c : cases)
        EXPECT_EQ(DateInSeason(c.date, c.from, c.to), c.in) << DateToText(c.date).toStdString();
}

TEST(PackedDate, Weekdays)
{
    // Weekdays count from Monday as 1 to Sunday as 7.
    EXPECT_EQ(WeekdayOfYMD(2024, 2, 29), 4); // Thursday
    EXPECT_EQ(WeekdayName(WeekdayOfYMD(2024, 2, 29)), "Donnerstag");
    EXPECT_EQ(WeekdayOfYMD(2024, 2, 30), 6); // invalid: 30.12.1899, a Saturday
    EXPECT_EQ(WeekdayMonFirst(NoDate), 6);
    EXPECT_EQ(WeekdayMonFirst(dv(2024, 3, 31)), 7);
    EXPECT_EQ(WeekdayMonFirst(dv(2024, 4, 1)), 1);
    EXPECT_TRUE(IsWeekendYMD(2024, 3, 30));
    EXPECT_FALSE(IsWeekendYMD(2024, 3, 29));
    EXPECT_EQ(WeekdayName(1), "Montag");
    // Numbers outside 1 to 7 yield a marker text instead of reading past the names.
    EXPECT_EQ(WeekdayName(0), "FEHLER");
    EXPECT_EQ(WeekdayShortName(7), "So");
    EXPECT_EQ(WeekdayShortName(8), "??");
}

} // namespace
