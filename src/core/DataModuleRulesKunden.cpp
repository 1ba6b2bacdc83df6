#include "core/DataModuleRules.h"

// Empty until the customer and service rules are installed here.
void InstallKundenTaetigRules(TDataModule1&) { }
