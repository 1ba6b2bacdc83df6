/*
 * Wires the delivery-note list to its menu handler behind the check of function right 23, and
 * installs the editor's hook.
 */
#include "sales/delivery/DeliveryWiring.h"

#include "core/startup/Rights.h"
#include "sales/delivery/LSEdit.h"
#include "sales/delivery/Lschein.h"
#include "shell/main/MenuRegistry.h"

void RegisterDeliveryMenuActions()
{
    RegisterMenuAction(QStringLiteral("sbtnLieferscheinClick"), [] {
        if (!CheckFunctionRight(23))
            return;
        ShowLiefscheinForm();
    });
    RegisterLSEditHooks();
}
