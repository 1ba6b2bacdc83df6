/*
 * Connects the sales hook for the invoice plan to the function that opens its window.
 */
#include "sales/plan/RechplanWiring.h"

#include "core/startup/Hooks.h"
#include "sales/plan/Rechplan.h"

void RegisterRechplanHooks()
{
    AppHooks().sales.ShowRechplanForm = [] { ShowRechplanForm(); };
}
