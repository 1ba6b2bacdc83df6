#pragma once

#include <QDate>
#include <QString>

// The print date of a control report for one execution, from the object's report interval
// (ZI_Pattern of ZahlIV.DB): a day mask ("*" marks a print day of the month, from the 1st) or a
// list of "dd.mm;" entries. An empty pattern gives the last day of the execution's month.
QDate BerichtDruckTerminByPattern(const QString& pattern, const QDate& tourDate);

// The same for the interval id of an object (1 when empty); a missing row counts as empty.
QDate BerichtDruckTerminForInterval(int intervalId, const QDate& tourDate);

// The print date of an execution at the object (its O_BerichtIntervall); always true.
bool CalcBerichtDruckTermin(int objektNr, QDate& printDate, const QDate& tourDate);
