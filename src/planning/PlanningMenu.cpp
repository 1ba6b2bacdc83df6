#include "planning/PlanningMenu.h"

void RegisterPlanningMenuActions()
{
    // Each planning window adds its own registration call here.
}
