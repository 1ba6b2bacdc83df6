#include "core/DataModuleRules.h"

// Empty until the invoice-lock rules are installed here.
void InstallInvoiceLockRules(TDataModule1&) { }
