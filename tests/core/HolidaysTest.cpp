/*
 * Checks the Easter calculation and the holiday lookup built on it. The lookup works on a global
 * table that holds one year, with HolidayYear telling which. Asking for a date in another year
 * refills that table, so the tests share state and a look at the table itself has to follow a
 * build for the wanted year.
 */
#include "core/base/Holidays.h"

#include <QDate>

#include <gtest/gtest.h>

namespace
{

TEST(Holidays, EasterSundays)
{
    // The list covers the earliest and latest possible dates, 22 March (1818, 2285) and 25 April
    // (2038), and the years 1954, 1981, 2049 and 2076, where the plain Gauss formula comes out a
    // week late.
    const QDate easter[] = {QDate(1818, 3, 22), QDate(1954, 4, 18), QDate(1981, 4, 19), QDate(2000, 4, 23),
        QDate(2008, 3, 23), QDate(2011, 4, 24), QDate(2019, 4, 21), QDate(2024, 3, 31), QDate(2025, 4, 20),
        QDate(2026, 4, 5), QDate(2038, 4, 25), QDate(2049, 4, 18), QDate(2076, 4, 19), QDate(2100, 3, 28),
        QDate(2285, 3, 22)};
    for (const QDate& d : easter) {
        const EasterDay e = EasterDate(d.year());
        EXPECT_EQ(QDate(d.year(), e.month, e.day), d) << d.year();
    }
}

TEST(Holidays, MovableHolidaysFollowEaster)
{
    struct Case {
        int year;
        QDate karfreitag, himmelfahrt, pfingsten, fronleichnam;
    } cases[] = {
        {2024, QDate(2024, 3, 29), QDate(2024, 5, 9), QDate(2024, 5, 19), QDate(2024, 5, 30)},
        {2025, QDate(2025, 4, 18), QDate(2025, 5, 29), QDate(2025, 6, 8), QDate(2025, 6, 19)},
        {2019, QDate(2019, 4, 19), QDate(2019, 5, 30), QDate(2019, 6, 9), QDate(2019, 6, 20)},
        {2008, QDate(2008, 3, 21), QDate(2008, 5, 1), QDate(2008, 5, 11), QDate(2008, 5, 22)},
    };
    for (const Case& c : cases) {
        auto name = [&](const QDate& d) { return HolidayName(d.year(), d.month(), d.day()); };
        EXPECT_EQ(name(c.karfreitag), "Karfreitag") << c.year;
        EXPECT_EQ(name(c.pfingsten), "1. Pfingsttag") << c.year;
        EXPECT_EQ(name(c.pfingsten.addDays(1)), "2. Pfingsttag") << c.year;
        EXPECT_EQ(name(c.fronleichnam), "Fronleichnam") << c.year;
        // The name lookup has left the table filled for the year it was asked about.
        EXPECT_EQ(HolidayYear, c.year);
    }
    // 2008: Ascension falls on 1 May; the table's earlier entry wins.
    EXPECT_EQ(HolidayName(2008, 5, 1), "Maifeiertag");
    EXPECT_EQ(HolidayName(2024, 5, 9), "Christi Himmelfahrt");
}

TEST(Holidays, FixedHolidaysAndTable)
{
    BuildHolidayTable(2024);
    EXPECT_EQ(HolidayYear, 2024);
    int used = 0;
    for (const THolidayEntry& e : HolidayTable)
        used += e.Day != 0;
    EXPECT_EQ(used, 12);
    EXPECT_EQ(HolidayTable[2].Name, "Nationalfeiertag");
    EXPECT_TRUE(IsHoliday(2030, 10, 3));
    EXPECT_TRUE(IsHoliday(2030, 12, 26));
    EXPECT_TRUE(IsHoliday(2024, 4, 1)); // 2. Ostertag
    EXPECT_FALSE(IsHoliday(2030, 10, 4));
    // Day 0 marks an unused table entry, as the count above relies on, so a date of zeros must not
    // match one.
    EXPECT_FALSE(IsHoliday(2030, 0, 0));
    EXPECT_EQ(HolidayName(2030, 7, 14), "Unbekannter Feiertag");
    EXPECT_EQ(HolidayName(2030, 1, 1), "Neujahr");
}

} // namespace
