// The fixed-date editor's days: loading with month ends, toggling, and the strings it stores.
#include "GenerationFixture.h"
#include "planning/dates/FixTermEditModel.h"

TEST(FixTermEdit, DaysFromTheCurrentMonthWithMarksAndMonthEnds)
{
    FixTermEditModel days(QDate(2027, 11, 20), 2);
    std::array<QString, 12> stored;
    stored[10] = QString(30, QLatin1Char('-')) + QLatin1Char('+'); // "+" on 31 November
    stored[1] = QStringLiteral("-+"); // 2 February, a short string
    days.load(stored);
    EXPECT_EQ(days.cellText(0, 1), QStringLiteral("November"));
    EXPECT_EQ(days.cellText(0, 3), QStringLiteral("Januar")); // the year advances after December
    EXPECT_EQ(days.cellText(1, 0), QStringLiteral(" 1"));
    EXPECT_EQ(days.cellText(30, 1), QStringLiteral("*")); // shown on the month's last day
    EXPECT_EQ(days.cellText(31, 1), QStringLiteral(" "));
    EXPECT_EQ(days.cellText(1, 1), QStringLiteral("Mo")); // 1 November 2027
    EXPECT_EQ(days.cellDate(2, 4), QDate(2028, 2, 2));
    EXPECT_EQ(days.cellText(2, 4), QStringLiteral("*"));

    days.toggle(2, 4); // unmark
    days.toggle(3, 2); // mark 3 December 2027
    days.toggle(31, 1); // a day November does not have stays blank
    EXPECT_EQ(days.cellText(31, 1), QStringLiteral(" "));
    const auto strings = days.monthStrings();
    EXPECT_EQ(strings[10], QString(29, QLatin1Char('-')) + QStringLiteral("+-"));
    EXPECT_EQ(strings[11], QStringLiteral("--+") + QString(28, QLatin1Char('-')));
    EXPECT_EQ(strings[1], QString(31, QLatin1Char('-')));
}

class FixTermStore : public GenerationFixture
{
};

TEST_F(FixTermStore, SavingAppendsOnceAndRewritesTheRowOfTheKeys)
{
    std::array<QString, 12> strings;
    EXPECT_FALSE(LoadFixTermStrings(1, 2, 3, strings));
    strings.fill(QString(31, QLatin1Char('-')));
    strings[4] = QStringLiteral("+") + QString(30, QLatin1Char('-'));
    SaveFixTermStrings(1, 2, 3, strings);
    strings[4] = QString(31, QLatin1Char('-'));
    SaveFixTermStrings(1, 2, 3, strings);
    SaveFixTermStrings(1, 2, 4, strings);
    EXPECT_EQ(rowCount(QStringLiteral("TglFterm.DB")), 2);
    std::array<QString, 12> loaded;
    ASSERT_TRUE(LoadFixTermStrings(1, 2, 3, loaded));
    EXPECT_EQ(loaded, strings);
}
