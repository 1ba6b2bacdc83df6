#include "planning/generation/GenerationHooks.h"

#include "core/startup/Hooks.h"
#include "planning/dates/FixTermRoll.h"
#include "planning/generation/TaglistGeneration.h"
#include "planning/plancheck/Plancheck.h"

#include <QApplication>

void RegisterGenerationHooks()
{
    PlanningHooks& hooks = AppHooks().planning;
    hooks.StartTaglistGeneration
        = [](const QDate& shown) { StartTaglistGeneration(QApplication::activeWindow(), shown); };
    hooks.RollFixTermine = [] { RollFixTermine(); };
    hooks.ShowPlanCheckForm = [] { ShowPlanCheckForm(); };
}
