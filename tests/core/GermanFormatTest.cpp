/*
 * Checks how numbers, amounts and dates become German text and how such text is read back. The
 * formatting tests run tables of input and wanted text, where a failed EXPECT reports its case and
 * the loop goes on. The parsers return an optional, so refused text is an empty result and not a
 * zero. Dates also travel as a double that counts days from 30.12.1899 and holds the time in its
 * fraction.
 */
#include "core/base/GermanFormat.h"

#include <gtest/gtest.h>

namespace
{

TEST(GermanFormat, FormatFixedRoundsHalfAwayFromZeroOnDecimalDigits)
{
    // Rounding has to follow the decimal digits: 1.005 is stored slightly below 1.005, so rounding
    // the binary value would give 1.00 instead of 1.01. A result of zero loses its minus sign, and
    // 1e20 is too large for a 64-bit integer.
    struct Case {
        double value;
        int decimals;
        const char* want;
    } cases[] = {
        {2.345, 2, "2.35"},
        {-2.345, 2, "-2.35"},
        {2.344, 2, "2.34"},
        {1.005, 2, "1.01"},
        {0.5, 0, "1"},
        {-0.5, 0, "-1"},
        {-0.001, 2, "0.00"},
        {9.995, 2, "10.00"},
        {0, 3, "0.000"},
        {123456789012.345, 2, "123456789012.35"},
        {1e20, 1, "100000000000000000000.0"},
        {0.000001, 4, "0.0000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFixed(c.value, c.decimals), QString(c.want)) << c.value;
}

TEST(GermanFormat, FormatFloatMasks)
{
    // In a mask the comma asks for grouping and the dot places the decimals; the output has them
    // the German way round. Sections after a semicolon serve negative values and zero, so -3.5
    // with 0.00;(0.00) gives (3,50) without a minus. The percent sign does not scale: 19 stays
    // 19,0 %.
    struct Case {
        const char* mask;
        double value;
        const char* want;
    } cases[] = {
        {"#,##0.00", 1234567.891, "1.234.567,89"},
        {"#,##0.00", -1234.5, "-1.234,50"},
        {"#,##0.00", 0, "0,00"},
        {"#,##0.00", 999.995, "1.000,00"},
        {"#,##0.00", -0.001, "0,00"},
        {"0.00", 2.345, "2,35"},
        {"0", 2.5, "3"},
        {"000", 7, "007"},
        {"#,##0", 123, "123"},
        {"#,##0", 1000, "1.000"},
        {"#", 0, ""},
        {"0.##", 1.5, "1,5"},
        {"0.##", 1, "1"},
        {"#.##", 0.25, ",25"},
        {"00-00", 1234, "12-34"},
        {"#,##0.00 €", 5, "5,00 €"},
        {"#,##0.00 \"EUR\"", 5, "5,00 EUR"},
        {"0.00;(0.00)", -3.5, "(3,50)"},
        {"0.00;(0.00);\"null\"", 0, "null"},
        {"0.0 %", 19, "19,0 %"},
        {"0.00E+00", 12345, "1,23E+04"},
        {"0.00E-00", 0.00012345, "1,23E-04"},
        {"", 1.5, "1,5"},
        {"", -1234567, "-1234567"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFloat(QString::fromUtf8(c.mask), c.value), QString::fromUtf8(c.want))
            << c.mask << " " << c.value;
}

TEST(GermanFormat, FormatCurrency)
{
    EXPECT_EQ(FormatCurrency(1234.5, "€", 2), QString("1.234,50 €"));
    EXPECT_EQ(FormatCurrency(-1234.5, "€", 2), QString("-1.234,50 €"));
    EXPECT_EQ(FormatCurrency(-0.001, "€", 2), QString("0,00 €"));
    EXPECT_EQ(FormatCurrency(3, "DM", 0), QString("3 DM"));
}

TEST(GermanFormat, FormatDateTimeMasks)
{
    // One-digit parts make the padding visible: h:n:s.zzz gives 7:5:9.042, while hh:nn:ss gives
    // 07:05:09.
    const QDateTime t(QDate(2024, 2, 29), QTime(7, 5, 9, 42));
    struct Case {
        const char* mask;
        const char* want;
    } cases[] = {
        {"dd.mm.yyyy", "29.02.2024"},
        {"d.m.yy", "29.2.24"},
        {"hh:nn", "07:05"},
        {"hh:nn:ss", "07:05:09"},
        {"hh:mm", "07:05"}, // minutes right after an hour
        {"h:n:s.zzz", "7:5:9.042"},
        {"yyyy", "2024"},
        {"dddd", "Donnerstag"},
        {"ddd", "Do"},
        {"mmmm", "Februar"},
        {"mmm", "Feb"},
        {"dd/mm/yyyy", "29.02.2024"},
        {"ddddd", "29.02.2024"},
        {"dddddd", "Donnerstag, 29. Februar 2024"},
        {"dd.mm.yyyy hh:nn \"Uhr\"", "29.02.2024 07:05 Uhr"},
        {"'Tag' d", "Tag 29"},
        {"t", "07:05"},
        {"tt", "07:05:09"},
        {"c", "29.02.2024 07:05:09"},
        {"hh am/pm", "07 am"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatDateTime(QString::fromUtf8(c.mask), t), QString::fromUtf8(c.want)) << c.mask;
    // The date value of the old platform.
    EXPECT_EQ(FormatDateTime("dd.mm.yyyy", NoDate), QString("30.12.1899"));
    EXPECT_EQ(FormatDateTime("dd.mm.yyyy hh:nn", DateValueFromDateTime(t)), QString("29.02.2024 07:05"));
    // A plain date under the mask c yields no time part, unlike the QDateTime in the table.
    EXPECT_EQ(FormatDateTime("c", QDate(2024, 1, 2)), QString("02.01.2024"));
    EXPECT_EQ(FormatDateTime("mmmm", QDate(2024, 3, 1)), QString("März"));
}

TEST(GermanFormat, DateValueRoundTrip)
{
    EXPECT_EQ(DateValueFromDate(QDate(1899, 12, 30)), 0.0);
    EXPECT_EQ(DateValueFromDate(QDate(2024, 2, 29)), 45351.0);
    EXPECT_EQ(DateFromDateValue(45351.75), QDate(2024, 2, 29));
    EXPECT_EQ(TimeFromDateValue(45351.75), QTime(18, 0));
    // Below zero the fraction still counts forward from midnight: -1.25 is day -1, the 29.12.1899,
    // plus a quarter day, 06:00. Such values therefore do not sort by time, as -1.25 is later than
    // -1.0.
    EXPECT_EQ(DateFromDateValue(-1.25), QDate(1899, 12, 29));
    EXPECT_EQ(TimeFromDateValue(-1.25), QTime(6, 0));
    EXPECT_EQ(DateValueFromDateTime(QDateTime(QDate(1899, 12, 29), QTime(6, 0))), -1.25);
    EXPECT_FALSE(DateFromDateValue(1e12).isValid());
}

TEST(GermanFormat, ParseNumbers)
{
    // A dot has to be followed by a full group of three digits and preceded by at least one:
    // 12.345.678 parses, but 1.5 and .123 are refused and not read as decimals.
    struct Case {
        const char* text;
        std::optional<double> want;
    } cases[] = {
        {"1.234,56", 1234.56},
        {"1234,56", 1234.56},
        {" -5 ", -5.0},
        {"+7", 7.0},
        {",5", 0.5},
        {"12.345.678", 12345678.0},
        {"1.5", std::nullopt},
        {"1.2345", std::nullopt},
        {"1,2,3", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"12a", std::nullopt},
        {".123", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto got = ParseGermanNumber(c.text);
        // Both optionals must agree before they are dereferenced below, hence an ASSERT that ends
        // the test.
        ASSERT_EQ(got.has_value(), c.want.has_value()) << c.text;
        if (got) {
            EXPECT_DOUBLE_EQ(*got, *c.want) << c.text;
        }
    }
}

TEST(GermanFormat, ParseDatesAndTimes)
{
    // A fixed day keeps the results independent of the clock; 24.12. takes its year 2024 from it.
    const QDate today(2024, 6, 15);
    EXPECT_EQ(ParseGermanDate("29.02.2024", today), QDate(2024, 2, 29));
    EXPECT_EQ(ParseGermanDate(" 1.3.2024 ", today), QDate(2024, 3, 1));
    EXPECT_EQ(ParseGermanDate("1.3.24", today), QDate(2024, 3, 1));
    EXPECT_EQ(ParseGermanDate("1.3.99", today), QDate(1999, 3, 1));
    EXPECT_EQ(ParseGermanDate("24.12.", today), QDate(2024, 12, 24));
    EXPECT_EQ(ParseGermanDate("24.12", today), QDate(2024, 12, 24));
    for (const char* bad :
        {"29.02.2023", "31.4.2008", "1.2.008", "", "a.b.c", "1..2024", "1.2.3.4", "123.1.2024"})
        EXPECT_FALSE(ParseGermanDate(bad, today).has_value()) << bad;
    EXPECT_EQ(ParseGermanTime("7:05"), QTime(7, 5));
    EXPECT_EQ(ParseGermanTime("23:59:58"), QTime(23, 59, 58));
    for (const char* bad : {"24:00", "7:5", "7", "7:60", "x:10"})
        EXPECT_FALSE(ParseGermanTime(bad).has_value()) << bad;
}

} // namespace
