/*
 * Routes the planning hook to the form function, passing the date on.
 */
#include "planning/monplan/MonTourWiring.h"

#include "core/startup/Hooks.h"
#include "planning/monplan/EditMonTour.h"

void RegisterMonTourHooks()
{
    AppHooks().planning.ShowMonTourForm = [](const QDate& date) { ShowMonTourForm(date); };
}
