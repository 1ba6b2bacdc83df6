#include "core/DataModuleRules.h"

// Empty until the document line and header rules are installed here.
void InstallDocLineRules(TDataModule1&) { }
