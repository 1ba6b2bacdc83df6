#pragma once

#include <QDate>
#include <QString>

// The string of month index i ((year - 2000) * 12 + month) moved one year on: each "+" keeps its
// weekday and its week of the month (days 22 to 31 count as the fourth week).
QString RollMonthString(int monthIndex, const QString& monthString);

// Rolls the month strings of every TglFterm.DB row whose month has passed by `today` since the
// last roll, and notes the month in the company record; all rows or none, so an error leaves
// strings and marker as they were.
void RollFixTermineAt(const QDate& today);
// RollFixTermineAt today.
void RollFixTermine();
