#include "planning/PlanningMenu.h"

#include "planning/reports/ReportsMenu.h"

void RegisterPlanningMenuActions()
{
    // Each planning window adds its own registration call here.
    RegisterReportsMenuActions();
}
