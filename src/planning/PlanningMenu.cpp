/*
 * Bundles the registration functions of the planning windows, from generation and tours to the day
 * list and dates, into one call that runs them one after another in a fixed order.
 */
#include "planning/PlanningMenu.h"

#include "planning/appointments/TermineMenu.h"
#include "planning/dates/DatesHooks.h"
#include "planning/daylist/TaglistMenu.h"
#include "planning/generation/GenerationHooks.h"
#include "planning/monplan/MonTourWiring.h"
#include "planning/reports/ReportsMenu.h"
#include "planning/tours/ToursMenu.h"

void RegisterPlanningMenuActions()
{
    // Each planning window adds its own registration call here.
    RegisterGenerationHooks();
    RegisterTourActions();
    RegisterTerminActions();
    RegisterReportsMenuActions();
    RegisterTaglistMenuActions();
    RegisterMonTourHooks();
    RegisterDatesHooks();
}
