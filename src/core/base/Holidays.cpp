/*
 * Works out the holidays of one year from Easter Sunday and looks up single days among them.
 * HolidayTable and HolidayYear belong together as a cache for one year: a lookup for another year
 * rebuilds the table first, which also overwrites the entries that earlier pointers refer to.
 */
#include "core/base/Holidays.h"

#include <QDate>

std::array<THolidayEntry, 20> HolidayTable;
int HolidayYear = 0;

EasterDay EasterDate(int year)
{
    // Gauss's rule; y div 300 stands in for the lunar correction of the century.
    const int y = year;
    const int k = y / 100 - y / 400;
    const int n = k + 4;
    const int m = n - y / 300;
    const int d = (19 * (y % 19) + m + 11) % 30;
    const int e = (2 * (y % 4) + 4 * y + 6 * d + n) % 7;
    // For 2024, d is 4 and e is 5, so s is 9 and Easter falls on 31 March.
    const int s = d + e;
    if (s <= 9)
        return {22 + s, 3};
    int day = s - 9;
    // The two exceptions of the rule: 1981 gives 26 and becomes 19 April, 1954 gives 25 with d 28
    // and becomes 18 April.
    if (day == 26)
        day = 19;
    else if (day == 25 && d == 28 && (11 * (m + 12)) % 30 <= 18)
        day = 18;
    return {day, 4};
}

void BuildHolidayTable(int year)
{
    HolidayTable.fill(THolidayEntry());
    HolidayYear = year;
    const EasterDay easter = EasterDate(year);
    const QDate easterSunday(year, easter.month, easter.day);
    auto fixed = [](int day, int month, const char* name) {
        return THolidayEntry{std::uint8_t(day), std::uint8_t(month), QString::fromUtf8(name)};
    };
    // Counts days from Easter Sunday, across month ends: 31 March plus 39 is 9 May.
    auto movable = [&](int offset, const char* name) {
        const QDate d = easterSunday.addDays(offset);
        return THolidayEntry{std::uint8_t(d.day()), std::uint8_t(d.month()), QString::fromUtf8(name)};
    };
    HolidayTable[0] = fixed(1, 1, "Neujahr");
    HolidayTable[1] = fixed(1, 5, "Maifeiertag");
    HolidayTable[2] = fixed(3, 10, "Nationalfeiertag");
    HolidayTable[3] = fixed(25, 12, "1. Weihnachtstag");
    HolidayTable[4] = fixed(26, 12, "2. Weihnachtstag");
    HolidayTable[5] = movable(0, "1. Ostertag");
    HolidayTable[6] = movable(1, "2. Ostertag");
    HolidayTable[7] = movable(-2, "Karfreitag");
    HolidayTable[8] = movable(49, "1. Pfingsttag");
    HolidayTable[9] = movable(50, "2. Pfingsttag");
    HolidayTable[10] = movable(39, "Christi Himmelfahrt");
    HolidayTable[11] = movable(60, "Fronleichnam");
}

namespace
{

const THolidayEntry* findHoliday(int year, int month, int day)
{
    if (year != HolidayYear)
        BuildHolidayTable(year);
    // The first match wins: in 2008 both slots 1 and 10 hold 1 May, and the name is "Maifeiertag".
    for (const THolidayEntry& e : HolidayTable)
        if (e.Day != 0 && e.Day == day && e.Month == month)
            return &e;
    return nullptr;
}

} // namespace

bool IsHoliday(int year, int month, int day)
{
    return findHoliday(year, month, day) != nullptr;
}

QString HolidayName(int year, int month, int day)
{
    const THolidayEntry* e = findHoliday(year, month, day);
    // An ordinary day also gets a text, so use IsHoliday to test for one.
    return e ? e->Name : QStringLiteral("Unbekannter Feiertag");
}
