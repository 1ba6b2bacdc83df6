#pragma once

#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"

class Field;
class TDataModule1;

// Running flag of the rule for the emergency-service number of an object's entry.
struct NotdienstRuleState {
    bool objNdNrRunning = false;
};

// Emergency services (TabNotdienst).
void TabNotdienstNewRecord(TDataModule1& dm);
void TabNotdienstAfterScroll(TDataModule1& dm);
void TabNotdienstBeforePost(TDataModule1& dm);
void TabNotdienstPostError(TDataModule1& dm, const EDatabaseError& error, TDataAction& action);
void TabNotdienstBeforeDelete(TDataModule1& dm);
void TabNotdienstAfterDelete(TDataModule1& dm);

// Emergency services of an object (TabObjND), tenants (TabMieter) and keys (TabSchluessel).
void TabObjNDNewRecord(TDataModule1& dm);
void TabObjNDOND_NdNrChange(TDataModule1& dm, Field& sender);
void TabObjNDBeforePost(TDataModule1& dm);
void TabObjNDPostError(TDataModule1& dm, const EDatabaseError& error, TDataAction& action);
void TabMieterNewRecord(TDataModule1& dm);
void TabSchluesselNewRecord(TDataModule1& dm);
void TabSchluesselAfterScroll(TDataModule1& dm);
