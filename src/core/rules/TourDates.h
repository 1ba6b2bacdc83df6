#pragma once

#include <QDate>

// The dates of a tour's runs. A tour with a weekday (1 Monday … 7 Sunday) runs every week on it,
// from its next date on; a tour without one (0) runs once, on its next date.

// The first date from `from` on (itself included) that falls on the weekday; `from` for no weekday.
QDate NextTourWeekday(const QDate& from, int weekday);

// The next date a tour is stored with: a weekday tour's date on its weekday (the first from its
// date on, from today when it has none); a tour without weekday keeps its date, today when it has
// none.
QDate TourDateToStore(const QDate& stored, int weekday, const QDate& today);

// The tour's first run on or after `day`: for a weekday tour the first such weekday not before its
// stored date (any when it has none); otherwise the stored date itself, invalid when there is none.
QDate TourRunOnOrAfter(const QDate& stored, int weekday, const QDate& day);
