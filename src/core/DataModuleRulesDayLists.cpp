#include "core/DataModuleRules.h"

// Empty until the day-list and appointment rules are installed here.
void InstallDayListRules(TDataModule1&) { }
