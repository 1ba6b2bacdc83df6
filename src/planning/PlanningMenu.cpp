#include "planning/PlanningMenu.h"

#include "planning/generation/GenerationHooks.h"

void RegisterPlanningMenuActions()
{
    // Each planning window adds its own registration call here.
    RegisterGenerationHooks();
}
