#pragma once

#include <QString>

#include <array>
#include <cstdint>

struct THolidayEntry {
    std::uint8_t Day = 0;
    std::uint8_t Month = 0;
    QString Name; // at most 20 characters
};

// The German public holidays of HolidayYear (12 of 20 entries used, the same everywhere).
extern std::array<THolidayEntry, 20> HolidayTable;
extern int HolidayYear; // 0 until the table is first built

struct EasterDay {
    int day = 0;
    int month = 0;
};

// Easter Sunday of the Gregorian calendar.
EasterDay EasterDate(int year);
void BuildHolidayTable(int year);
bool IsHoliday(int year, int month, int day);
QString HolidayName(int year, int month, int day);
