#include "core/DataModuleRules.h"

// Empty until the open-item rules are installed here.
void InstallOpenItemRules(TDataModule1&) { }
