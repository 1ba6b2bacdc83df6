#include "core/DataModuleRules.h"

// Empty until the object and tour rules are installed here.
void InstallObjektTourRules(TDataModule1&) { }
