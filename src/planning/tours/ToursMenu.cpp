/*
 * Connects the tour window to the program's hooks and menu: the date hook returns false while
 * F_Tour is null, and the menu handler checks the function right before showing the window.
 */
#include "planning/tours/ToursMenu.h"

#include "core/startup/Hooks.h"
#include "core/startup/Rights.h"
#include "planning/tours/Touren.h"
#include "shell/main/MenuRegistry.h"

void RegisterTourActions()
{
    PlanningHooks& planning = AppHooks().planning;
    planning.CreateTourForm = [] { CreateTourForm(); };
    planning.UpdateAllNextDates = [] {
        if (!F_Tour)
            return false;
        F_Tour->UpdateAllNextDates();
        return true;
    };
    RegisterMenuAction(QStringLiteral("btnTourenClick"), [] {
        if (!CheckFunctionRight(TF_Tour::RightFunction))
            return;
        ShowTourForm();
    });
}
