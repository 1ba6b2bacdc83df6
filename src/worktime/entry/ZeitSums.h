#pragma once

#include <QDate>
#include <QSet>
#include <QString>

#include <array>

class Table;

// The monthly totals of an employee (Zeitsum.DB) and the week and day sums of the entry window.

// Hours and labour costs per time kind; index 0 holds the totals, 1..8 the kinds.
struct ZeitSums {
    std::array<double, 9> std{};
    std::array<double, 9> ek{};
    // Counts in the kind's and in the total column; a kind outside 1..8 counts as kind 1.
    void add(int kind, double hours, double cost);
};

// The month, and the hours (rounded to the cent) and costs of every kind, into the row being edited.
void SetZeitSumsFields(Table& totals, int year, int month, const ZeitSums& sums);

// The month of the day for the employee as the entry window stores it: hours and rate of every
// record rounded to the cent before they are multiplied; a kind outside 1..8 counts as kind 1; a
// record without a date counts in every month.
ZeitSums ComputeMonthSums(int personalNr, const QDate& dayOfMonth);
// Writes the sums into the employee's Zeitsum.DB row of the month, appending it when missing.
void StoreMonthSums(int personalNr, int year, int month, const ZeitSums& sums);
// Both of the above; nothing for personnel number 0 or an invalid day.
void RecalcZeitsumMonth(int personalNr, const QDate& dayOfMonth);

// The same for many employees of one month, read in one pass over the month's records and
// written through one cursor.
void RecalcZeitsumMonths(const QSet<int>& personalNrs, int year, int month);

struct WeekDaySums {
    double week = 0;
    double day = 0;
};
// Hours of kinds 1..8 in the Monday-to-Sunday week of the day and on the day itself.
WeekDaySums ComputeWeekDaySums(int personalNr, const QDate& day);
QDate WeekMondayOf(const QDate& day);
// "  8,50 Std": six places, two decimals, the German decimal comma like the month sums.
QString StundenSummeText(double hours);
