#include "core/DataModuleRules.h"

// Empty until the incoming-invoice rules are installed here.
void InstallIncomingInvoiceRules(TDataModule1&) { }
