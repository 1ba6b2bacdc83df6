#include "core/DataModuleRules.h"

// Empty until the object-service, reference-table and appointment-alarm rules are installed here.
void InstallReferenceRules(TDataModule1&) { }
