/*
 * Ties the menu's handler names and the open-list hook to the functions showing the windows, so
 * callers need not include the window headers.
 */
#include "planning/reports/ReportsMenu.h"

#include "core/startup/Hooks.h"
#include "planning/reports/BerAblage.h"
#include "planning/reports/Bericht.h"
#include "planning/reports/Openlist.h"
#include "shell/main/MenuRegistry.h"

void RegisterReportsMenuActions()
{
    RegisterMenuAction(QStringLiteral("btnBerichtClick"), [] { ShowBerichtForm(); });
    RegisterMenuAction(QStringLiteral("BerichtsAblageClick"), [] { ShowBerAblageForm(); });
    AppHooks().planning.ShowOpenlistForm = [] { ShowOpenlistForm(); };
}
