/*
 * Stores the calculation sheet's functions in the application and line-rule hooks, so callers need
 * not include the form; CalcSheetOpen tests F_Calc at each call.
 */
#include "sales/quotations/CalcWiring.h"

#include "core/rules/DataModuleRulesDocLines.h"
#include "core/startup/Hooks.h"
#include "sales/quotations/CalcForm.h"

void RegisterCalcHooks()
{
    AppHooks().sales.ShowCalcForm = [](int rId, const QString& angNr) { return ShowCalcForm(rId, angNr); };
    DocLineUiHooks& ui = DocLineUi();
    ui.FocusCalcField = [](const QString& name) { FocusCalcField(name); };
    ui.CalcSheetOpen = [] { return F_Calc != nullptr; };
}
