/*
 * Opens the template list by two routes, a hook and a menu action; the menu route first checks
 * right 11 and stops without it.
 */
#include "accounts/templates/RgvListWiring.h"

#include "accounts/templates/RgvList.h"
#include "accounts/templates/RgvListRules.h"
#include "core/startup/Hooks.h"
#include "core/startup/Rights.h"
#include "shell/main/MenuRegistry.h"

void WireRgvList()
{
    AppHooks().accounts.ShowRgvListForm = ShowRgvListForm;
    RegisterMenuAction(QStringLiteral("Rechnungsvorlagen1Click"), [] {
        if (!CheckFunctionRight(kRgvMenuFunction))
            return;
        ShowRgvListForm();
    });
}
