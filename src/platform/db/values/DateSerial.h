#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

// Date-time values as day numbers: whole days since 30.12.1899 in the integer part, the time of
// day as the fraction (a negative number counts its days back, its fraction still forward).
double DateTimeToSerial(const QDate& date, const QTime& time = QTime(0, 0));
double DateTimeToSerial(const QDateTime& dateTime);
QDateTime SerialToDateTime(double serial);

// A stored wall-clock date and time as QDateTime: in local time, except a time the local zone
// skips (the hour the clocks spring forward), which local time cannot hold. That one keeps its
// date() and time() under the fixed offset in force before the skip, so it is neither lost nor
// shifted.
QDateTime WallClockDateTime(const QDate& date, const QTime& time);
// `dateTime` itself, or, when it is an invalid local value with a valid date and time (in a
// skipped hour), that wall clock as WallClockDateTime builds it.
QDateTime KeepWallClock(const QDateTime& dateTime);

// Makes the C library read the local time zone once instead of looking at /etc/localtime on
// every local date conversion, which cost a third of a bulk insert. A change of the system's
// zone takes effect at the next start. Does nothing when TZ is set; call before other threads run.
void PinLocalTimeZone();
