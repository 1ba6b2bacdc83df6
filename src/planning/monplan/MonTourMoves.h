#pragma once

#include <QDate>
#include <QList>
#include <QString>

class MonTourMonth;

// The changes the monthly tour plan makes in the day-list tables (TglTour.DB, TglObj.DB,
// TglTaet.DB and the special-function rows of TglFunc.DB), each written at once. Activities made
// from appointments (source 3) are never changed here; such a refusal shows its error box.

// The refusal of a change of an appointment's activity.
QString MonTourTerminRefusal();

// Raises the backlog of the service's activity in the object of that tour day, or appends the
// activity (and the object row when missing). 0: failed (no tour day, no such service), 1: added
// to an existing object, 2: the object row was created.
int AddMonTourTaetigkeit(int tourNr, int objektNr, const QDate& date, int taetigNr, int backlog);
// Deletes the activity, and the object row with its last one. 0: not found or refused, 1: deleted,
// 2: the object row went too.
int DeleteMonTourTaetigkeit(int tourNr, int objektNr, const QDate& date, int taetigNr);
void SetMonTourTaetigkeitState(int tourNr, int objektNr, const QDate& date, int taetigNr, int state);

// Sets every open activity of the objects in that tour day done; activities from appointments stay
// and are reported once per object.
void CompleteMonTourObjects(int tourNr, const QList<int>& objekte, const QDate& date);
// Puts every service of the object into the tour day; false (after its error box) when none went in.
bool InsertMonTourObjekt(int tourNr, int objektNr, const QDate& date);
// Deletes the generated activities of the object in the tour day, and the object row when none remains.
void DeleteMonTourObjekt(int tourNr, int objektNr, const QDate& date);

// A pending move: what was taken from which grid (0 tours, 1 objects, 2 activities).
struct MonTourDrag {
    int kind = -1;
    int day = 0;
    QDate date;
    int tourNr = 0;
    int objektNr = 0;
    int taetigNr = 0;
    bool active() const { return kind >= 0; }
};

// Whether the move may be dropped on that day of the tour's row: not before today in the month of
// today; objects and activities only where the tour has a tour day; a tour day only within its own
// row, so that a tour never gets two tour days on one date.
bool MonTourDropAllowed(
    const MonTourMonth& month, const MonTourDrag& drag, int targetTourNr, int targetDay, const QDate& today);
// Carries out the drop (with its questions and error boxes); true when the day lists changed.
bool MonTourDrop(
    const MonTourMonth& month, const MonTourDrag& drag, int targetTourNr, int targetDay, const QDate& today);

// The pop-up menu's commands on a cell of a grid (0 tours, 1 objects, 2 activities) of that date;
// letter is the activity cell's state letter.
enum class MonTourCommand {
    AlleTourenErledigt,
    AlleOffenenErledigt,
    TerminErledigt,
    TerminOffen,
    TerminAuslassen,
    TerminEinfuegen,
    TerminLoeschen,
    ObjektEinfuegen,
    ObjektLoeschen,
};
// The commands enabled there; the menu opens only when there is one.
QList<MonTourCommand> MonTourCommandsFor(int grid, const QDate& date, const QDate& today, QChar letter);
