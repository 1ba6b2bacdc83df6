#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

// Date-time values as day numbers: whole days since 30.12.1899 in the integer part, the time of
// day as the fraction (a negative number counts its days back, its fraction still forward).
double DateTimeToSerial(const QDate& date, const QTime& time = QTime(0, 0));
double DateTimeToSerial(const QDateTime& dateTime);
QDateTime SerialToDateTime(double serial);
