#pragma once

#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"

#include <QString>

class Field;
class TDataModule1;

extern const QString NumberInvalidText;
extern const QString TourObjectText;

// The proposal for a new object: the first free O_Nr at or above the company minimum.
int GetNextObjektNr();
// The proposal for a new tour: the first free TO_Nr at or above F_MinNrTour (1 when empty).
int NextFreeTourNr();

// Running flags of the object-number, tour-number and tour-object change rules.
struct ObjektTourRuleState {
    bool objektNrRunning = false;
    bool tourNrRunning = false;
    bool tourObjektRunning = false;
};

// Objects (TabObjekt).
void TabObjektNewRecord(TDataModule1& dm);
void TabObjektAfterScroll(TDataModule1& dm);
void TabObjektO_NrChange(TDataModule1& dm, Field& sender);
void TabObjektBeforePost(TDataModule1& dm);
void TabObjektAfterPost(TDataModule1& dm);
void TabObjektPostError(TDataModule1& dm, const EDatabaseError& error, TDataAction& action);
void TabObjektBeforeDelete(TDataModule1& dm);
void TabObjektAfterDelete(TDataModule1& dm);

// Tours (TabTour) and tour objects (TabTourObj).
void TabTourNewRecord(TDataModule1& dm);
void TabTourAfterScroll(TDataModule1& dm);
void TabTourTO_NrChange(TDataModule1& dm, Field& sender);
void TabTourTO_NextDateChange(TDataModule1& dm, Field& sender);
void TabTourBeforePost(TDataModule1& dm);
void TabTourAfterPost(TDataModule1& dm);
void TabTourPostError(TDataModule1& dm, const EDatabaseError& error, TDataAction& action);
void TabTourBeforeDelete(TDataModule1& dm);
void TabTourAfterDelete(TDataModule1& dm);
void TabTourObjNewRecord(TDataModule1& dm);
void TabTourObjTO_ObjektChange(TDataModule1& dm, Field& sender);
void TabTourObjBeforePost(TDataModule1& dm);

// Installs the tour and tour-object rules; part of InstallObjektTourRules.
void InstallTourRules(TDataModule1& dm);
