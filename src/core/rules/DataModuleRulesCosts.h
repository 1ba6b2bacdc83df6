#pragma once

#include "core/base/Hook.h"

#include <QString>

class TDataModule1;

// Rules of cost types, cost rows, cost sums and bought-in services (InstallCostRules in
// DataModuleRules.h). The renumbering of cost types belongs to the number-change rules.

// Calls into the cost-type window; src/app assigns them. Unset: the window does not exist.
struct CostUiHooks {
    // TF_Kostart.SelectField: selects the column of GridKostart showing that field component.
    VERIMO_HOOK(void(const QString& fieldComponentName), SelectKostartField);
};
CostUiHooks& CostUi();

// A_Text of the cost type with that number when TabKostart is open and holds it (the cost-type
// cursor moves to it), else the default text.
QString GetKostartText(TDataModule1& dm, int kostartNr, const QString& defaultText);
// The lowest free cost-type number at or above the company minimum.
int GetNextKostartNr();
// R_Text of the rubric when TabRubrik is open and holds it, else "".
QString GetRubrikText(TDataModule1& dm, int rubrikNr);
// Opens TabFremdLeist through OpenTableLogged; true when it is open.
bool OpenFremdLeist(TDataModule1& dm);
// Closes TabFremdLeist; errors are ignored.
void CloseFremdLeist(TDataModule1& dm);
