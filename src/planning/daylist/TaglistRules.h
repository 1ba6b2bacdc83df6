#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

// The rules of the day-list window without widgets. Each works through table objects of its own
// (it moves none of the window's rows) and writes in one transaction.

// The day-list tables of the working database: tour days, their objects, the objects' activities
// and the special functions.
inline const QString kTglTourDB = QStringLiteral("TglTour.DB");
inline const QString kTglObjDB = QStringLiteral("TglObj.DB");
inline const QString kTglTaetDB = QStringLiteral("TglTaet.DB");
inline const QString kTglFuncDB = QStringLiteral("TglFunc.DB");

// A_State of a day-list activity.
enum TglState {
    kTglOpen = 0,
    kTglMoved = 1,
    kTglSkipped = 2,
    kTglTransferred = 3,
    kTglDone = 4,
};

// A_Source of a day-list activity.
enum TglSource {
    kTglSourceGenerated = 0,
    kTglSourceManual = 1,
    kTglSourceMoved = 2,
    kTglSourceTermin = 3, // an appointment's, which only the day list moves
};

// The tour's next run after the date: TO_NextDate stepped on by weeks; the date itself when the
// tour does not exist.
QDate NextTourDateAfter(int tourNr, const QDate& date);

// Moves the activity onto the tour's day list of the date: into the same service of the object
// there (its backlog grows by the moved backlog + 1) or as a new row (source "Umgelegt", open).
// Its special-function row and its appointment go with it; the activity is deleted here, and its
// object row when it was the object's last. The A_TOTID of the target activity; 0 when the tour
// day or the object row could not be made (nothing is changed then).
int MoveTaetigkeitTo(int toTId, int tourNr, const QDate& date);

// Writes the activity's state; an appointment behind it is done exactly for skipped and done.
void SetTaetigkeitState(int toTId, int state);

// Every open activity of the object's row in the tour day becomes done; the number changed.
int SetObjektTaetigkeitenDone(int tourId, int objektNr);
// The same for every object of the tour day, or of every tour day of the date.
int SetTourDayDone(int tourId);
int SetAllToursDone(const QDate& date);

enum class MoveObjektResult { Moved, Merged, SameTour };
// Moves the object's row of the tour day, with its activities, to the tour's day list of the
// date. A target that holds the object already takes its activities one by one.
MoveObjektResult MoveObjekt(int tourId, int objektNr, int targetTourNr, const QDate& date);

// Deletes the activity, then its object row when that has no activity left, then the tour day
// when that has no object left. The activity's special-function row goes; its appointment leaves
// the day list.
void DeleteTaetigkeitCascade(int toTId);

// The earliest and latest A_Date of all tour days; false when there is none.
bool GetTaglistDateSpan(QDate& earliest, QDate& latest);
// The period proposed for printing: all tour days, at most the last 183 days.
QDate ProposedPrintFrom(const QDate& earliest, const QDate& latest);

// A special-function row for the tour and date, or for one activity of it.
bool HasTglFunctions(int tourNr, const QDate& date);
bool HasTglFunction(const QDate& date, int tourNr, int objektNr, int taetigNr);

// One special function of a tour day (FL_Type 1: a form file, 2: a reminder line).
struct TglFunction {
    int type = 0;
    int objektNr = 0;
    QString param;
};
QList<TglFunction> TglFunctionsOf(int tourNr, const QDate& date);

// The heading of a tour day's reminder list.
QString ReminderHeading(int tourNr, const QDate& date);

// One line per appointment of the date: object number right-aligned in 6, name and short text
// padded to 30, " LS" with a delivery note.
QStringList TerminListLines(const QDate& date);

// Street ", " postcode " " town of the object, or "Kein Objekt angegeben".
QString ObjektAddressText(int objektNr);

// The appointments of the date for their work sheets.
struct TerminSheet {
    int id = 0;
    int objektNr = 0;
    QString objName;
    int lsId = 0;
};
QList<TerminSheet> TerminSheetsOf(const QDate& date);

// The filter of an appointment's work sheet.
QString ArbeitsscheinFilter(int objektNr, const QDate& date);

// The form file a day-list row names, as a path inside the client's form folder; empty when the
// name would lead outside it.
QString FormFileInFolder(const QString& folder, const QString& name);

// The reminder list of a tour day's special functions: heading, empty line, one line per
// reminder row; empty when there is none.
QStringList ReminderLines(int tourNr, const QDate& date, const QList<TglFunction>& functions);

// The activity's form file (A_Param) and the parameter of its special-function row, kept in step
// so that the run shows the form the user assigned.
void SetTaetigkeitForm(int toTId, const QDate& date, int tourNr, const QString& fileName);

// "Alle Touren bis Datum erledigen": every open activity from the first date to the cut-off is set
// done; a cut-off after the day before yesterday becomes that day. The last day done.
QDate SetAllToursDoneUntil(const QDate& first, const QDate& cutOff, const QDate& today,
    const std::function<void(const QDate&)>& eachDay = {});
