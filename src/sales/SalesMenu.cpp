#include "sales/SalesMenu.h"

#include "core/startup/Hooks.h"
#include "sales/run/CreateRg.h"

void RegisterSalesMenuActions()
{
    // Each sales window adds its own registration call here.
    AppHooks().sales.RunDauerrechnungen = [](bool planMode) { return RunDauerrechnungen(planMode); };
}
