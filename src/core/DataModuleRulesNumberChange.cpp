#include "core/DataModuleRules.h"

// Empty until the number-change rules are installed here.
void InstallNumberChangeRules(TDataModule1&) { }
