/*
 * Hooks the day-list window into the menu and opens it only for users holding function right 15.
 */
#include "planning/daylist/TaglistMenu.h"

#include "core/startup/Rights.h"
#include "planning/daylist/Taglist.h"
#include "shell/main/MenuRegistry.h"

void RegisterTaglistMenuActions()
{
    RegisterMenuAction(QStringLiteral("Tagesliste1Click"), [] {
        if (!CheckFunctionRight(15))
            return;
        ShowTaglistForm();
    });
}
