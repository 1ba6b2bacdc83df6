#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

// The old platform's date value: whole days since 30.12.1899, the fraction is the time of day.
using TDateTime = double;

// The empty date value of date fields and range tests.
inline constexpr TDateTime NoDate = 0.0;

// Day number 0 of the date value.
QDate DateValueEpoch();
TDateTime DateValueFromDate(const QDate& date);
TDateTime DateValueFromDateTime(const QDateTime& dateTime);
TDateTime DateValueFromTime(const QTime& time);
// Invalid QDate when the value lies outside 01.01.0001 to 31.12.9999 or is not finite.
QDate DateFromDateValue(TDateTime value);
QTime TimeFromDateValue(TDateTime value);
QDateTime DateTimeFromDateValue(TDateTime value);
