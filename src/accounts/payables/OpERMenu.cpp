/*
 * Connects the main menu and the data module to the open payables window. The menu action checks
 * the right at each click, and the hooks ask CurrentOpER anew at each call, so they also work
 * while no window exists.
 */
#include "accounts/payables/OpERMenu.h"

#include "accounts/payables/OpER.h"
#include "core/rules/DataModuleRulesOpenItems.h"
#include "core/startup/Rights.h"
#include "shell/main/MenuRegistry.h"

void RegisterOpERMenuActions()
{
    RegisterMenuAction(QStringLiteral("OPERClick"), [] {
        if (!CheckFunctionRight(kOpERRight))
            return;
        ShowOpERForm();
    });
    OpenItemUiHooks& ui = OpenItemUi();
    ui.OpERShown = [] { return CurrentOpER() && CurrentOpER()->isVisible(); };
    ui.ShowOpERRecordPosition = [] {
        if (TF_OpER* w = CurrentOpER())
            w->ShowRecordPosition();
    };
}
