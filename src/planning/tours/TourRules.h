#pragma once

#include "core/rules/TourDates.h"

#include <QDate>
#include <QString>

class Table;

// Rules of the tour window that need no widgets: the next run date, the service colouring, the
// duplication and the order of a tour's objects. They work on the stored rows through cursors of
// their own unless a table is passed.

// The next-date rule on the current row of the tours: an empty date becomes the one the tour is
// stored with (posted at once); a weekday tour whose date lies before today or off its weekday
// moves to its next run, the row being left in edit state (it is posted when the cursor moves
// on). Nothing on an empty table or a row being inserted.
void UpdateTourNextDate(Table& tours, const QDate& today);

// Walks the tours first to last with the next-date rule (opened for the walk when closed).
void UpdateAllTourNextDates(Table& tours, const QDate& today);

// Gives every stored tour without a next date the one it would be stored with now; a row another
// workstation holds is left for later.
void DateUndatedTours(const QDate& today);

// A service of an object is done by the tour when the tour's weekday is one of the service's
// weekday digits ("*" or empty: every day; weekday 0 never) and, when the pattern and the
// service code are both given and not "*", the pattern holds the code.
bool TourTakesTaetigkeit(
    int weekday, const QString& pattern, const QString& weekdayDigits, const QString& serviceId);

// Whether a tour has that number.
bool TourNrUsed(int tourNr);

// Appends tour newNr with the description, weekday, staff member, next date and pattern ("*" when
// empty) of tour oldNr and copies its objects in their order with their times; staff and fixed
// dates stay behind. The new tour's id is the next free one and its kind 0. All in one transaction.
// False (nothing written) when oldNr is no tour or newNr is taken.
bool DuplicateTour(int oldNr, int newNr);

// Exchanges the object, the times of the tour object row tTourId with the row before (up) or after it
// in the tour's order; the ids stay in place. Returns the id of the row now holding the moved object,
// 0 when there is nothing to move (first row up, last row down, no such row).
int MoveTourObjekt(int tourNr, int tTourId, bool up);

// Orders the tour's objects by start time with a stable exchange sort in which a row without start
// time is never exchanged; contents move, ids stay. One transaction.
void SortTourObjekteByTime(int tourNr);
