#include "planning/PlanningMenu.h"

#include "planning/monplan/MonTourWiring.h"

void RegisterPlanningMenuActions()
{
    // Each planning window adds its own registration call here.
    RegisterMonTourHooks();
}
