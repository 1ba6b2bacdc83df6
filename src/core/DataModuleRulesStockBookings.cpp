#include "core/DataModuleRules.h"

// Empty until the stock-booking rules are installed here.
void InstallStockBookingRules(TDataModule1&) { }
