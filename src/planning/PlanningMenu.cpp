#include "planning/PlanningMenu.h"

#include "planning/appointments/TermineMenu.h"
#include "planning/tours/ToursMenu.h"

void RegisterPlanningMenuActions()
{
    // Each planning window adds its own registration call here.
    RegisterTourActions();
    RegisterTerminActions();
}
