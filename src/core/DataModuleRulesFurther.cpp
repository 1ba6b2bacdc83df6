#include "core/DataModuleRules.h"

// Empty until the further rules are installed here.
void InstallFurtherRules(TDataModule1&) { }
