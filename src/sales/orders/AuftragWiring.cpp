/*
 * Puts the order list on the main menu; function 22 is checked at each click, not at registration.
 */
#include "sales/orders/AuftragWiring.h"

#include "core/startup/Rights.h"
#include "sales/orders/AuftEdit.h"
#include "sales/orders/Auftrag.h"
#include "shell/main/MenuRegistry.h"

void RegisterAuftragMenuActions()
{
    RegisterMenuAction(QStringLiteral("sbtnAuftragClick"), [] {
        if (!CheckFunctionRight(22))
            return;
        ShowAuftragForm();
    });
    RegisterAuftEditHooks();
}
