/*
 * Declares the packed date, its packing and unpacking, and the conversions, steps and range checks
 * built on it. The packing functions only move bits and check nothing, so a packed value may hold
 * a day that does not exist until IsValidPacked or PackedToDate has looked at it. The step
 * functions change the date passed to them.
 */
#pragma once

#include "core/base/DateValue.h"

#include <QString>

#include <cstdint>

// A date in one 32-bit value: day in bits 24 to 31, month in bits 16 to 23, year in bits 0 to 15.
// Day 0 means no date.
using TPackedDate = std::uint32_t;

// 5.3.2024 becomes 0x050307E8. The day stands in the highest bits, so comparing two packed values
// with < does not order them by time: 2.1.2024 is greater than 1.12.2024. Larger values are cut to
// their field and do not spill into the next.
constexpr TPackedDate MakePackedDate(int day, int month, int year)
{
    return (TPackedDate(day & 0xFF) << 24) | (TPackedDate(month & 0xFF) << 16) | TPackedDate(year & 0xFFFF);
}
// No mask is needed, as the shift leaves only the top eight bits.
constexpr int PackedDay(TPackedDate p)
{
    return int(p >> 24);
}
constexpr int PackedMonth(TPackedDate p)
{
    return int((p >> 16) & 0xFF);
}
constexpr int PackedYear(TPackedDate p)
{
    return int(p & 0xFFFF);
}

struct TimeBytes {
    std::uint8_t hour = 0;
    std::uint8_t minute = 0;
    std::uint8_t second = 0;
};

// Conversions.
TPackedDate DateToPacked(TDateTime date);
TDateTime PackedToDate(TPackedDate date);
bool IsValidPacked(TPackedDate date);
int PackedToDayNumber(TPackedDate date);
TPackedDate DayNumberToPacked(int dayNumber);
QString PackedDateToStr(TPackedDate date);
QString DateToText(TDateTime date);
QString DateToQuotedText(TDateTime date);
TPackedDate TextToPacked(const QString& text);
TDateTime TextToDate(const QString& text);
bool IsValidDateText(const QString& text);
TPackedDate TodayPacked();
QString TodayText();
QString NowTimeText();
TimeBytes NowTimeBytes();
int YearOfDate(TDateTime date);
int MonthOfDate(TDateTime date);
int DayOfDate(TDateTime date);
TDateTime FirstOfYear(TDateTime date);
TDateTime FirstOfMonth(TDateTime date);
TDateTime LastOfMonth(TDateTime date);
int DaysInMonth(int year, int month);
QString MonthName(int month);

// Steps, in place.
void IncPackedDay(TPackedDate& date);
void DecPackedDay(TPackedDate& date);
void IncPackedMonth(TPackedDate& date);
void IncPackedMonthEx(TPackedDate& date, bool toMonthEnd);
void DecPackedMonth(TPackedDate& date);
void IncPackedYear(TPackedDate& date);
void IncDateMonth(TDateTime& date);
void DecDateMonth(TDateTime& date);

// Ranges and weekdays (1 = Monday ... 7 = Sunday).
bool DateInRange(TDateTime date, TDateTime from, TDateTime to);
bool DateInSeason(TDateTime date, TDateTime from, TDateTime to);
int WeekdayOfYMD(int year, int month, int day);
int WeekdayMonFirst(TDateTime date);
bool IsWeekendYMD(int year, int month, int day);
QString WeekdayName(int weekday);
QString WeekdayShortName(int weekday);
