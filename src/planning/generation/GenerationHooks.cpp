/*
 * Fills planning entries of the application's hook table, so that callers start these functions
 * through the table without including their headers.
 */
#include "planning/generation/GenerationHooks.h"

#include "core/startup/Hooks.h"
#include "planning/dates/FixTermRoll.h"
#include "planning/generation/TaglistGeneration.h"
#include "planning/plancheck/Plancheck.h"

void RegisterGenerationHooks()
{
    PlanningHooks& hooks = AppHooks().planning;
    // The picker and the first permitted day keep their defaults; the current date is evaluated
    // anew at each call.
    hooks.StartTaglistGeneration
        = [](QWidget* window, const QDate& shown) { StartTaglistGeneration(window, shown); };
    hooks.RollFixTermine = [] { RollFixTermine(); };
    hooks.ShowPlanCheckForm = [] { ShowPlanCheckForm(); };
}
