/*
 * Checks how a placeholder's value is turned into text by its mask, from one table covering whole
 * numbers, decimals, dates, times and plain text. A row is copied into a value record and
 * formatted, and the result is compared character by character, blanks included.
 */
#include "shell/texts/PlaceholderFormat.h"

#include <gtest/gtest.h>

TEST(PlaceholderFormat, MasksOfEveryKind)
{
    // Carries both a date and a time of day, so the date and time rows can share it.
    const TDateTime day = DateValueFromDateTime(QDateTime(QDate(2024, 3, 15), QTime(8, 5, 9)));
    struct Case {
        PlaceholderKind kind;
        double value;
        const char* text;
        const char* mask;
        const char* expected;
    };
    // A mask sets a minimum width for numbers and does not cut them: 123456 with "00" stays whole.
    // With "@.@@@,@@" the number 24.69 is filled up to 8 characters, and 1234.5 gets a grouping
    // point and a decimal comma. Without the grouping point, "@@@@@,@@" gives a decimal point
    // instead. Text is cut to the mask's length: "$" fills on the right, "x" on the left.
    const Case cases[] = {
        {PlaceholderKind::Integer, 14, "", "", "14"},
        {PlaceholderKind::Integer, 14, "", "000", "014"},
        {PlaceholderKind::Integer, -5, "", "000", "0-5"},
        {PlaceholderKind::Integer, 14, "", "$$$$", "  14"},
        {PlaceholderKind::Integer, 123456, "", "00", "123456"},
        {PlaceholderKind::Float, 2, "", "", "2.0"},
        {PlaceholderKind::Float, 1234.5, "", "@.@@@,@@", "1.234,50"},
        {PlaceholderKind::Float, 24.69, "", "@.@@@,@@", "   24,69"},
        {PlaceholderKind::Float, -1234.5, "", "@.@@@,@@", "-1.234,50"},
        {PlaceholderKind::Float, 1234.5, "", "@@@@@,@@", " 1234.50"},
        {PlaceholderKind::Float, 1234.5, "", "@@@@", "1235"},
        {PlaceholderKind::Float, 2, "", "@,@@.", "2.000"},
        {PlaceholderKind::Float, 1234.5, "", "@@@@.@@", "1234.50"},
        {PlaceholderKind::Date, day, "", "", "15.03.2024"},
        {PlaceholderKind::Date, day, "", "dd.mm.", "15.03."},
        {PlaceholderKind::Date, day, "", "dddd, d. mmmm yy", "Freitag, 15. März 24"},
        {PlaceholderKind::Time, day, "", "", "08:05:09"},
        {PlaceholderKind::Time, day, "", "h:nn", "8:05"},
        {PlaceholderKind::Text, 0, "RG-1001", "", "RG-1001"},
        {PlaceholderKind::Text, 0, "RG-1001", "$$$$$$$$", "RG-1001 "},
        {PlaceholderKind::Text, 0, "RG-1001", ">>>", "RG-"},
        {PlaceholderKind::Text, 0, "RG-1001", "xxxxxxxxx", "  RG-1001"},
        {PlaceholderKind::Text, 0, "RG-1001", "xxx", "RG-"},
        {PlaceholderKind::Text, 0, "", "", ""},
    };
    for (const Case& c : cases) {
        PlaceholderValue v;
        v.kind = c.kind;
        // All the fields are filled from the one number, so the kind alone decides which of them
        // shows.
        v.integer = qint64(c.value);
        v.number = c.value;
        v.date = c.value;
        v.text = QString::fromUtf8(c.text);
        EXPECT_EQ(FormatPlaceholder(v, QString::fromUtf8(c.mask)), QString::fromUtf8(c.expected))
            << int(c.kind) << " " << c.value << " " << c.text << " [" << c.mask << "]";
    }
}
