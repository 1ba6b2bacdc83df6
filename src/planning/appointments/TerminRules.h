#pragma once

#include <QDate>
#include <QList>
#include <QString>

class Table;

// Rules of the appointment editor and of the multiple appointments that need no widgets.

// The defaults of a new appointment: the remembered date and object (with its search name), every
// link, flag and amount empty.
void InitNewTermin(Table& termine, const QDate& date, int objektNr);

// The filters of the appointment list.
enum class TerminFilterKind { None, Date, Objekt, DateObjekt };
// The filter text of the kind for the current appointment, with " AND T_Erledigt=false" for open
// ones only; empty for no filter.
QString TerminFilterText(TerminFilterKind kind, const QDate& date, int objektNr, bool onlyOpen);

// Sets the done flag of the current appointment (the row is put into edit state) and the state
// of its day-list activity: 4 done, 0 open.
void SetTerminDone(Table& termine, bool done);

// Deletes every done appointment dated on or before the date, all in one transaction. Past day
// lists stay whole: an activity of such an appointment stays and only loses its link, so no later
// appointment given the same id is taken for it. Returns the number of appointments deleted.
int DeleteDoneTermine(const QDate& date);

// The day of a multiple-appointment calendar cell: day `day` of the month `row` - 1 months after
// the source date's month (the year moves on after December); invalid when that month has no
// such day.
QDate MultiTermDate(const QDate& source, int row, int day);

// Appends a copy of the appointment `source` (the current row of the table) for the object on the
// date: every stored field that is not empty, with the object's search name and customer, and
// without tour, day list, delivery note, alarm or done mark. Returns the new T_ID.
int CopyTermin(const Table& source, int objektNr, const QDate& date);

// For every date and every object (in the order given): CopyTermin, except for the source's own
// object on the source's own date. One transaction; returns the number of copies.
int CreateSelectedTermine(const Table& source, const QList<QDate>& dates, const QList<int>& objekte);

// The objects marked in O_Selected, in object-number order.
QList<int> SelectedObjekte();
