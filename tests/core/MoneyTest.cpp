/*
 * Checks rounding to cents, the two-currency table, amount texts and durations in minutes. The
 * currency functions read two globals, CurrDefs and the current format settings. InitCurrency
 * rearranges the table according to the currency string in those settings, so a test sets the
 * string first and calls InitCurrency afterwards. Amounts are then converted and written with the
 * table as it stands.
 */
#include "core/base/Money.h"

#include "core/base/GermanFormat.h"

#include <gtest/gtest.h>

namespace
{

// Money is compared to the cent, never with ==.
void expectCents(double got, double want, const char* what)
{
    // The tolerance is a tenth of a cent, so a result that was not rounded to cents can still
    // fail.
    EXPECT_NEAR(got, want, 0.001) << what;
}

TEST(Money, RoundMoneyHalfAwayFromZero)
{
    struct Case {
        double value, want;
    } cases[] = {
        {2.345, 2.35},
        {-2.345, -2.35},
        {2.344, 2.34},
        {0.005, 0.01},
        {-0.005, -0.01},
        {0.0, 0.0},
        {1.995, 2.0},
        {1.005, 1.01},
        {0.015, 0.02},
        {0.285, 0.29},
        {-0.285, -0.29},
        {10.0, 10.0},
        {-0.001, 0.0},
        // The text step rounds first: 0.4999 cents reads as 0.50 and goes up.
        {0.004999, 0.01},
        {-0.004999, -0.01},
        {0.00499, 0.01},
        {0.00449, 0.0},
        // Past the old 32-bit limit of 21,474,836.48.
        {21474836.475, 21474836.48},
        {-21474836.485, -21474836.49},
        {123456789.125, 123456789.13},
        {9876543210.005, 9876543210.01},
        {123456789012.345, 123456789012.35},
        {-123456789012.345, -123456789012.35},
        {1e15 + 0.25, 1e15 + 0.25},
    };
    for (const Case& c : cases) {
        const double got = RoundMoney(c.value);
        // The tolerance grows with the amount because doubles get coarser: for 123456789012.35 it
        // is about 0.00012, while below a million the fixed 1e-9 applies.
        EXPECT_NEAR(got, c.want, std::max(1e-9, std::fabs(c.want) * 1e-15)) << std::to_string(c.value);
        // The result is a whole number of cents.
        EXPECT_EQ(RoundMoney(got), got) << std::to_string(c.value);
    }
    // EXPECT_NEAR cannot tell -0.0 from 0.0, so the sign bit is checked separately; a negative
    // zero could print with a minus.
    EXPECT_FALSE(std::signbit(RoundMoney(-0.001)));
}

TEST(Money, RoundToFraction)
{
    EXPECT_DOUBLE_EQ(RoundToFraction(100000, 1.0 / 1.95583), 0.51129);
    // The first argument is the number of parts per unit: 1.13 * 4 = 4.52, rounded to 5, and 5 / 4
    // = 1.25. With zero parts the value comes back unchanged, which avoids the division by zero.
    EXPECT_DOUBLE_EQ(RoundToFraction(4, 1.13), 1.25);
    EXPECT_DOUBLE_EQ(RoundToFraction(4, -1.13), -1.25);
    EXPECT_DOUBLE_EQ(RoundToFraction(2, 0.25), 0.5);
    EXPECT_DOUBLE_EQ(RoundToFraction(0, 1.13), 1.13);
}

class CurrencyTest : public ::testing::Test
{
protected:
    // The table is global and outlives the fixture, so it is reset before and after a test.
    // TearDown also restores the format settings, which some tests change.
    void SetUp() override { ResetCurrDefs(); }
    void TearDown() override
    {
        CurrentFormatSettings() = FormatSettings();
        ResetCurrDefs();
    }
};

TEST_F(CurrencyTest, InitialTable)
{
    EXPECT_EQ(CurrDefs[1].Code, "DEM");
    EXPECT_EQ(CurrencyName(1), " Deutsche Mark");
    EXPECT_EQ(CurrencySymbol(1), "DM");
    EXPECT_EQ(CurrDefs[2].Code, "EUR");
    EXPECT_EQ(CurrencyName(2), " Euro");
    EXPECT_DOUBLE_EQ(CurrDefs[2].Factor, 1.95583);
    // An index without a currency yields a text naming that index, not an empty string.
    EXPECT_EQ(CurrencyName(3), "Unbekannte Währung [Index = 3]");
    EXPECT_EQ(CurrencySymbol(0), "?$?");
}

TEST_F(CurrencyTest, InitCurrencyOnAnEuroSystem)
{
    InitCurrency();
    EXPECT_EQ(CurrDefs[1].Code, "EUR");
    EXPECT_EQ(CurrencySymbol(1), "€");
    EXPECT_DOUBLE_EQ(CurrDefs[1].Factor, 1.0);
    EXPECT_EQ(CurrDefs[2].Code, "DEM");
    // Factor is the worth of one unit of the second currency in the first. Here that is 1 /
    // 1.95583 rounded to five places, and 100 / 0.51129 = 195.584 gives 195.58 DM.
    EXPECT_DOUBLE_EQ(CurrDefs[2].Factor, 0.51129);
    expectCents(ConvertToAltW(100), 195.58, "100 EUR in DM");
    expectCents(ConvertToAltW(-100), -195.58, "-100 EUR in DM");
    EXPECT_EQ(AmountTextToAltW("100,00 €"), "195,58 DM");
    // A second call changes nothing.
    InitCurrency();
    // The entries must not be swapped back by the repeated call.
    EXPECT_EQ(CurrDefs[1].Code, "EUR");
}

TEST_F(CurrencyTest, InitCurrencyOnADmSystemKeepsTheTable)
{
    CurrentFormatSettings().currencyString = "DM";
    InitCurrency();
    EXPECT_EQ(CurrDefs[1].Code, "DEM");
    EXPECT_DOUBLE_EQ(CurrDefs[2].Factor, 1.95583);
    // 195.58 / 1.95583 is about 99.9985, which would miss the tolerance; the result has to be
    // rounded to 100.00.
    expectCents(ConvertToAltW(195.58), 100.0, "DM in EUR");
}

TEST_F(CurrencyTest, AmountTexts)
{
    InitCurrency();
    EXPECT_EQ(MoneyToStr(1, 1234.5), "1.234,50 €");
    // The first argument does not choose the currency: entry 2 is DEM here, yet the text ends in
    // €.
    EXPECT_EQ(MoneyToStr(2, -0.5), "-0,50 €");
    struct Case {
        const char* text;
        double loc, de;
    } cases[] = {
        {"1.234,56 €", 1234.56, 1234.56},
        {"  -12,5 ", -12.5, -12.5},
        {"€ 7", 7.0, 7.0},
        {"ca. 7", 0.0, 0.0}, // only the text before the first blank counts
        {"abc", 0.0, 0.0},
        {"", 0.0, 0.0},
        {"12,50 EUR", 12.5, 12.5},
    };
    for (const Case& c : cases) {
        expectCents(AmountToFloat(QString::fromUtf8(c.text)), c.loc, c.text);
        expectCents(AmountToFloatDE(QString::fromUtf8(c.text)), c.de, c.text);
    }
    // Under other settings only the German reader keeps reading German text.
    CurrentFormatSettings().decimalSeparator = '.';
    CurrentFormatSettings().thousandSeparator = ',';
    // AmountToFloat follows the current settings, so the same digits with swapped separators read
    // correctly after the change above.
    expectCents(AmountToFloat("1,234.56"), 1234.56, "english");
    expectCents(AmountToFloatDE("1.234,56"), 1234.56, "german");
}

TEST_F(CurrencyTest, NumberTexts)
{
    // Blanks are dropped even between digits, but a thousands dot makes the whole text count as 0.
    expectCents(StrToFloatLoose(" 1 234,5 "), 1234.5, "blanks");
    expectCents(StrToFloatLoose("1.234,5"), 0.0, "thousands");
    expectCents(StrToFloatLoose("x"), 0.0, "text");
    EXPECT_EQ(FloatToStrWidth(8, 2, 3.14159), "    3.14");
    // The width is a minimum: a longer text is not cut.
    EXPECT_EQ(FloatToStrWidth(1, 2, 2.345), "2.35");
    // With width 0 the requested 5 decimals are not used; ten come out.
    EXPECT_EQ(FloatToStrWidth(0, 5, 1.5), "1.5000000000");
    EXPECT_EQ(FloatToStrWidth(10, 2, 1234.5), "   1234.50");
    EXPECT_EQ(FloatToStrLocal(6, 1, 19), "  19,0");
    EXPECT_EQ(FloatToStrGrouped(0, 2, -123.45), "-123,45");
    EXPECT_EQ(FloatToStrGrouped(0, 2, 1234567.891), "1.234.567,89");
    EXPECT_EQ(FloatToStrGrouped(0, 2, -123456.7), "-123.456,70");
    EXPECT_EQ(FloatToStrGrouped(12, 0, 1000), "       1.000");
    EXPECT_EQ(FloatToStrGrouped(0, 0, 999), "999");
}

TEST(MoneyMinutes, TextsAndBack)
{
    // The width applies to the hours with their minus sign. The zero-filled form of -30 at width 1
    // has room for the sign alone and becomes -:30. Reading it back must take the sign from the
    // text, since an hour value of 0 cannot carry it.
    struct Case {
        int minutes, width;
        const char* text;
        const char* zero;
    } cases[] = {
        {90, 1, "1:30", "1:30"},
        {-90, 1, "-1:30", "-1:30"},
        {-30, 1, "-0:30", "-:30"},
        {125, 3, "  2:05", "002:05"},
        {0, 1, "0:00", "0:00"},
        {-600, 2, "-10:00", "-10:00"},
        {-90, 2, "-1:30", "-1:30"},
        {6000, 1, "100:00", "100:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MinutesToText(c.minutes, c.width), c.text) << c.minutes;
        EXPECT_EQ(MinutesToTextZero(c.minutes, c.width), c.zero) << c.minutes;
        EXPECT_EQ(TextToMinutes(c.text), c.minutes) << c.text;
        EXPECT_EQ(TextToMinutes(c.zero), c.minutes) << c.zero;
    }
    EXPECT_EQ(TextToMinutes("2:05"), 125);
    EXPECT_EQ(TextToMinutes("130"), 0);
    EXPECT_DOUBLE_EQ(MinutesToHours(90), 1.5);
    EXPECT_DOUBLE_EQ(MinutesToHours(-90), -1.5);
    EXPECT_DOUBLE_EQ(MinutesToHours(0), 0.0);
}

} // namespace
