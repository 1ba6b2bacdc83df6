/*
 * Fills the planning hooks with lambdas that forward to the fixed-date editor and the
 * execution-date preview. Code that calls through AppHooks() can reach both windows without
 * including their headers.
 */
#include "planning/dates/DatesHooks.h"

#include "core/startup/Hooks.h"
#include "planning/dates/EditFixterm.h"
#include "planning/dates/TermPrev.h"

void RegisterDatesHooks()
{
    PlanningHooks& hooks = AppHooks().planning;
    hooks.EditFixTermine = [](int tourNr, int objektNr, int taetigNr, int tourWeekday) {
        return EditFixTermine(tourNr, objektNr, taetigNr, tourWeekday);
    };
    hooks.CreateTermPrevForm = [] { return CreateTermPrevForm(); };
    hooks.FillTermPrev = [](int tourNr, int objektNr, int taetigNr, bool allTours) {
        FillTermPrev(tourNr, objektNr, taetigNr, allTours);
    };
    hooks.ShowTermPrevForm = [] { ShowTermPrevForm(); };
}
