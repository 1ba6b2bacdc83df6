#include "core/DataModuleRules.h"

// Empty until the article and staff rules are installed here.
void InstallArtikelPersonalRules(TDataModule1&) { }
