#include "core/DataModuleRules.h"

// Empty until the cost rules are installed here.
void InstallCostRules(TDataModule1&) { }
