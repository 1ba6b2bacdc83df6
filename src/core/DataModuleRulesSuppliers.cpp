#include "core/DataModuleRules.h"

// Empty until the supplier, address and postcode rules are installed here.
void InstallSupplierRules(TDataModule1&) { }
