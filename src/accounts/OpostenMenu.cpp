/*
 * Connects the menu entry and the data module's hooks with the open-items window by storing
 * callbacks, so RegisterOpostenMenuActions has to run before either is used.
 */
#include "accounts/OpostenMenu.h"

#include "accounts/Oposten.h"
#include "core/rules/DataModuleRulesOpenItems.h"
#include "core/startup/Rights.h"
#include "shell/main/MenuRegistry.h"

void RegisterOpostenMenuActions()
{
    RegisterMenuAction(QStringLiteral("OffenePostenClick"), [] {
        if (!CheckFunctionRight(kOpostenRight))
            return;
        ShowOpostenForm();
    });
    OpenItemUiHooks& ui = OpenItemUi();
    // The window is looked up at each call, so without one the hooks do nothing or report false.
    ui.OpostenShown = [] { return CurrentOposten() && CurrentOposten()->isVisible(); };
    ui.ShowOpostenRecordPosition = [] {
        if (TF_Oposten* w = CurrentOposten())
            w->ShowRecordPosition();
    };
    ui.RefreshOpostenSalden = [] {
        if (TF_Oposten* w = CurrentOposten())
            w->RefreshSalden();
    };
}
