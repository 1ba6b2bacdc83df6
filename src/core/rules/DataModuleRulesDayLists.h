#pragma once

#include "core/base/Hook.h"

#include <QDate>
#include <QString>
#include <QVariant>

class TDataModule1;
class Table;

// Rules of the day lists (tour of a date, its objects, their activities, the function list) and of
// the appointments, which keep their day-list activity in step (InstallDayListRules in
// DataModuleRules.h). The operations below work through table objects of their own, so they move
// none of the day-list window's rows.

// Calls into the planning windows; src/app assigns them. Unset: the window is not open.
struct DayListUiHooks {
    // TF_Taglist.EnableGrids: object and activity grids enabled exactly when the tour list has rows.
    VERIMO_HOOK(void(), EnableTaglistGrids);
    // TF_TermEdit.InitNewTermin: the appointment editor fills the defaults of a new appointment.
    VERIMO_HOOK(void(), InitNewTermin);
    // TF_TermEdit.RememberTermin: date and object of the appointment scrolled to.
    VERIMO_HOOK(void(), RememberTermin);
    // TF_TermEdit.SetObjekt: the appointment takes the customer of a newly chosen object.
    VERIMO_HOOK(void(int objektNr), SetTerminObjekt);
};
DayListUiHooks& DayListUi();

// The A_TourID of the tour's day list on that date, made from the tour when there is none yet; 0
// when the number is no tour.
int GetOrAddTglTour(int tourNr, const QDate& date);
// Appends the tour's day list on that date through an open cursor on TglTour.DB (the caller knows
// there is none yet); its A_TourID, 0 when the number is no tour.
int AddTglTour(Table& rows, int tourNr, const QDate& date);
// The A_TOID of the object's row in that day list, made from the object when there is none yet
// (a delivery note given is noted on a row without one); 0 when the number is no object.
int GetOrAddTglObjekt(int tourNr, int tourId, int objektNr, int lsId);
// Appends the object's row to the day list's tour (name and customer from the object, the
// delivery note and times given); its A_TOID, 0 when the number is no object.
int AppendTglObjekt(int tourId, int objektNr, int lsId, const QVariant& von, const QVariant& bis);
void SetTglObjektBez(int toId, const QString& text);
void DeleteTglTour(int tourId);
// Deletes the object's row; with dropEmptyTour also the tour row once no object row is left.
void DeleteTglObjekt(int tourId, int objektNr, bool dropEmptyTour);
// Appends the activity of the current appointment of TabTermObj (source 3, "Terminauftrag") to
// the object's row; its A_TOTID.
int AddTerminTglTaetig(TDataModule1& dm, int tourId, int objektNr, int terminId);
// Deletes the activity; the object row (and an empty tour row) go with the object's last one.
void DeleteTerminTglTaetig(int toTId);
// Puts the current appointment of TabTermObj on its tour's day list, moves it there or takes it off,
// as its tour, day-list switch and date say. Appointments before today are left as they are.
void SyncTerminTagliste(TDataModule1& dm);
