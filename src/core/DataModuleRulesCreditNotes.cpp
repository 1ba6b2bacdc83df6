#include "core/DataModuleRules.h"

// Empty until the credit-note rules are installed here.
void InstallCreditNoteRules(TDataModule1&) { }
