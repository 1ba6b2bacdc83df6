#include "planning/PlanningMenu.h"

#include "planning/daylist/TaglistMenu.h"

void RegisterPlanningMenuActions()
{
    // Each planning window adds its own registration call here.
    RegisterTaglistMenuActions();
}
